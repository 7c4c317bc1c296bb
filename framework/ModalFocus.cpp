#include "framework/ModalFocus.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace {

// The control that had the keyboard as each modal window opened, in the
// order they opened; a window may stand twice (a dialog class whose
// ShowModal passes on to its base's).
class TModalFocus : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* ADialog) override {
    FOpen.push_back({ADialog, wxWindow::FindFocus()});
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
      focus->SetFocus();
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
