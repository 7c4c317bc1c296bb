#include "framework/ModalFocus.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace {

bool Usable(wxWindow* AWindow, wxWindow* AOpening) {
  wxWindow* top = AWindow ? wxGetTopLevelParent(AWindow) : nullptr;
  return top && top != AOpening && !top->IsBeingDeleted() && top->IsShown();
}

// The deepest window below AWindow whose widget holds AWidget.
wxWindow* WindowHolding(wxWindow* AWindow, GtkWidget* AWidget) {
  for (wxWindow* child : AWindow->GetChildren()) {
    auto* handle = static_cast<GtkWidget*>(child->GetHandle());
    if (child->IsTopLevel() || !handle) continue;
    if (handle == AWidget || gtk_widget_is_ancestor(AWidget, handle)) {
      wxWindow* deeper = WindowHolding(child, AWidget);
      return deeper ? deeper : child;
    }
  }
  return nullptr;
}

// The control that had the keyboard as each modal window opened, in the
// order they opened; a window may stand twice (a dialog class whose
// ShowModal passes on to its base's).
class TModalFocus : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* ADialog) override {
    FOpen.push_back({ADialog, ControlWithKeyboard(ADialog)});
    return wxID_NONE;
  }
  void Exit(wxDialog* ADialog) override {
    const auto last = std::find_if(FOpen.rbegin(), FOpen.rend(), [ADialog](const TOpen& o) { return o.Dialog == ADialog; });
    if (last == FOpen.rend()) return;
    wxWindow* focus = last->Focus.get();
    FOpen.erase(std::next(last).base());
    // Its outer ShowModal still runs: the window is still open.
    if (std::any_of(FOpen.begin(), FOpen.end(), [ADialog](const TOpen& o) { return o.Dialog == ADialog; })) return;
    // The window manager activates the owner again, but a control that was
    // made insensitive while the window was open lost the keyboard to none.
    if (focus && !focus->IsBeingDeleted() && focus->IsShownOnScreen() && focus->IsEnabled() &&
        wxGetTopLevelParent(focus) != ADialog)
      GiveKeyboardBack(focus);
  }

 private:
  struct TOpen {
    wxDialog* Dialog;
    wxWeakRef<wxWindow> Focus;
  };
  std::vector<TOpen> FOpen;
};

}  // namespace

void KeepFocusAcrossModalWindows() {
  static TModalFocus* watch = nullptr;
  if (watch) return;
  watch = new TModalFocus;
  watch->Register();
}

wxWindow* ControlWithKeyboard(wxWindow* AOpening) {
  wxWindow* focus = wxWindow::FindFocus();
  if (Usable(focus, AOpening)) return focus;
  // GTK keeps each window's focus control while the window is not active:
  // the active window's, else the one the opening window belongs to, else
  // the main window's.
  std::vector<wxWindow*> tops;
  for (wxWindow* top : wxTopLevelWindows)
    if (gtk_window_is_active(GTK_WINDOW(top->GetHandle()))) tops.push_back(top);
  if (AOpening && AOpening->GetParent()) tops.push_back(wxGetTopLevelParent(AOpening->GetParent()));
  if (wxTheApp) tops.push_back(wxTheApp->GetTopWindow());
  for (wxWindow* top : tops) {
    if (!Usable(top, AOpening)) continue;
    if (GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(top->GetHandle())))
      if (wxWindow* holder = WindowHolding(top, widget)) return holder;
  }
  return nullptr;
}

void GiveKeyboardBack(wxWindow* AControl) {
  AControl->SetFocus();
  wxWindow* top = wxGetTopLevelParent(AControl);
  auto* handle = static_cast<GtkWidget*>(AControl->GetHandle());
  if (!top || !handle) return;
  GtkWidget* now = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
  if (now && (now == handle || gtk_widget_is_ancestor(now, handle))) return;
  GtkWidget* target = AControl->GetConnectWidget();
  if (target && gtk_widget_get_can_focus(target))
    gtk_widget_grab_focus(target);
  else
    gtk_widget_child_focus(handle, GTK_DIR_TAB_FORWARD);
}

void KeepKeyboardForOpener(wxTopLevelWindow* AWindow) {
  const wxWeakRef<wxWindow> opener = ControlWithKeyboard(AWindow);
  AWindow->Bind(wxEVT_CLOSE_WINDOW, [AWindow, opener](wxCloseEvent& AEvent) {
    AEvent.Skip();
    if (AWindow->IsActive()) HandKeyboardBack(opener.get());
  });
}

void HandKeyboardBack(wxWindow* AControl) {
  if (!AControl || AControl->IsBeingDeleted() || !AControl->IsShownOnScreen() || !AControl->IsEnabled()) return;
  if (wxWindow* top = wxGetTopLevelParent(AControl)) gtk_window_present(GTK_WINDOW(top->GetHandle()));
  GiveKeyboardBack(AControl);
}
