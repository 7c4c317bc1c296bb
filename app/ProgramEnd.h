// How the program ends when it is not closed through its window: a signal
// that ends the session, or the display going away.
#pragma once
#include <functional>

// SIGTERM, SIGHUP and SIGINT (a session that ends, a shutdown, a closed
// terminal, Ctrl+C) call AClose on the GUI thread, from the main loop: the
// signal itself only wakes the loop. Each signal does so once; the same
// signal again ends the program at once, as it would have without this. A
// signal the program was started with ignored (nohup) stays ignored.
void CloseOnEndingSignals(std::function<void()> AClose);

// When the connection to the X display breaks, ASave runs before the
// toolkit ends the program; it must not use the display. Call once the
// toolkit has opened the display.
void SaveWhenDisplayGoes(std::function<void()> ASave);
