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
// Memory running out is stopped where it starts: the object holds a reserve
// of memory (core/MemoryReserve.h) that the allocator gives back when an
// allocation of the GUI thread is refused and no code there expects the
// refusal, so that the allocation succeeds wherever it was made, in the
// toolkit's own code as well. The reserve is taken back at every event and
// idle time as soon as the memory is there again; until then the program's
// data do not grow, and the operation that could not add tells the user
// what it left out. A shortage the reserve cannot cover throws
// std::bad_alloc; where no operation caught it (an event handler, a queued
// call, the event loop) it ends that operation, not the program, and the
// user is told once. The message claims no more than the framework knows:
// the last operation may not have been carried out in full. Where nothing
// can catch it (the toolkit's C frames) or it ended the main loop, the
// program's saves that need no window run before the process ends
// (SaveBeforeEndingForMemory). Any other exception keeps the toolkit's
// behaviour.

#include <wx/app.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TVornApp : public wxApp {
 public:
  TVornApp();
  ~TVornApp() override;

  // The reserve the object holds while it lives.
  static constexpr std::size_t kMemoryReserveBytes = 16u << 20;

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
  // The reserve taken back.
  bool ProcessIdle() override;
  int FilterEvent(wxEvent& AEvent) override;
  void OnUnhandledException() override;

 private:
  // Const, as the toolkit calls event handlers through a const member.
  void TellOutOfMemory() const;
  mutable int32_t FCaught = 0, FTold = 0;
  mutable bool FTelling = false;
};
