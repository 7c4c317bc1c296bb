#include "app/NumberEditModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberEditModelTest, ShowsValuesClampedWithItsDecimals) {
    const struct {
        double Min, Max;
        bool Whole;
        int32_t Digits;
        double Value;
        const char* Shown;
    } cases[] = {
        {0, 100, false, 2, 50.2, "50.20"},
        {0, 100, false, 4, 100, "100.0000"},
        {0, 100, false, 0, 48.5, "48"},     // halves to the even neighbour
        {0, 100, false, 2, 120, "100.00"},  // clamped
        {0, 100, false, 2, -3, "0.00"},
        {0, 95.047, false, 2, 95.05, "95.05"},  // 95.047 shown with two decimals
        {0, 100, false, 30, 1, "1.000000000"},  // at most nine decimals
        {0, 255, true, 5, 128, "128"},           // whole fields ignore decimals
        {0, 2147483647, true, 2, 3e9, "2147483647"},
        {0, 100, false, 2, std::numeric_limits<double>::quiet_NaN(), "0.00"},
    };
    for (const auto& c : cases) {
        TNumberEditModel m(c.Min, c.Max, c.Whole);
        m.SetDigits(c.Digits);
        EXPECT_EQ(m.Format(c.Value), c.Shown) << c.Value << " with " << c.Digits;
    }
}

// A field holds the exact value it was given and only formats it: after
// the decimals change, the same exact value shows with more (or fewer)
// digits, not the old rounded text padded with zeros. Typed text is a value
// of its own.
TEST(NumberEditModelTest, HoldsTheExactValueUntilSomethingElseIsTyped) {
    const double rgbp = 64 / 255.0 * 100;  // 25.098039...
    const struct {
        double Max;
        bool Whole;
        int32_t Before, After;
        double Exact;
        const char* Typed;  // nullptr: the field shows what it was given
        double Want;
        const char* ShownAfter;
    } cases[] = {
        {100, false, 2, 3, rgbp, nullptr, rgbp, "25.098"},
        {100, false, 2, 9, rgbp, nullptr, rgbp, "25.098039216"},
        {100, false, 3, 0, 0.3134, nullptr, 0.3134, "0"},
        {100, false, 0, 3, 0.3134, nullptr, 0.3134, "0.313"},
        {100, false, 2, 3, rgbp, "25.1", 25.1, "25.100"},     // typed: taken as typed
        {100, false, 2, 3, rgbp, "25,12", 25.12, "25.120"},   // "," as well
        {100, false, 2, 3, rgbp, "120", 100, "100.000"},      // typed beyond the limit: clamped
        {100, false, 2, 3, rgbp, "abc", rgbp, "25.098"},      // unreadable: the value given stays
        {95.047, false, 2, 4, 95.05, nullptr, 95.047, "95.0470"},  // given beyond the limit
        {255, true, 2, 3, 128, nullptr, 128, "128"},
        {255, true, 2, 3, 128, "300", 255, "255"},
    };
    for (const auto& c : cases) {
        TNumberEditModel m(0, c.Max, c.Whole);
        m.SetDigits(c.Before);
        const std::string text = c.Typed ? c.Typed : m.Format(c.Exact);
        const double v = m.ValueOf(text, c.Exact);
        EXPECT_DOUBLE_EQ(v, c.Want) << text;
        m.SetDigits(c.After);
        EXPECT_EQ(m.Format(v), c.ShownAfter) << text;
    }
}

// The field must have room for the widest value it can show.
TEST(NumberEditModelTest, WidestTextIsTheLongestValue) {
    const struct {
        double Max;
        bool Whole;
        int32_t Digits;
        const char* Widest;
    } cases[] = {{100, false, 4, "100.0000"}, {360, false, 0, "360"}, {108.883, false, 2, "108.88"},
                 {255, true, 4, "255"},       {2147483647, true, 0, "2147483647"}};
    for (const auto& c : cases) {
        TNumberEditModel m(0, c.Max, c.Whole);
        m.SetDigits(c.Digits);
        EXPECT_EQ(m.WidestText(), c.Widest);
    }
}

TEST(NumberEditModelTest, ReadsCommaAndDotButWholeFieldsOnlyWholeNumbers) {
    const struct {
        bool Whole;
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {
        {false, "50,5", true, 50.5}, {false, "50.5", true, 50.5}, {false, " 7 ", true, 7},
        {false, "5,0,5", false, 0},  {false, "", false, 0},       {false, "abc", false, 0},
        {true, "128", true, 128},    {true, "12,5", false, 0},    {true, "", false, 0},
        // Beyond 32 bits: a number all the same, clamped by the field.
        {true, "99999999999", true, 1000}, {true, "-99999999999", true, 0}, {true, "9999x9999999", false, 0},
    };
    for (const auto& c : cases) {
        TNumberEditModel m(0, 1000, c.Whole);
        double v = -1;
        EXPECT_EQ(m.Read(c.Text, v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(m.Clamp(v), c.Value) << c.Text;
        }
    }
}

// What a typed text reads as, claim by claim as the header gives it.
TEST(NumberEditModelTest, TypedTextReadsAsTheHeaderSays) {
    const struct {
        bool Whole;
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {
        {true, "+5", true, 5},          {true, "-5", true, -5},         {true, " 0042\t", true, 42},
        {true, "0x10", true, 16},       {true, "$10", true, 16},        {true, "0XFFFFFFFF", true, -1},
        {true, "1e3", false, 0},        {true, "2.5", false, 0},        {true, "99999999999", true, 2000},
        {false, "+2.5", true, 2.5},     {false, "-2,5", true, -2.5},    {false, " 0042,50 ", true, 42.5},
        {false, "1e3", true, 1000},     {false, "1,000", true, 1},      {false, "0x10", false, 0},
        {false, "inf", false, 0},       {false, "nan", false, 0},       {false, "1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        TNumberEditModel m(-10, 2000, c.Whole);
        double v = 0;
        EXPECT_EQ(m.Read(c.Text, v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(m.Clamp(v), c.Value) << c.Text;
        }
    }
}

TEST(NumberEditModelTest, StepsByTheIncrementWithinTheLimits) {
    const struct {
        const char* Name;
        bool Whole;
        double Increment;
        const char* Text;
        double Fallback;
        int Steps;
        double Want;
    } cases[] = {
        {"up from the typed text", false, 0.25, "50,5", 0, 1, 50.75},
        {"down", false, 1, "10", 0, -3, 7},
        {"no drift at the shown decimals", false, 0.1, "0.2", 0, 1, 0.3},
        {"stops at the top", false, 10, "95", 0, 1, 100},
        {"stops at the bottom", false, 1, "0.5", 0, -1, 0},
        {"invalid text steps from the last value", false, 1, "x", 40, 1, 41},
        {"whole fields round the increment", true, 0.25, "10", 0, 1, 11},
        {"whole fields round a larger one", true, 2.5, "10", 0, 1, 12},  // 2.5 -> 2, halves to even
        {"an extreme increment crosses the range once", false, 1e300, "50", 0, 1, 100},
    };
    for (const auto& c : cases) {
        TNumberEditModel m(0, 100, c.Whole);
        m.SetDigits(2);
        m.SetIncrement(c.Increment);
        EXPECT_NEAR(m.Stepped(c.Text, c.Fallback, c.Steps), c.Want, 1e-9) << c.Name;
    }
    // Steps that are no steps are refused.
    TNumberEditModel m(0, 100, false);
    m.SetIncrement(0.5);
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        m.SetIncrement(bad);
        EXPECT_DOUBLE_EQ(m.Increment(), 0.5) << bad;
    }
}

}  // namespace
