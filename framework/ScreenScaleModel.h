// Arithmetic of the screen's pixels per inch, without the toolkit.
#pragma once
#include <cstdint>

// A length given at 96 dpi, at APPI (halves to the even neighbour). A
// resolution of 0 or less counts as 96.
int32_t ScaleFrom96At(int32_t APixels, double APPI);
// The reverse, for lengths stored in a run's screen pixels.
int32_t UnscaleTo96At(int32_t APixels, double APPI);
// The whole multiple of 96 dpi nearest APPI (halves to even), at least 1:
// 1 at 96 and 120 dpi, 2 at 144 and 192 dpi.
int32_t WholeScaleOf(double APPI);
