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
