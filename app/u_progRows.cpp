#include "app/u_progRows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

const struct {
    TNotationSource Source;
    const char* Name;
} kSourceNames[] = {{TNotationSource::HEX, "HEX"}, {TNotationSource::RGB, "RGB"},   {TNotationSource::RGBP, "RGBP"},
                    {TNotationSource::CMYK, "CMYK"}, {TNotationSource::CMY, "CMY"}, {TNotationSource::HSV, "HSV"},
                    {TNotationSource::TCOL, "TCOL"}, {TNotationSource::XYZ, "XYZ"}};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads every text of a row as a number; false at the first that fails.
template <size_t N>
bool ReadNumbers(const TStrArray& ATexts, double (&AValues)[N]) {
    if (ATexts.size() < N) return false;
    for (size_t i = 0; i < N; ++i)
        if (!ReadNumber(ATexts[i], AValues[i])) return false;
    return true;
}

bool InUnitRange(double AValue) { return AValue >= 0.0 && AValue <= 1.0; }

}  // namespace

TNotationSource NotationSourceFromName(std::string_view AName) {
    for (const auto& s : kSourceNames)
        if (AName == s.Name) return s.Source;
    return TNotationSource::None;
}

std::string NotationSourceName(TNotationSource ASource) {
    for (const auto& s : kSourceNames)
        if (ASource == s.Source) return s.Name;
    return {};
}

TNotationRowValues NotationRowValues(TColor AColor, bool AMask24) {
    TNotationRowValues v;
    const TRGBBytes rgb = ColorToRGB(AColor);
    v.Hex = "#" + ColorToHexStr(AColor);
    const uint8_t bytes[3] = {rgb.R, rgb.G, rgb.B};
    for (int i = 0; i < 3; ++i) {
        v.RGB[i] = bytes[i];
        v.RGBP[i] = bytes[i] / 255.0 * 100.0;
    }
    const TCMYValues cmy = ColorToCMY(rgb);
    const TCMYKValues cmyk = CMYToCMYK(cmy);
    const THSVValues hsv = ColorToHSV(rgb);
    const TXYZValues xyz = ColorToXYZ(rgb);
    v.CMYK[0] = cmyk.C * 100;
    v.CMYK[1] = cmyk.M * 100;
    v.CMYK[2] = cmyk.Y * 100;
    v.CMYK[3] = cmyk.K * 100;
    v.CMY[0] = cmy.C * 100;
    v.CMY[1] = cmy.M * 100;
    v.CMY[2] = cmy.Y * 100;
    v.HSV[0] = hsv.H * 360;
    v.HSV[1] = hsv.S * 100;
    v.HSV[2] = hsv.V * 100;
    v.TColorValue = AMask24 ? (AColor & 0xFFFFFF) : AColor;
    v.XYZ[0] = xyz.X;
    v.XYZ[1] = xyz.Y;
    v.XYZ[2] = xyz.Z;
    const double sum = xyz.X + xyz.Y + xyz.Z;
    if (sum != 0) {
        v.xyz[0] = xyz.X / sum;
        v.xyz[1] = xyz.Y / sum;
        v.xyz[2] = xyz.Z / sum;
    }
    return v;
}

bool ReadWholeNumber(std::string_view AText, int32_t& AValue) {
    if (AText.empty()) return false;
    return TryStrToInt(AText, AValue);
}

