#include "framework/ScreenScaleModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

double FactorOf(double APPI) { return APPI > 0 ? APPI / 96.0 : 1.0; }

int32_t Rounded(double AValue) {
  return static_cast<int32_t>(std::clamp(std::nearbyint(AValue), double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace

int32_t ScaleFrom96At(int32_t APixels, double APPI) { return Rounded(APixels * FactorOf(APPI)); }

int32_t UnscaleTo96At(int32_t APixels, double APPI) { return Rounded(APixels / FactorOf(APPI)); }

double UnscaleTo96ExactAt(int32_t APixels, double APPI) { return APixels / FactorOf(APPI); }

int32_t ScaleFrom96At(double APixels, double APPI) { return Rounded(APixels * FactorOf(APPI)); }

int32_t WholeScaleOf(double APPI) { return std::max(1, Rounded(FactorOf(APPI))); }

int32_t ScreenMarginAt(double APPI) { return Rounded((APPI > 0 ? APPI : 96.0) * 1.4); }

int32_t FitToScreenAt(int32_t AExtent, int32_t AScreen, double APPI) {
  const int64_t margin = ScreenMarginAt(APPI);
  if (int64_t{AExtent} + margin <= AScreen) return AExtent;
  return static_cast<int32_t>(std::max<int64_t>(1, int64_t{AScreen} - margin));
}

namespace {

// One side of the frame: its length, then its place.
void FitSpan(int32_t& AStart, int32_t& ALength, int32_t ANeeded, int32_t AAreaStart, int32_t AAreaLength,
             double APPI) {
  const int64_t area = std::max<int64_t>(1, AAreaLength);
  const int64_t needed = std::clamp<int64_t>(ANeeded, 0, area);
  const int64_t room = std::max<int64_t>(area - ScreenMarginAt(APPI), needed);
  // Shorter than it needs (a window manager cut a request that was too
  // large), it grows back to that.
  const int64_t length = std::clamp<int64_t>(std::max<int64_t>(ALength, needed), 1, std::max<int64_t>(1, room));
  const int64_t start = std::clamp<int64_t>(AStart, AAreaStart, int64_t{AAreaStart} + area - length);
  ALength = static_cast<int32_t>(length);
  AStart = static_cast<int32_t>(start);
}

}  // namespace

TScreenRect FitFrameToWorkAreaAt(const TScreenRect& AFrame, int32_t ANeededWidth, int32_t ANeededHeight,
                                 const TScreenRect& AArea, double APPI) {
  TScreenRect r = AFrame;
  FitSpan(r.X, r.Width, ANeededWidth, AArea.X, AArea.Width, APPI);
  FitSpan(r.Y, r.Height, ANeededHeight, AArea.Y, AArea.Height, APPI);
  return r;
}
