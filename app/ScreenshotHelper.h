// Reading the screen: a picture of the whole screen for the frozen pick,
// and single pixels of the live screen for the held pick. X11 only.
//
// Every read asks the X server for the pixels as they are now. The
// toolkit's screen device context is not used: it handed back the same
// picture again after the screen had changed.
#pragma once
#include <memory>

#include "core/QelColorConv.h"

class wxBitmap;
class wxDC;
class wxImage;
class wxPoint;

// The pixels of a rectangle of the root window (screen coordinates), the
// part outside the screen cut off. False when nothing could be read.
bool ReadScreenRect(int AX, int AY, int AWidth, int AHeight, wxImage& AImage);
// The whole screen (every monitor) as an image; not Ok when unreadable.
wxImage TakeScreenImage();
// A new bitmap of the whole screen, owned by the caller; null when the
// screen cannot be read.
std::unique_ptr<wxBitmap> TakeScreenshot();
// Forwards to TakeScreenshot.
std::unique_ptr<wxBitmap> GetScreenshot();

// The colour of the live screen pixel at a screen position. ACanvas, the
// whole screen's device context, is kept for its owner's sake but never
// read. Black outside the screen.
TColor ReadScreenPixel(wxDC* ACanvas, const wxPoint& AScreenPos);
