// A key press handed to GTK as the X server's events are: through GTK's C
// code to the toolkit's key handlers, on the window that has the focus.
#pragma once
#include <gtk/gtk.h>
#include <wx/window.h>

namespace testutil {

// AKeyval (GDK_KEY_...) pressed and released on AFocus, which takes the focus.
inline void PressKeyThroughGtk(wxWindow* AFocus, guint AKeyval) {
  AFocus->SetFocus();
  GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(AFocus->GetHandle()));
  GdkWindow* window = gtk_widget_get_window(top);
  GdkDisplay* display = gdk_window_get_display(window);
  for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    e->key.window = GDK_WINDOW(g_object_ref(window));
    e->key.time = GDK_CURRENT_TIME;
    e->key.keyval = AKeyval;
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), AKeyval, &keys, &n) && n > 0)
      e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
}

}  // namespace testutil
