#include "framework/VornApp.h"

#include <new>

#include "core/MemoryReserve.h"
#include "framework/DesktopLocale.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/ScreenScale.h"
#include "lang/SprResGlobal.h"

TVornApp::TVornApp() {
  // GTK's own dialogs in the desktop's language; numbers keep ".".
  UseDesktopMessageLanguage();
  FitEveryTopLevelWindow();
  ShowOutOfMemory = [this](const std::string& ACaption, const std::string& AText) {
    ShowMessageBox(GetTopWindow(), ACaption, AText, mbError);
  };
  InstallMemoryReserve(kMemoryReserveBytes);
  SetMemoryLastResort(SaveBeforeEndingForMemory);
}

TVornApp::~TVornApp() {
  SetMemoryLastResort(nullptr);
  RemoveMemoryReserve();
}

bool TVornApp::ProcessIdle() {
  const bool more = wxApp::ProcessIdle();
  RestoreMemoryReserve();
  return more;
}

int TVornApp::FilterEvent(wxEvent& AEvent) {
  // Every event is a turn of a loop, modal ones included: the reserve comes
  // back as soon as memory allows, whether or not an idle time comes.
  RestoreMemoryReserve();
  return wxApp::FilterEvent(AEvent);
}

void TVornApp::OnUnhandledException() {
  // The exception ended the main loop; a shortage still gets the saves.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    RunMemoryLastResort();
  } catch (...) {
  }
  wxApp::OnUnhandledException();
}

bool TVornApp::OnExceptionInMainLoop() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    TellOutOfMemory();
    return true;
  } catch (...) {
    return wxApp::OnExceptionInMainLoop();
  }
}

void TVornApp::CallEventHandler(wxEvtHandler* AHandler, wxEventFunctor& AFunctor, wxEvent& AEvent) const {
  try {
    wxApp::CallEventHandler(AHandler, AFunctor, AEvent);
  } catch (const std::bad_alloc&) {
    TellOutOfMemory();
  }
}

void TVornApp::ProcessPendingEvents() {
  try {
    wxApp::ProcessPendingEvents();
  } catch (const std::bad_alloc&) {
    // The events after it stay queued for the next pass.
    TellOutOfMemory();
  }
}

void TVornApp::TellOutOfMemory() const {
  ++FCaught;
  // The message's own modal loop may meet the shortage again: one message.
  if (FTelling) return;
  if (!ShowOutOfMemory) return;
  FTelling = true;
  try {
    ShowOutOfMemory(SprText(7), SprText(852));
    ++FTold;
  } catch (const std::bad_alloc&) {
    // No memory even for the message: the operation was still left out.
  }
  FTelling = false;
}
