// Arithmetic of the screen's pixels per inch, without the toolkit.
#pragma once
#include <cstdint>

// A length given at 96 dpi, at APPI (halves to the even neighbour). A
// resolution of 0 or less counts as 96.
int32_t ScaleFrom96At(int32_t APixels, double APPI);
// The reverse, for lengths stored in a run's screen pixels.
int32_t UnscaleTo96At(int32_t APixels, double APPI);
// The same unrounded, for a length kept at 96 dpi that must come back to
// the pixel: ScaleFrom96At of it at the same resolution gives APixels.
double UnscaleTo96ExactAt(int32_t APixels, double APPI);
int32_t ScaleFrom96At(double APixels, double APPI);
// The whole multiple of 96 dpi nearest APPI (halves to even), at least 1:
// 1 at 96 and 120 dpi, 2 at 144 and 192 dpi.
int32_t WholeScaleOf(double APPI);
// The room a window keeps free to the screen's edges for panels and its
// title bar: 1.4 inches at APPI, rounded (134 pixels at 96 dpi).
int32_t ScreenMarginAt(double APPI);
// A window's client width or height that leaves that room free on a screen
// (or work area) AScreen pixels long: AExtent where it fits, else AScreen
// less the margin, at least 1.
int32_t FitToScreenAt(int32_t AExtent, int32_t AScreen, double APPI);
