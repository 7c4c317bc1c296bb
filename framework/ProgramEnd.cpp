#include "framework/ProgramEnd.h"

#include "framework/ToolkitLoops.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct TEndState {
  const void* Owner = nullptr;
  TProgramEndActions Actions;
  bool Installed = false;
  bool Ending = false;
  bool DisplayGone = false;
  bool NoMemory = false;
  bool Closed = false;
  // The owner went with its main window after the exit saves: the process
  // is ending, and nothing may turn that into a failure.
  bool Held = false;
  bool ProgressCancelled = false;
  guint Stepper = 0;
  // Modal windows in the order they opened; a window may stand twice (a
  // dialog class whose ShowModal passes on to its base's).
  std::vector<wxDialog*> Modal;
  std::vector<wxDialog*> Cancelled;
};

TEndState& State() {
  static TEndState state;
  return state;
}

bool Contains(const std::vector<wxDialog*>& AList, wxDialog* ADialog) {
  return std::find(AList.begin(), AList.end(), ADialog) != AList.end();
}

// Knows every modal window from its start to the return of its loop, and
// refuses new ones while the program ends.
class TModalWatch : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* ADialog) override {
    if (State().Ending) return wxID_CANCEL;
    State().Modal.push_back(ADialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* ADialog) override {
    auto& modal = State().Modal;
    const auto last = std::find(modal.rbegin(), modal.rend(), ADialog);
    if (last != modal.rend()) modal.erase(std::next(last).base());
    if (!Contains(modal, ADialog)) std::erase(State().Cancelled, ADialog);
  }
};

// Ended as the user cancels it. GTK's own dialogs (the choosers) answer
// through their response, which also ends a loop GTK runs itself; the
// toolkit's and the program's dialogs leave their modal loop.
void Cancel(wxDialog* ADialog) {
  auto* widget = static_cast<GtkWidget*>(ADialog->GetHandle());
  if (widget && GTK_IS_DIALOG(widget))
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
  else if (ADialog->IsModal())
    ADialog->EndModal(wxID_CANCEL);
}

// An operation that lets events through while it works (a progress
// window): every dialog shown beside it closes as its Cancel button does.
void CancelOperationWindows() {
  std::vector<wxWindow*> dialogs;
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* d = dynamic_cast<wxDialog*>(top); d && d->IsShown() && !d->IsModal() && !d->IsBeingDeleted())
      dialogs.push_back(d);
  for (wxWindow* d : dialogs) d->Close();
}

// The native windows of the toolkit's own: a dialog of GTK's standing over
// one of them is not one of them.
std::vector<void*> ToolkitWindows() {
  std::vector<void*> ours;
  for (wxWindow* top : wxTopLevelWindows)
    if (top->GetHandle()) ours.push_back(top->GetHandle());
  for (wxDialog* d : State().Modal)
    if (d->GetHandle()) ours.push_back(d->GetHandle());
  return ours;
}

// One step towards the end, repeated until the close has run: a modal loop
// leaves only when the loop inside it has, so the innermost window is
// ended, and the next once its loop has returned.
gboolean Step(gpointer) {
  TEndState& s = State();
  if (s.Closed) {
    s.Stepper = 0;
    return G_SOURCE_REMOVE;
  }
  // Menus, drags and GTK's own dialogs run their loops inside the modal
  // windows' (a chooser's overwrite question): ended first.
  if (CancelToolkitWindows(ToolkitWindows())) return G_SOURCE_CONTINUE;
  if (!s.Modal.empty()) {
    wxDialog* innermost = s.Modal.back();
    if (!Contains(s.Cancelled, innermost)) {
      s.Cancelled.push_back(innermost);
      Cancel(innermost);
    }
    return G_SOURCE_CONTINUE;
  }
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
  if (active && active->IsYielding() && !s.ProgressCancelled) {
    s.ProgressCancelled = true;
    CancelOperationWindows();
  }
  // Still starting (no main loop yet), or inside an operation's own loop:
  // its windows go with it.
  if (!main || active != main || main->IsYielding()) return G_SOURCE_CONTINUE;
  // A loop GTK runs without the toolkit (a clipboard wait, a menu's or a
  // drag's loop still unwinding): no window goes before it has returned.
  if (InsideToolkitLoop()) return G_SOURCE_CONTINUE;
  s.Closed = true;
  s.Stepper = 0;
  if (s.Actions.Close) s.Actions.Close();
  // Called from outside the toolkit's events, nothing else wakes the loop
  // to finish the window and end the program.
  wxWakeUpIdle();
  return G_SOURCE_REMOVE;
}

