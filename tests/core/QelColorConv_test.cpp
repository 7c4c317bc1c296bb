#include "core/QelColorConv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

std::string Hex(TColor c) {
    char b[16];
    std::snprintf(b, sizeof b, "$%06X", static_cast<unsigned>(c));
    return b;
}

// Every colour must come back unchanged through each notation.
TEST(QelColorConv, EveryColourRoundTripsThroughEveryNotation) {
    int bad = 0;
    for (TColor c = 0; c < 0x1000000 && bad < 5; ++c) {
        const TRGBBytes rgb = ColorToRGB(c);
        const TCMYValues cmy = ColorToCMY(rgb);
        const TRGBBytes viaHSV = HSVToColor(ColorToHSV(rgb));
        const TRGBBytes viaCMY = CMYToColor(cmy);
        const TRGBBytes viaCMYK = CMYToColor(CMYKToCMY(CMYToCMYK(cmy)));
        const TRGBBytes viaXYZ = XYZToColor(ColorToXYZ(rgb));
        const bool ok = RGBToColor(rgb) == c && viaHSV == rgb && viaCMY == rgb && viaCMYK == rgb &&
                        viaXYZ == rgb && HexToColor(ColorToHexStr(c)) == c;
        if (!ok) {
            ++bad;
            ADD_FAILURE() << "colour " << Hex(c) << ": hsv " << Hex(RGBToColor(viaHSV)) << " cmy "
                          << Hex(RGBToColor(viaCMY)) << " cmyk " << Hex(RGBToColor(viaCMYK)) << " xyz "
                          << Hex(RGBToColor(viaXYZ));
        }
    }
}

struct TextCase {
    TColor color;
    int decimals;
    std::string (*fn)(TColor, int);
    const char* expected;
};

TEST(QelColorConv, NotationTexts) {
    const TextCase cases[] = {
        {0x0080FF, 2, ColorToRGBPercentStr, "100.00%  50.20%   0.00%"},
        {0x0080FF, 0, ColorToRGBPercentStr, "100%  50%   0%"},
        {0x0080FF, 2, ColorToHSVStr, " 30.12 100.00 100.00"},
        {0x0080FF, 2, ColorToCMYStr, "  0.00  49.80 100.00"},
        {0x0080FF, 2, ColorToCMYKStr, "  0.00  49.80 100.00   0.00"},
        {0x0080FF, 2, ColorToXYZStr, " 48.96  36.70   4.50"},
        {0xFFFFFF, 2, ColorToXYZStr, " 95.05 100.00 108.90"},
        {0xFFFFFF, 2, ColorToHSVStr, "  0.00   0.00 100.00"},
        {0xFFFFFF, 2, ColorToCMYKStr, "  0.00   0.00   0.00   0.00"},
        {0x000000, 2, ColorToHSVStr, "  0.00   0.00   0.00"},
        {0x000000, 2, ColorToCMYStr, "100.00 100.00 100.00"},
        {0x000000, 2, ColorToCMYKStr, "  0.00   0.00   0.00 100.00"},
        {0x000000, 2, ColorToXYZStr, "  0.00   0.00   0.00"},
        {0x0000FF, 2, ColorToXYZStr, " 41.24  21.26   1.93"},
        {0x0000FF, 2, ColorToHSVStr, "  0.00 100.00 100.00"},
        {0x336699, 2, ColorToRGBPercentStr, " 60.00%  40.00%  20.00%"},
        {0x336699, 2, ColorToHSVStr, " 30.00  66.67  60.00"},
        {0x336699, 2, ColorToCMYKStr, "  0.00  33.33  66.67  40.00"},
        {0x336699, 0, ColorToHSVStr, " 30  67  60"},
        {0x336699, 4, ColorToCMYStr, " 40.0000  60.0000  80.0000"},
        // the top byte is ignored
        {0x7F336699, 2, ColorToHSVStr, " 30.00  66.67  60.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.color, c.decimals), c.expected) << Hex(c.color) << " D=" << c.decimals;
}

TEST(QelColorConv, ByteTexts) {
    EXPECT_EQ(ColorToHexStr(0x0080FF), "FF8000");
    EXPECT_EQ(ColorToHexStr(0x336699), "996633");
    EXPECT_EQ(ColorToHexStr(static_cast<TColor>(0xFF0A0B0C)), "0C0B0A");
    EXPECT_EQ(ColorToRGBStr(0x0080FF), "255 128 000");
    EXPECT_EQ(ColorToRGBStr(0x336699), "153 102 051");
}

TEST(QelColorConv, NumbersIgnoreTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    const char* set = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if ((set = std::setlocale(LC_NUMERIC, name))) break;
    // scripts/deps.sh generates de_DE.UTF-8; without it the test would prove nothing.
    ASSERT_NE(set, nullptr) << "no locale with a decimal comma: run scripts/deps.sh";
    const std::string text = ColorToXYZStr(0x0080FF, 2);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, " 48.96  36.70   4.50");
}

TEST(QelColorConv, HexCodes) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"#ff00aa", true},  {"FF#00#AA", true}, {"FF00aa", true},   {"##FF00AA#", true},
        {"#FFF", false},    {"FF00AG", false},  {" FF0000", false}, {"", false},
        {"FF00AA0", false}, {"+F00AA", false},  {"FF 0AA", false},  {"\xC3\xA4" "FFFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHexColorCode(c.text), c.valid) << '"' << c.text << '"';

    EXPECT_EQ(HexToColorDef("#0080FF", 7), 0xFF8000);
    EXPECT_EQ(HexToColorDef("12345G", 7), 7);
    EXPECT_EQ(HexToColorDef("", -1), -1);  // the default comes back unmasked
    EXPECT_EQ(HexToColorDef("#fFfFfF", 0), 0xFFFFFF);
}

