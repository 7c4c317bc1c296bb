#include "app/NumberEditModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/u_progRows.h"
#include "core/QelBasic.h"

namespace {
// The settings offer 0 to 9 decimals; more would only widen the field.
constexpr int32_t kMaxDigits = 9;
}

void TNumberEditModel::SetDigits(int32_t AValue) { FDigits = std::clamp(AValue, 0, kMaxDigits); }

void TNumberEditModel::SetIncrement(double AValue) {
    if (!std::isfinite(AValue) || AValue <= 0) return;
    // The largest useful step crosses the whole range at once.
    AValue = std::min(AValue, FMax - FMin > 0 ? FMax - FMin : 1.0);
    FIncrement = FWhole ? std::max(1.0, std::nearbyint(AValue)) : AValue;
}

double TNumberEditModel::Clamp(double AValue) const {
    if (std::isnan(AValue)) return FMin;
    return std::clamp(AValue, FMin, FMax);
}

std::string TNumberEditModel::Format(double AValue) const { return FormatFloatFixed(Clamp(AValue), Digits(), false); }

std::string TNumberEditModel::WidestText() const {
    // Every digit is about as wide as the others; the longest text has the
    // most digits, which the limit with the larger magnitude gives.
    const std::string a = Format(FMin), b = Format(FMax);
    return a.size() > b.size() ? a : b;
}

double TNumberEditModel::ValueOf(std::string_view AText, double AExact) const {
    const double exact = Clamp(AExact);
    if (AText == Format(exact)) return exact;
    double typed = 0;
    return Read(AText, typed) ? Clamp(typed) : exact;
}

bool TNumberEditModel::Read(std::string_view AText, double& AValue) const {
    if (FWhole) {
        const std::string text = TrimText(AText);
        int32_t v = 0;
        if (ReadWholeNumber(text, v)) {
            AValue = v;
            return true;
        }
        // Decimal digits beyond 32 bits are still a number, one beyond the
        // limits that the field clamps when it is left.
        std::string_view digits = text;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        AValue = text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
        return true;
    }
    return ReadNumber(AText, AValue);
}

double TNumberEditModel::Stepped(std::string_view AText, double AFallback, int ASteps) const {
    double v = AFallback;
    if (!Read(AText, v)) v = AFallback;
    v = Clamp(v) + ASteps * FIncrement;
    // Keep the shown decimals: 0.1 + 0.2 must show 0.30, not creep.
    const double scale = std::pow(10.0, Digits());
    if (!FWhole) v = std::nearbyint(v * scale) / scale;
    return Clamp(v);
}
