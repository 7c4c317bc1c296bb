#include "core/QelColorConv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

double Fraction(uint8_t b) { return static_cast<double>(b) / 255.0; }

// Nearest byte of a 0..1 fraction, halves to even (default rounding mode).
uint8_t ToByte(double v) {
    const double r = std::nearbyint(v * 255.0);
    if (!(r > 0)) return 0;  // also NaN
    if (r > 255) return 255;
    return static_cast<uint8_t>(r);
}

// Fixed-point text with D decimals and "." whatever the locale, padded on the
// left with blanks to 3 digits before the point; longer numbers stay whole.
void AppendNumber(std::string& out, double v, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    if (v == 0) v = 0;  // no "-0.00"
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    const std::size_t len = res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - buf) : 0;
    const std::size_t width = 3 + (decimals > 0 ? decimals + 1 : 0);
    if (len < width) out.append(width - len, ' ');
    out.append(buf, len);
}

std::string JoinNumbers(std::initializer_list<double> values, int decimals) {
    std::string s;
    bool first = true;
    for (double v : values) {
        if (!first) s += ' ';
        first = false;
        AppendNumber(s, v, decimals);
    }
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string WithoutHashes(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (c != '#') r += c;
    return r;
}

// One channel from up to two hex characters; empty or non-hex raises.
int ReadHexPair(const std::string& s, std::size_t pos) {
    const std::string pair = pos < s.size() ? s.substr(pos, 2) : std::string();
    int value = 0;
    for (char c : pair) {
        const int d = HexDigit(c);
        if (d < 0) value = -1;
        if (value < 0) break;
        value = value * 16 + d;
    }
    if (pair.empty() || value < 0)
        throw EColorConvertError("\"$" + pair + "\" is an invalid integer");
    return value;
}

}  // namespace

bool IsHexColorCode(const std::string& AText) {
    const std::string s = WithoutHashes(AText);
    if (s.size() != 6) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return HexDigit(c) >= 0; });
}

TRGBBytes ColorToRGB(TColor AColor) {
    const auto c = static_cast<uint32_t>(AColor);
    return {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
            static_cast<uint8_t>((c >> 16) & 0xFF)};
}

TColor RGBToColor(const TRGBBytes& ARGB) { return ARGB.R + 256 * ARGB.G + 65536 * ARGB.B; }

std::string ColorToHexStr(TColor AColor) {
    static const char digits[] = "0123456789ABCDEF";
    const TRGBBytes c = ColorToRGB(AColor);
    std::string s;
    for (uint8_t b : {c.R, c.G, c.B}) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::string ColorToRGBStr(TColor AColor) {
    const TRGBBytes c = ColorToRGB(AColor);
    std::string s;
    for (uint8_t b : {c.R, c.G, c.B}) {
        if (!s.empty()) s += ' ';
        s += static_cast<char>('0' + b / 100);
        s += static_cast<char>('0' + b / 10 % 10);
        s += static_cast<char>('0' + b % 10);
    }
    return s;
}

std::string ColorToRGBPercentStr(TColor AColor, int ADecimals) {
    const TRGBBytes c = ColorToRGB(AColor);
    std::string s;
    AppendNumber(s, 100.0 * c.R / 255.0, ADecimals);
    s += "% ";
    AppendNumber(s, 100.0 * c.G / 255.0, ADecimals);
    s += "% ";
    AppendNumber(s, 100.0 * c.B / 255.0, ADecimals);
    s += "%";
    return s;
}

std::string ColorToHSVStr(TColor AColor, int ADecimals) {
    const THSVValues v = ColorToHSV(ColorToRGB(AColor));
    return JoinNumbers({360.0 * v.H, 100.0 * v.S, 100.0 * v.V}, ADecimals);
}

std::string ColorToCMYStr(TColor AColor, int ADecimals) {
    const TCMYValues v = ColorToCMY(ColorToRGB(AColor));
    return JoinNumbers({100.0 * v.C, 100.0 * v.M, 100.0 * v.Y}, ADecimals);
}

std::string ColorToCMYKStr(TColor AColor, int ADecimals) {
    const TCMYKValues v = CMYToCMYK(ColorToCMY(ColorToRGB(AColor)));
    return JoinNumbers({100.0 * v.C, 100.0 * v.M, 100.0 * v.Y, 100.0 * v.K}, ADecimals);
}

std::string ColorToXYZStr(TColor AColor, int ADecimals) {
    const TXYZValues v = ColorToXYZ(ColorToRGB(AColor));
    return JoinNumbers({v.X, v.Y, v.Z}, ADecimals);
}

TColor HexToColor(const std::string& AText) {
    const std::string s = WithoutHashes(AText);
    const int r = ReadHexPair(s, 0);
    const int g = ReadHexPair(s, 2);
    const int b = ReadHexPair(s, 4);
    return r + 256 * g + 65536 * b;
}

TColor HexToColorDef(const std::string& AText, TColor ADefault) {
    return IsHexColorCode(AText) ? HexToColor(AText) : ADefault;
}

TCMYValues ColorToCMY(const TRGBBytes& ARGB) {
    return {1.0 - Fraction(ARGB.R), 1.0 - Fraction(ARGB.G), 1.0 - Fraction(ARGB.B)};
}

TXYZValues ColorToXYZ(const TRGBBytes& ARGB) {
    // Only 256 channel values exist, and extended-precision pow is slow.
    static const auto linear = [] {
        std::array<long double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const long double c = Fraction(static_cast<uint8_t>(i));
            const long double l = c > 0.04045L ? std::pow((c + 0.055L) / 1.055L, 2.4L) : c / 12.92L;
            t[i] = l * 100.0L;
        }
        return t;
    }();
    const long double r = linear[ARGB.R], g = linear[ARGB.G], b = linear[ARGB.B];
    return {static_cast<double>(0.4124L * r + 0.3576L * g + 0.1805L * b),
            static_cast<double>(0.2126L * r + 0.7152L * g + 0.0722L * b),
            static_cast<double>(0.0193L * r + 0.1192L * g + 0.9505L * b)};
}

