// Colour values between the notations the program shows: hex text, RGB
// bytes, RGB percent, HSV, CMY, CMYK and CIE XYZ (sRGB, D65). Pure functions.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

// $00BBGGRR, red in the lowest byte; the top byte is ignored on input.
using TColor = int32_t;

struct TRGBBytes {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRGBBytes&) const = default;
};
struct TCMYValues {
    double C = 0, M = 0, Y = 0;
};
struct TCMYKValues {
    double C = 0, M = 0, Y = 0, K = 0;
};
// H is a fraction of a full turn (1 = 360 degrees).
struct THSVValues {
    double H = 0, S = 0, V = 0;
};
// White point Y = 100.
struct TXYZValues {
    double X = 0, Y = 0, Z = 0;
};

// Raised by HexToColor for text that does not read as hex pairs.
class EColorConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsHexColorCode(const std::string& AText);
TRGBBytes ColorToRGB(TColor AColor);
TColor RGBToColor(const TRGBBytes& ARGB);

std::string ColorToHexStr(TColor AColor);
std::string ColorToRGBStr(TColor AColor);
std::string ColorToRGBPercentStr(TColor AColor, int ADecimals);
std::string ColorToHSVStr(TColor AColor, int ADecimals);
std::string ColorToCMYStr(TColor AColor, int ADecimals);
std::string ColorToCMYKStr(TColor AColor, int ADecimals);
std::string ColorToXYZStr(TColor AColor, int ADecimals);

TColor HexToColor(const std::string& AText);  // throws EColorConvertError
TColor HexToColorDef(const std::string& AText, TColor ADefault);

TCMYValues ColorToCMY(const TRGBBytes& ARGB);
TXYZValues ColorToXYZ(const TRGBBytes& ARGB);
THSVValues ColorToHSV(const TRGBBytes& ARGB);
TCMYKValues CMYToCMYK(const TCMYValues& ACMY);
TCMYValues CMYKToCMY(const TCMYKValues& ACMYK);
TRGBBytes CMYToColor(const TCMYValues& ACMY);
TRGBBytes XYZToColor(const TXYZValues& AXYZ);
TRGBBytes HSVToColor(const THSVValues& AHSV);

// Black or white, whichever reads better on AColor as background.
TColor ContrastColor(TColor AColor);
// Every channel moved 50 away from its end of the range.
TColor OffsetColor(TColor AColor);
