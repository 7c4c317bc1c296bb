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

int32_t WholeScaleOf(double APPI) { return std::max(1, Rounded(FactorOf(APPI))); }
