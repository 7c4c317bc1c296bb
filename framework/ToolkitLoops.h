// The loops GTK runs by itself, beside the toolkit's modal windows: a popup
// menu's (the program's, the framework's, a text field's own), a dialog of
// GTK's own inside one of ours (a chooser's overwrite question), a drag, a
// clipboard or selection wait, a nested gtk_main. The program's ending
// ends what it can of them and waits for the rest to unwind before any
// window goes.
#pragma once
#include <vector>

// Starts knowing the drags under way; once, before the first ending.
void WatchToolkitLoops();
// Ends, as Escape or Cancel does, every open menu, every drag, and every
// dialog of GTK's own that stands over one of AOurs (native handles of the
// toolkit's windows). True while any of them is still open.
bool CancelToolkitWindows(const std::vector<void*>& AOurs);
// True while a loop runs below the caller's main loop: the caller is
// dispatched from the main loop when false. A bare nested gtk_main (none
// of the toolkit's) is asked to quit.
bool InsideToolkitLoop();
