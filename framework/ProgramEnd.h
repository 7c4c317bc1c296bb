// How a program on the framework ends when it is not closed through its
// window: a signal that ends the session (SIGTERM, SIGHUP, SIGINT: a logout
// or shutdown, a closed terminal, Ctrl+C), or the display going away.
//
// The program object (TVornProgObj) registers itself here; a program does
// not call this unit. On an ending signal:
// - every open menu and drag, and every dialog GTK opens by itself over
//   one of the toolkit's windows (a chooser's overwrite question), is ended
//   as Escape or Cancel ends it (framework/ToolkitLoops.h);
// - every modal window open (the program's and the framework's boxes and
//   dialogs, GTK's file, folder, font and colour choosers) is ended as if
//   cancelled, innermost first, each modal loop left before the next is
//   ended; a modal window asked for from then on is refused as cancelled;
// - an operation that lets events through while it works (a progress
//   window) has its windows closed as their Cancel button does, and is
//   waited for;
// - only then, back in the main loop with every loop GTK ran by itself
//   returned (a clipboard wait is waited for), the registered close runs:
//   the main window closes with its exit saves, with no one to answer.
// A signal the program was started with ignored (nohup) stays ignored. A
// second signal while the program ends does not cut its saves short.
#pragma once
#include <functional>

struct TProgramEndActions {
  // Closes the main window unattended, with the exit saves; called once,
  // from the main loop with no modal window open.
  std::function<void()> Close;
  // The display has gone: the saves that need none; must not use the
  // display. The process then ends with exit code 0.
  std::function<void()> SaveWithoutDisplay;
};

// Registers the actions of the program object AOwner, replacing those of an
// earlier one, and installs the handlers on first use (the display must be
// open). With no actions registered, an ending signal ends the process as it
// would have without the handlers.
void RegisterProgramEnd(const void* AOwner, TProgramEndActions AActions);
// Takes AOwner's actions back; those of another owner stay.
void UnregisterProgramEnd(const void* AOwner);
// AOwner goes with its main window, whose close made the exit saves: its
// actions go, and the ending holds until the process has ended. The display
// lost from here on (the window's destruction, the main loop's last flush)
// ends the process at once with exit code 0, and an ending signal is let
// pass, as the program ends by itself. A later registration ends the hold.
void HoldProgramEnd(const void* AOwner);
// True from an ending signal on, or while the display has gone or memory
// ends the process: no one is there to answer, and messages go to standard
// error.
bool ProgramEnding();
// Memory has run out where the program cannot go on: the registered saves
// that need no display run once, before the process ends.
void SaveBeforeEndingForMemory();