bool ReadNumber(std::string_view AText, double& AValue) {
    size_t b = 0, e = AText.size();
    while (b < e && static_cast<unsigned char>(AText[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(AText[e - 1]) <= 32) --e;
    // "," and "." both separate the decimals, whatever the locale.
    std::string text(AText.substr(b, e - b));
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // Digits, one optional "." and an optional exponent; nothing else
    // (from_chars alone would also take "inf" and "nan").
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.' || t.front() == '-'))
        return false;
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) return false;
    AValue = value;
    return true;
}

bool NotationRowColor(TNotationSource ASource, const TStrArray& ATexts, int32_t ADecimals, TRGBBytes& AColor) {
    switch (ASource) {
        case TNotationSource::HEX: {
            if (ATexts.empty()) return false;
            const std::string hex = ReplaceAll(ATexts[0], "#", "");
            if (hex.size() != 6) return false;
            for (char c : hex)
                if (!IsHexDigit(c)) return false;
            AColor = ColorToRGB(HexToColor(hex));
            return true;
        }
        case TNotationSource::RGB: {
            if (ATexts.size() < 3) return false;
            int32_t v[3];
            for (int i = 0; i < 3; ++i)
                if (!ReadWholeNumber(ATexts[i], v[i])) return false;
            AColor = {static_cast<uint8_t>(v[0] & 0xFF), static_cast<uint8_t>(v[1] & 0xFF),
                      static_cast<uint8_t>(v[2] & 0xFF)};
            return true;
        }
        case TNotationSource::RGBP: {
            double v[3];
            if (!ReadNumbers(ATexts, v)) return false;
            uint8_t b[3];
            for (int i = 0; i < 3; ++i) {
                const double r = std::nearbyint(v[i] / 100.0 * 255.0);
                // The low 8 bits of a value that has no 64-bit integer are undefined: ignore it.
                if (!(std::fabs(r) < 9.0e18)) return false;
                b[i] = static_cast<uint8_t>(static_cast<int64_t>(r) & 0xFF);
            }
            AColor = {b[0], b[1], b[2]};
            return true;
        }
        case TNotationSource::CMYK: {
            double v[4];
            if (!ReadNumbers(ATexts, v)) return false;
            const TCMYKValues cmyk{v[0] / 100, v[1] / 100, v[2] / 100, v[3] / 100};
            if (!InUnitRange(cmyk.C) || !InUnitRange(cmyk.M) || !InUnitRange(cmyk.Y) || !InUnitRange(cmyk.K))
                return false;
            AColor = CMYToColor(CMYKToCMY(cmyk));
            return true;
        }
        case TNotationSource::CMY: {
            double v[3];
            if (!ReadNumbers(ATexts, v)) return false;
            const TCMYValues cmy{v[0] / 100, v[1] / 100, v[2] / 100};
            if (!InUnitRange(cmy.C) || !InUnitRange(cmy.M) || !InUnitRange(cmy.Y)) return false;
            AColor = CMYToColor(cmy);
            return true;
        }
        case TNotationSource::HSV: {
            double v[3];
            if (!ReadNumbers(ATexts, v)) return false;
            const THSVValues hsv{v[0] / 360, v[1] / 100, v[2] / 100};
            if (!InUnitRange(hsv.H) || !InUnitRange(hsv.S) || !InUnitRange(hsv.V)) return false;
            AColor = HSVToColor(hsv);
            return true;
        }
        case TNotationSource::TCOL: {
            int32_t v;
            if (ATexts.empty() || !ReadWholeNumber(ATexts[0], v)) return false;
            AColor = ColorToRGB(v);
            return true;
        }
        case TNotationSource::XYZ: {
            double v[3];
            if (!ReadNumbers(ATexts, v)) return false;
            // A field at its limit shows the limit rounded to its decimals
            // (white: X 95.05 > 95.047), so allow half a unit of the last
            // shown decimal above each limit and take the limit then.
            const double slack = 0.5 * std::pow(10.0, -std::clamp(ADecimals, 0, 15));
            const double limits[3] = {kXYZLimitX, kXYZLimitY, kXYZLimitZ};
            for (int i = 0; i < 3; ++i) {
                if (v[i] < 0 || v[i] > limits[i] + slack) return false;
                v[i] = std::min(v[i], limits[i]);
            }
            AColor = XYZToColor({v[0], v[1], v[2]});
            return true;
        }
        case TNotationSource::None: break;
    }
    return false;
}
