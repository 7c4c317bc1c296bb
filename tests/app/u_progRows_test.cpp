/*
 * Checks the conversions behind the rows of color notations, in both directions. NotationRowColor
 * turns a row's texts into RGB bytes or refuses them, and NotationRowValues turns a TColor into
 * the values of the rows. Tables of cases fix which input is accepted, what is cut to its low bits
 * and what is out of range. Orange, R 255, G 128, B 0, serves as the common color, so the
 * notations can be compared with one another.
 */
#include "app/u_progRows.h"

#include <gtest/gtest.h>

namespace {

// Spaces around a number are dropped, but one inside it, as in "1 000,5", refuses it. A comma
// counts as a dot, so "1,5.5" has two decimal points and fails. "inf" and "nan" are refused
// although common parsers take them.
TEST(NotationRowsTest, ReadNumberTakesCommaOrDotDecimals) {
    const struct {
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {{"12.5", true, 12.5}, {" 7 ", true, 7},   {"+3", true, 3},      {"-0.25", true, -0.25},
                 {"1e2", true, 100},   {".5", true, 0.5},  {"1,5", true, 1.5},   {"", false, 0},
                 {"abc", false, 0},    {"inf", false, 0},  {"nan", false, 0},    {"1.2.3", false, 0},
                 {"12a", false, 0},    {"--1", false, 0},    {"50,5", true, 50.5},
                 {"1,5.5", false, 0},  {"1,,5", false, 0},  {"1 000,5", false, 0}};
    for (const auto& c : cases) {
        // No case expects -99, so a success that leaves v unwritten is noticed.
        double v = -99;
        EXPECT_EQ(ReadNumber(c.Text, v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        }
    }
}

// Orange needs rounding in several rows: 50 percent of 255 is 127.5 and must give 128.
// Whole-number rows wrap, 300 becoming 300 - 256 = 44, while percentages, angles and XYZ values
// out of range are refused, as are rows with too few texts.
TEST(NotationRowsTest, EachRowReadsItsTextsOrRefuses) {
    using S = TNotationSource;
    const TRGBBytes orange{255, 128, 0};
    const struct {
        S Source;
        TStrArray Texts;
        bool Ok;
        TRGBBytes Color;
    } cases[] = {
        {S::HEX, {"#ff8000"}, true, orange},
        {S::HEX, {"FF8000"}, true, orange},
        {S::HEX, {"#f#f8000"}, true, orange},  // every "#" goes
        {S::HEX, {"ff80"}, false, {}},
        {S::HEX, {"#ff80zz"}, false, {}},
        {S::HEX, {"ff 800"}, false, {}},
        {S::RGB, {"300", "0", "0"}, true, {44, 0, 0}},  // low 8 bits
        {S::RGB, {"255", "", "0"}, false, {}},
        {S::RGB, {"$FF", "128", "0"}, true, orange},
        {S::RGBP, {"100", "50.2", "0"}, true, orange},
        {S::RGBP, {"100", "50,2", "0"}, true, orange},  // "," reads as "."
        {S::RGBP, {"1e300", "0", "0"}, false, {}},
        {S::CMYK, {"0", "50", "100", "0"}, true, orange},
        {S::CMYK, {"120", "0", "0", "0"}, false, {}},
        {S::CMYK, {"0", "0", "0", "-1"}, false, {}},
        {S::CMY, {"0", "50", "100"}, true, orange},
        {S::CMY, {"0", "50"}, false, {}},
        {S::HSV, {"30", "100", "100"}, true, orange},
        {S::HSV, {"361", "100", "100"}, false, {}},
        {S::TCOL, {"33023"}, true, orange},
        {S::TCOL, {"16777216"}, true, {0, 0, 0}},  // low 24 bits
        {S::TCOL, {"12.5"}, false, {}},
        {S::XYZ, {"95.047", "100", "108.883"}, true, {255, 255, 255}},
        // White shows its clamped limits rounded to two decimals.
        {S::XYZ, {"95.05", "100", "108.88"}, true, {255, 255, 255}},
        {S::XYZ, {"95.06", "100", "108.88"}, false, {}},
        {S::XYZ, {"0", "100.01", "0"}, false, {}},
        {S::None, {"1"}, false, {}},
    };
    for (const auto& c : cases) {
        TRGBBytes rgb{1, 2, 3};
        const bool ok = NotationRowColor(c.Source, c.Texts, 2, rgb);
        // The message reads Texts[0], so every case needs at least one text, even one that is to
        // be refused.
        EXPECT_EQ(ok, c.Ok) << NotationSourceName(c.Source) << " " << c.Texts[0];
        if (ok && c.Ok) {
            EXPECT_EQ(rgb, c.Color) << NotationSourceName(c.Source) << " " << c.Texts[0];
        }
    }
}

// The third argument is the number of decimals shown. A color's own displayed values must be
// accepted again, so the upper limits give way to rounding: 108.9 passes at one decimal but not at
// two, where white shows 108.88.
TEST(NotationRowsTest, XYZSlackFollowsDecimalPlaces) {
    TRGBBytes rgb;
    // One decimal: Z of white shows 108.9, above the limit 108.883.
    EXPECT_TRUE(NotationRowColor(TNotationSource::XYZ, {"95", "100", "108.9"}, 1, rgb));
    EXPECT_FALSE(NotationRowColor(TNotationSource::XYZ, {"95", "100", "108.9"}, 2, rgb));
    EXPECT_TRUE(NotationRowColor(TNotationSource::XYZ, {"95", "100", "109"}, 0, rgb));
}

TEST(NotationRowsTest, ValuesOfBlackWhiteAndOrange) {
    const TNotationRowValues black = NotationRowValues(0, false);
    EXPECT_EQ(black.Hex, "#000000");
    // Black has X + Y + Z = 0, the divisor of the xyz shares; a NaN from 0/0 would fail this
    // comparison.
    EXPECT_DOUBLE_EQ(black.xyz[0] + black.xyz[1] + black.xyz[2], 0.0);
    const TNotationRowValues white = NotationRowValues(0xFFFFFF, false);
    EXPECT_NEAR(white.xyz[0], 0.3127, 0.001);
    EXPECT_NEAR(white.xyz[1], 0.3290, 0.001);
    EXPECT_GT(white.XYZ[0], kXYZLimitX);  // why the XYZ row needs its slack
    // A TColor holds red in its lowest byte, so 0x0080FF is "#FF8000", and its number is 128 * 256
    // + 255 = 33023.
    const TNotationRowValues orange = NotationRowValues(0x0080FF, false);
    EXPECT_EQ(orange.Hex, "#FF8000");
    EXPECT_EQ(orange.RGB[0], 255);
    EXPECT_EQ(orange.RGB[1], 128);
    // Not the 30 that was typed for this color: with green rounded to 128 the hue is 60 * 128 /
    // 255 = 30.12.
    EXPECT_NEAR(orange.HSV[0], 30.12, 0.01);
    EXPECT_EQ(orange.TColorValue, 33023);
    // The TColor row shows the value as given unless masked.
    EXPECT_EQ(NotationRowValues(0x01000000, false).TColorValue, 0x01000000);
    // Bit 24 is the only one set, so keeping the low 24 bits leaves 0.
    EXPECT_EQ(NotationRowValues(0x01000000, true).TColorValue, 0);
}

TEST(NotationRowsTest, SourceNamesAreExact) {
    EXPECT_EQ(NotationSourceFromName("TCOL"), TNotationSource::TCOL);
    // Case matters, and an unknown name gives None, a source that NotationRowColor refuses.
    EXPECT_EQ(NotationSourceFromName("tcol"), TNotationSource::None);
    EXPECT_EQ(NotationSourceFromName("RGBP"), TNotationSource::RGBP);
    EXPECT_EQ(NotationSourceName(TNotationSource::XYZ), "XYZ");
}

}  // namespace
