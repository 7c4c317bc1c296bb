// The screen's pixels per inch, and sizes given at 96 dpi brought to it.
//
// The one notion of the screen's resolution is the toolkit's text
// resolution in its own logical pixels: a desktop that makes a dense screen
// readable by its font setting (Xft.dpi, GTK's text scale) raises it, while
// whole-window scaling leaves it at 96 because the logical pixels already
// carry that scale. Every size the windows are designed with at 96 dpi goes
// through ScaleFrom96, so that it grows with the text it sits beside.
#pragma once
#include <cstdint>

#include "framework/ScreenScaleModel.h"

class wxPoint;
class wxRect;
class wxSize;
class wxTopLevelWindow;
class wxWindow;

// 96 where the toolkit has no resolution set. Read at each call: a desktop
// may change its setting while the program runs.
double ScreenPixelsPerInch();
int32_t ScaleFrom96(int32_t APixels);
wxSize ScaleFrom96(const wxSize& ASize);

// The work area (the screen less panels and docks) of the monitor that shows
// AWindow; the first monitor's where it shows on none.
wxRect ScreenWorkArea(const wxWindow* AWindow);
// The work area of the monitor holding AAt; the first monitor's where none
// does.
wxRect ScreenWorkArea(const wxPoint& AAt);


// The one way a top-level window is kept on the screen: its whole frame is
// fitted into the work area of its monitor by FitFrameToWorkAreaAt (the
// opener's monitor while the window opens, see there), now
// (with the frame wx knows or expects; a window not yet on screen keeps the
// place it will be given) and once more when it shows and whenever the
// window manager's frame changes, which it learns only after the window is
// mapped. ANeededClient is the client size its contents need (each side
// below 0: the window's least size): the screen margin gives way to it. A
// later call replaces what an earlier one asked. Maximized and full-screen
// windows are left as they are.
void FitToWorkArea(wxTopLevelWindow& AWindow);
void FitToWorkArea(wxTopLevelWindow& AWindow, const wxSize& ANeededClient);

// The one way a top-level window's least size is set (outer, as SetMinSize;
// a side below 0 sets none). A window smaller than that grows to it first.
// A shown window's growth reaches the window manager before the least size
// does: told of a least size above a window's size, a window manager grows
// the window itself, and the toolkit would take that for the answer to its
// resize, laying the window out at a size it does not keep.
void SetLeastSize(wxTopLevelWindow& AWindow, const wxSize& ALeast);

// Every top-level window the program shows that asked for no fit of its own
// is fitted as FitToWorkArea(window) fits it, from its first show on: the
// program's own dialogs as well as the framework's. Windows without a title
// bar (wxCAPTION) and full-screen ones keep the place their program gives
// them. Every top-level window also reads a window manager's notice of its
// size as the size it has on the server, so a stale notice never lays it
// out smaller than it is. The application object (TVornApp) turns it on;
// once is enough.
void FitEveryTopLevelWindow();

// Earlier calls, kept for programs written against them.
[[deprecated("use FitToWorkArea")]] void KeepWindowOnScreen(wxWindow& AWindow);
[[deprecated("use FitToWorkArea")]] wxSize FitToScreen(const wxSize& AClient, const wxRect& AScreen);
