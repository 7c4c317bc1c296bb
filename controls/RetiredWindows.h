// In-place editors are often closed from inside their own event handlers;
// destroying them there would pull the window out from under the handler.
// A retired window is unhooked by its owner, hidden here, and destroyed
// once control is back in the event loop.
#pragma once
#include <wx/window.h>

#include <vector>

class TRetiredWindows {
 public:
  // AOwner runs the deferred destruction (its pending calls die with it);
  // AFocusTarget takes the focus when the retired window held it.
  void Retire(wxEvtHandler& AOwner, wxWindow* AWindow, wxWindow* AFocusTarget) {
    wxWindow* focus = wxWindow::FindFocus();
    const bool hadFocus = focus && (focus == AWindow || AWindow->IsDescendant(focus));
    AWindow->Hide();
    if (hadFocus && AFocusTarget) AFocusTarget->SetFocus();
    FWindows.push_back(AWindow);
    if (FWindows.size() == 1) AOwner.CallAfter([this] { DestroyAll(); });
  }

 private:
  void DestroyAll() {
    std::vector<wxWindow*> retired;
    retired.swap(FWindows);
    for (wxWindow* w : retired) w->Destroy();
  }
  std::vector<wxWindow*> FWindows;
};
