// The program's own English pictures: the splash screen and the header of
// the info dialog. Drawn when the program starts, so no picture file has to
// be found at run time.
#pragma once
#include <wx/image.h>

wxImage SplashPicture();  // 360 x 200 at 96 dpi, larger where its texts need it
wxImage HeaderPicture();  // 480 x 64 at 96 dpi, higher where the heading needs it
