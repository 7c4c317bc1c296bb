#include "framework/ToolkitLoops.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace {

std::vector<GdkDragContext*>& Drags() {
  static std::vector<GdkDragContext*> drags;
  return drags;
}

gboolean DragBegun(GSignalInvocationHint*, guint ACount, const GValue* AParams, gpointer) {
  if (ACount >= 2) {
    auto* context = static_cast<GdkDragContext*>(g_value_get_object(&AParams[1]));
    if (context && std::find(Drags().begin(), Drags().end(), context) == Drags().end()) {
      g_object_ref(context);
      Drags().push_back(context);
    }
  }
  return TRUE;
}

gboolean DragEnded(GSignalInvocationHint*, guint ACount, const GValue* AParams, gpointer) {
  if (ACount >= 2) {
    auto* context = static_cast<GdkDragContext*>(g_value_get_object(&AParams[1]));
    const auto at = std::find(Drags().begin(), Drags().end(), context);
    if (at != Drags().end()) {
      Drags().erase(at);
      g_object_unref(context);
    }
  }
  return TRUE;
}

// The outermost menu shell of menu AMenu: a menu bar, or the popup menu
// whose submenu it is. Cancelling it closes the whole chain and ends the
// loop that waits on it.
GtkMenuShell* RootShell(GtkMenuShell* AShell) {
  while (GTK_IS_MENU(AShell)) {
    GtkWidget* item = gtk_menu_get_attach_widget(GTK_MENU(AShell));
    GtkWidget* parent = item && GTK_IS_MENU_ITEM(item) ? gtk_widget_get_parent(item) : nullptr;
    if (!parent || !GTK_IS_MENU_SHELL(parent)) break;
    AShell = GTK_MENU_SHELL(parent);
  }
  return AShell;
}

bool Ours(GtkWindow* AWindow, const std::vector<void*>& AOurs) {
  return std::find(AOurs.begin(), AOurs.end(), static_cast<void*>(AWindow)) != AOurs.end();
}

// Stands over one of ours, maybe through another dialog of GTK's.
bool OverOurs(GtkWindow* AWindow, const std::vector<void*>& AOurs) {
  for (GtkWindow* w = gtk_window_get_transient_for(AWindow); w; w = gtk_window_get_transient_for(w))
    if (Ours(w, AOurs)) return true;
  return false;
}

constexpr char kAnswered[] = "program-end-answered";

}  // namespace

void WatchToolkitLoops() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  // Known from the widget class, so that a drag of GTK's own (a text
  // field's selected text) counts as well as the toolkit's.
  gpointer widgetClass = g_type_class_ref(GTK_TYPE_WIDGET);
  g_signal_add_emission_hook(g_signal_lookup("drag-begin", GTK_TYPE_WIDGET), 0, DragBegun, nullptr, nullptr);
  g_signal_add_emission_hook(g_signal_lookup("drag-end", GTK_TYPE_WIDGET), 0, DragEnded, nullptr, nullptr);
  g_type_class_unref(widgetClass);
}

bool CancelToolkitWindows(const std::vector<void*>& AOurs) {
  bool open = false;
  for (GdkDragContext* drag : std::vector<GdkDragContext*>(Drags())) {
    open = true;
    gtk_drag_cancel(drag);
  }
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next) g_object_ref(l->data);
  std::vector<GtkMenuShell*> menus;
  std::vector<GtkDialog*> dialogs;
  for (GList* l = toplevels; l; l = l->next) {
    auto* window = GTK_WINDOW(l->data);
    if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) {
      GtkMenuShell* root = RootShell(GTK_MENU_SHELL(child));
      if (std::find(menus.begin(), menus.end(), root) == menus.end()) menus.push_back(root);
    } else if (GTK_IS_DIALOG(window) && !Ours(window, AOurs) && OverOurs(window, AOurs)) {
      dialogs.push_back(GTK_DIALOG(window));
    }
  }
  for (GtkMenuShell* menu : menus) gtk_menu_shell_cancel(menu);
  for (GtkDialog* dialog : dialogs) {
    // Answered once: whoever runs it hides or destroys it when its loop
    // returns.
    if (!g_object_get_data(G_OBJECT(dialog), kAnswered)) {
      g_object_set_data(G_OBJECT(dialog), kAnswered, GINT_TO_POINTER(1));
      gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    }
  }
  g_list_free_full(toplevels, g_object_unref);
  return open || !menus.empty() || !dialogs.empty();
}

bool InsideToolkitLoop() {
  // A nested gtk_main that none of the toolkit's loops runs (those are
  // ended by their owner) is asked once per level.
  static guint quitAt = 0;
  const guint level = gtk_main_level();
  if (level > 1 && quitAt != level) {
    quitAt = level;
    gtk_main_quit();
  }
  if (level <= 1) quitAt = 0;
  return g_main_depth() > 1 || level > 1;
}