THSVValues ColorToHSV(const TRGBBytes& ARGB) {
    const double r = Fraction(ARGB.R), g = Fraction(ARGB.G), b = Fraction(ARGB.B);
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    THSVValues v;
    v.V = mx;
    if (delta == 0) return v;
    v.S = delta / mx;
    const double dr = ((mx - r) / 6 + delta / 2) / delta;
    const double dg = ((mx - g) / 6 + delta / 2) / delta;
    const double db = ((mx - b) / 6 + delta / 2) / delta;
    if (r == mx)
        v.H = db - dg;
    else if (g == mx)
        v.H = 1.0 / 3 + dr - db;
    else
        v.H = 2.0 / 3 + dg - dr;
    if (v.H < 0) v.H += 1;
    if (v.H > 1) v.H -= 1;
    return v;
}

TCMYKValues CMYToCMYK(const TCMYValues& ACMY) {
    const double k = std::min({1.0, ACMY.C, ACMY.M, ACMY.Y});
    if (k == 1) return {0, 0, 0, 1};
    return {(ACMY.C - k) / (1 - k), (ACMY.M - k) / (1 - k), (ACMY.Y - k) / (1 - k), k};
}

TCMYValues CMYKToCMY(const TCMYKValues& ACMYK) {
    const double k = ACMYK.K;
    return {ACMYK.C * (1 - k) + k, ACMYK.M * (1 - k) + k, ACMYK.Y * (1 - k) + k};
}

TRGBBytes CMYToColor(const TCMYValues& ACMY) {
    return {ToByte(1 - ACMY.C), ToByte(1 - ACMY.M), ToByte(1 - ACMY.Y)};
}

TRGBBytes XYZToColor(const TXYZValues& AXYZ) {
    const double x = AXYZ.X / 100, y = AXYZ.Y / 100, z = AXYZ.Z / 100;
    const double lin[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z,
                           -0.9689 * x + 1.8758 * y + 0.0415 * z,
                           0.0557 * x - 0.2040 * y + 1.0570 * z};
    uint8_t out[3];
    for (int i = 0; i < 3; ++i) {
        const double v = std::clamp(lin[i], 0.0, 1.0);
        out[i] = ToByte(v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v);
    }
    return {out[0], out[1], out[2]};
}

TRGBBytes HSVToColor(const THSVValues& AHSV) {
    const double v = AHSV.V, s = AHSV.S;
    if (s == 0) return {ToByte(v), ToByte(v), ToByte(v)};
    double h = 6 * AHSV.H;
    if (h == 6) h = 0;
    const double i = std::floor(h);
    const double f = h - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    // Out-of-range hues fall to the last case rather than a bad cast.
    switch (i >= 0 && i <= 5 ? static_cast<int>(i) : 5) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    return {ToByte(r), ToByte(g), ToByte(b)};
}

TColor ContrastColor(TColor AColor) {
    const TRGBBytes c = ColorToRGB(AColor);
    const float l = 0.25f * c.R + 0.625f * c.G + 0.125f * c.B;
    return l > 128 ? 0 : 0xFFFFFF;
}

TColor OffsetColor(TColor AColor) {
    TRGBBytes c = ColorToRGB(AColor);
    for (uint8_t* ch : {&c.R, &c.G, &c.B}) *ch = *ch <= 50 ? *ch + 50 : *ch - 50;
    return RGBToColor(c);
}
