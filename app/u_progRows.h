// The values of the main window's nine notation rows for one colour, and the
// reading of one row's typed texts back into a colour. No window involved.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/QelColorConv.h"
#include "core/QelBasic.h"

// The rows that can be edited; the xyz row has no source name.
enum class TNotationSource { None, HEX, RGB, RGBP, CMYK, CMY, HSV, TCOL, XYZ };

// "HEX", "RGB", "RGBP", "CMYK", "CMY", "HSV", "TCOL", "XYZ" (exact case);
// None for any other text.
TNotationSource NotationSourceFromName(std::string_view AName);
std::string NotationSourceName(TNotationSource ASource);

// Upper limits of the XYZ fields (the D65 white point).
constexpr double kXYZLimitX = 95.047;
constexpr double kXYZLimitY = 100.0;
constexpr double kXYZLimitZ = 108.883;

struct TNotationRowValues {
    std::string Hex;      // "#" + six upper-case hex digits, red first
    int32_t RGB[3] = {};  // 0..255
    double RGBP[3] = {};  // byte / 255 * 100
    double CMYK[4] = {};  // fractions * 100
    double CMY[3] = {};
    double HSV[3] = {};   // H in degrees, S and V * 100
    int64_t TColorValue = 0;
    double XYZ[3] = {};   // 0..100 scale
    double xyz[3] = {};   // chromaticity; all 0 for black
};

// The shown values of every row for AColor. AMask24: the TColor row shows
// the low 24 bits instead of the value as given.
TNotationRowValues NotationRowValues(TColor AColor, bool AMask24);

// Whole-number test: not empty and the framework's integer conversion reads
// it (decimal or "$"/"0x" hex, leading blanks allowed).
bool ReadWholeNumber(std::string_view AText, int32_t& AValue);
// Number test: a decimal number with "," or "." as separator whatever the
// locale, blanks around it allowed.
bool ReadNumber(std::string_view AText, double& AValue);

// The colour a row's texts (its fields in order) stand for, or false when a
// text does not parse or a value is out of range; then nothing must change.
// ADecimals: the decimal places the decimal fields show, so that an XYZ
// field showing its rounded limit (white shows X "95.05") still reads.
bool NotationRowColor(TNotationSource ASource, const TStrArray& ATexts, int32_t ADecimals, TRGBBytes& AColor);
