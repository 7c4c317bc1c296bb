#pragma once
// The application object of a program on the framework (its wxApp).
//
// A program derives its application from it; from its construction on,
// GTK's own dialogs (the file chooser and its questions) speak the desktop's
// message language (UseDesktopMessageLanguage) and every top-level window is
// fitted into the work area when it shows (FitEveryTopLevelWindow), the
// program's own dialogs included. The program object (TVornProgObj) brings
// the end on a signal or a lost display and the exit saves.
//
// Memory running out where no operation caught it (in an event handler, a
// queued call, the event loop) ends that operation, not the program: the
// user is told in the program's language that the last operation was not
// carried out, and the event loop goes on. Every operation that changes the
// program's data leaves them whole or untouched when memory runs out, so
// they are as they were. Any other exception keeps the toolkit's behaviour.

#include <wx/app.h>

#include <cstdint>
#include <functional>
#include <string>

class TVornApp : public wxApp {
 public:
  TVornApp();

  // How the user is told: a message box over the top window unless replaced.
  std::function<void(const std::string& ACaption, const std::string& AText)> ShowOutOfMemory;
  // Shortages that reached the boundary, and how many of them were told: one
  // that comes while the user is being told of another is not told again.
  int32_t OutOfMemoryCaught() const { return FCaught; }
  int32_t OutOfMemoryTold() const { return FTold; }

  bool OnExceptionInMainLoop() override;
  void CallEventHandler(wxEvtHandler* AHandler, wxEventFunctor& AFunctor, wxEvent& AEvent) const override;
  // Queued calls (CallAfter) run outside the event handlers' call.
  void ProcessPendingEvents() override;

 private:
  // Const, as the toolkit calls event handlers through a const member.
  void TellOutOfMemory() const;
  mutable int32_t FCaught = 0, FTold = 0;
  mutable bool FTelling = false;
};