TEST(QelColorConv, HexToColorReadsPairsAndRaisesOnBadText) {
    EXPECT_EQ(HexToColor("#0080FF"), 0xFF8000);
    EXPECT_EQ(HexToColor("aabbccdd"), 0xCCBBAA);  // characters after the sixth ignored
    EXPECT_EQ(HexToColor("AABBC"), 0x0CBBAA);     // a short last pair reads as it is
    for (const char* bad : {"", "AABB", "#AABB#", "12345G", "G12345", "AA BBCC"})
        EXPECT_THROW(HexToColor(bad), EColorConvertError) << '"' << bad << '"';
}

TEST(QelColorConv, ConversionValues) {
    const TCMYKValues black = CMYToCMYK(ColorToCMY({0, 0, 0}));
    EXPECT_EQ(black.C, 0);
    EXPECT_EQ(black.M, 0);
    EXPECT_EQ(black.Y, 0);
    EXPECT_EQ(black.K, 1);
    const THSVValues grey = ColorToHSV({90, 90, 90});
    EXPECT_EQ(grey.H, 0);
    EXPECT_EQ(grey.S, 0);

    struct Case {
        TRGBBytes got, expected;
    };
    const Case cases[] = {
        {HSVToColor({0.3, 0, 0.5}), {128, 128, 128}},  // 127.5 rounds to even
        {HSVToColor({0.7, 0, 0.3}), {76, 76, 76}},     // 76.5 rounds to even
        {HSVToColor({1, 1, 1}), HSVToColor({0, 1, 1})},
        {HSVToColor({1, 1, 1}), {255, 0, 0}},
        {XYZToColor({95.047, 100, 108.883}), {255, 255, 255}},
        {XYZToColor({95.047, 0, 0}), {255, 0, 65}},
        {XYZToColor({0, 100, 0}), {0, 255, 0}},
        {CMYToColor(CMYKToCMY({0, 0.5, 1, 0})), {255, 128, 0}},
        {CMYToColor(CMYKToCMY({1, 1, 1, 1})), {0, 0, 0}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RGBToColor(cases[i].got), RGBToColor(cases[i].expected)) << "case " << i;
}

TEST(QelColorConv, ContrastAndOffsetColours) {
    struct Case {
        TColor in, contrast;
    };
    const Case contrast[] = {
        {RGBToColor({0, 204, 4}), 0xFFFFFF},  // L exactly 128
        {RGBToColor({0, 204, 6}), 0},
        {0xFFFFFF, 0},
        {0x00FFFF, 0},
        {0xFF0000, 0xFFFFFF},
        {static_cast<TColor>(0xFF000000), 0xFFFFFF},
    };
    for (const auto& c : contrast) EXPECT_EQ(ContrastColor(c.in), c.contrast) << Hex(c.in);

    EXPECT_EQ(OffsetColor(RGBToColor({50, 51, 0})), RGBToColor({100, 1, 50}));
    EXPECT_EQ(OffsetColor(RGBToColor({255, 0, 51})), RGBToColor({205, 50, 1}));
    EXPECT_EQ(OffsetColor(static_cast<TColor>(0xFF000000)), RGBToColor({50, 50, 50}));
}

}  // namespace