gboolean OnEndingSignal(gpointer ASignal) {
  TEndState& s = State();
  // Its saves made, the program ends by itself; the signal's own action
  // would end it as killed.
  if (s.Held) return G_SOURCE_CONTINUE;
  if (!s.Actions.Close && !s.Ending) {
    // No program to close: the signal does what it would have done.
    const int signal = GPOINTER_TO_INT(ASignal);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return G_SOURCE_CONTINUE;
  }
  // The source stays: the same signal again would otherwise end the
  // process in the middle of its saves.
  if (s.Ending) return G_SOURCE_CONTINUE;
  s.Ending = true;
  if (Step(nullptr) == G_SOURCE_CONTINUE) s.Stepper = g_timeout_add(50, Step, nullptr);
  wxWakeUpIdle();
  return G_SOURCE_CONTINUE;
}

XIOErrorHandler toolkitIOError = nullptr;

// Xlib calls it once the connection is broken and must not return. With a
// program registered, its saves run and it ends as from an ending signal,
// with exit code 0 (a logout may take the display first); so does a program
// whose main window has gone after its saves, whatever is left of its end
// (the window's destruction, the main loop's last flush). The toolkit's own
// handler would end it with 1.
int SaveThenEnd(Display* ADisplay) {
  TEndState& s = State();
  if (!s.DisplayGone) {
    s.DisplayGone = true;
    if (s.Held || s.Actions.SaveWithoutDisplay) {
      if (!s.Closed && s.Actions.SaveWithoutDisplay) s.Actions.SaveWithoutDisplay();
      std::fflush(nullptr);
      // Nothing else may run: every clean-up would meet the broken display.
      ::_exit(0);
    }
  }
  return toolkitIOError ? toolkitIOError(ADisplay) : 0;
}

void Install() {
  TEndState& s = State();
  if (s.Installed) return;
  s.Installed = true;
  static TModalWatch watch;
  watch.Register();
  WatchToolkitLoops();
  for (const int signal : kEndingSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    g_unix_signal_add(signal, OnEndingSignal, GINT_TO_POINTER(signal));
  }
  const XIOErrorHandler before = XSetIOErrorHandler(SaveThenEnd);
  if (before != SaveThenEnd) toolkitIOError = before;
}

}  // namespace

void RegisterProgramEnd(const void* AOwner, TProgramEndActions AActions) {
  Install();
  State().Owner = AOwner;
  State().Actions = std::move(AActions);
  State().Held = false;
}

void UnregisterProgramEnd(const void* AOwner) {
  if (State().Owner != AOwner) return;
  State().Owner = nullptr;
  State().Actions = {};
}

void HoldProgramEnd(const void* AOwner) {
  if (State().Owner != AOwner) return;
  UnregisterProgramEnd(AOwner);
  State().Held = true;
}

bool ProgramEnding() { return State().Ending || State().DisplayGone || State().NoMemory; }

void SaveBeforeEndingForMemory() {
  TEndState& s = State();
  if (s.NoMemory || s.DisplayGone || s.Closed) return;
  s.NoMemory = true;
  if (s.Actions.SaveWithoutDisplay) s.Actions.SaveWithoutDisplay();
}
