#include "controls/NumberComboBoxModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NumberComboBoxModel, DefaultsAndValueRules) {
    TNumberComboBoxModel m;
    EXPECT_EQ(m.Lines.size(), 11u);
    EXPECT_EQ(m.Lines.front(), "0");
    EXPECT_EQ(m.Lines.back(), "10");
    EXPECT_EQ(m.Value(), 0);

    EXPECT_TRUE(m.SetValueMax(20));
    EXPECT_TRUE(m.SetValueMin(5));
    EXPECT_TRUE(m.SetValueInterval(5));
    EXPECT_EQ(m.Lines, (std::vector<std::string>{"5", "10", "15", "20"}));
    EXPECT_EQ(m.ItemIndex, -1) << "a fill selects nothing";
    EXPECT_FALSE(m.SetValue(12)) << "not a line";
    EXPECT_FALSE(m.SetValue(25)) << "out of range";
    EXPECT_TRUE(m.SetValue(15));
    EXPECT_EQ(m.ItemIndex, 2);
    EXPECT_FALSE(m.SetValueAsString("seven"));
    EXPECT_TRUE(m.SetValueAsString("10"));
    EXPECT_EQ(m.ValueAsString(), "10");
    // Given to a box that takes typing: any number of the range.
    EXPECT_TRUE(m.SetTypedValue(12));
    EXPECT_EQ(m.Value(), 12);
    EXPECT_EQ(m.ItemIndex, -1);
    EXPECT_FALSE(m.SetTypedValue(25)) << "out of range";
    EXPECT_FALSE(m.SetTypedValue(4)) << "out of range";
    EXPECT_TRUE(m.SetTypedValue(20));
    EXPECT_EQ(m.ItemIndex, 3);
}

TEST(NumberComboBoxModel, BoundsAndStepsThatCannotWork) {
    TNumberComboBoxModel m;
    EXPECT_FALSE(m.SetValueMin(11)) << "above the maximum";
    EXPECT_FALSE(m.SetValueMax(-1)) << "below the minimum";
    EXPECT_FALSE(m.SetValueInterval(0));
    EXPECT_FALSE(m.SetValueInterval(-3));
    EXPECT_EQ(m.ValueInterval(), 1);
    // Near the top of the range the fill still ends.
    EXPECT_TRUE(m.SetValueInterval(1 << 30));
    EXPECT_TRUE(m.SetValueMax(INT32_MAX));
    EXPECT_EQ(m.Lines, (std::vector<std::string>{"0", "1073741824"}));
}

TEST(NumberComboBoxModel, RangeSetAtOnceFillsOnceAndKeepsTheValueSelected) {
    struct Case {
        int32_t min, max, step;
        bool taken;
        size_t lines;
        int32_t index;  // of the value 0 after the fill
    };
    const Case cases[] = {
        {0, 100000, 1000, true, 101, 0},          // the page that froze the window
        {-50, 50, 25, true, 5, 2},
        {5, 20, 5, true, 4, -1},                  // 0 is no step of it
        {0, 999, 1, true, 1000, 0},               // the longest list
        {0, 1000, 1, true, 0, -1},                // one more: no list
        {INT32_MIN, INT32_MAX, 1, true, 0, -1},
        {0, INT32_MAX, 1 << 30, true, 2, 0},
        {10, 5, 1, false, 11, 0},                 // refused: the default list stays
        {0, 100, 0, false, 11, 0},
    };
    for (const Case& c : cases) {
        TNumberComboBoxModel m;
        EXPECT_EQ(m.SetRange(c.min, c.max, c.step), c.taken) << c.min << ".." << c.max;
        EXPECT_EQ(m.Lines.size(), c.lines) << c.min << ".." << c.max;
        EXPECT_EQ(m.TooManyLines(), c.taken && c.lines == 0) << c.min << ".." << c.max;
        EXPECT_EQ(m.ItemIndex, c.index) << c.min << ".." << c.max;
    }

    TNumberComboBoxModel m;
    ASSERT_TRUE(m.SetValue(4));
    EXPECT_FALSE(m.SetRange(0, 10, 1)) << "unchanged";
    ASSERT_TRUE(m.SetRange(0, 1000, 2));
    EXPECT_EQ(m.ItemIndex, 2) << "a refill selects the value's line";
    EXPECT_EQ(m.Lines[2], "4");
    // A range too long to list still takes its steps as values.
    ASSERT_TRUE(m.SetRange(0, 50000000, 5));
    EXPECT_TRUE(m.SetValue(49999995));
    EXPECT_EQ(m.ItemIndex, -1);
    EXPECT_FALSE(m.SetValue(7)) << "not a step";
    EXPECT_FALSE(m.SetValue(50000005)) << "out of range";
    EXPECT_EQ(m.Value(), 49999995);
}

// A typed number is never changed silently: beyond the range (or beyond 32
// bits) it becomes the limit, which the box then shows; a text that is no
// number leaves the value, and the box shows the value again.
TEST(NumberComboBoxModel, TypedTextIsClampedToTheRangeOrRefused) {
    struct Case {
        int32_t min, max, step;
        const char* text;
        int32_t value;  // from 7
    };
    const Case cases[] = {
        {0, 10, 1, "3", 3},
        {0, 10, 1, "123", 10},  // above
        {0, 10, 1, "-4", 0},    // below
        {0, 10, 1, "12a", 7},   // no number
        {0, 10, 1, "", 7},
        {0, 10, 1, " 5 ", 7},
        {0, 10, 1, "99999999999", 10},  // beyond 32 bits
        {0, 2000000000, 1, "1234567", 1234567},
        {0, 2000000000, 1, "2000000000", 2000000000},
        {0, 2000000000, 1, "2000000001", 2000000000},
        {0, 2000000000, 1, "2147483647", 2000000000},
        {0, 2000000000, 1, "2500000000", 2000000000},  // the digit that made 250000000 before
        {0, 2000000000, 1, "99999999999999999999999", 2000000000},
        {0, 2000000000, 1, "-1", 0},
        {0, 2000000000, 1, "-99999999999", 0},
        {0, 2000000000, 1, "25e8", 7},
        {0, 2000000000, 1, "2.5", 7},
        {0, 2000000000, 1, "-", 7},
        {0, 100000, 1000, "1500", 1500},  // between steps: taken as typed
        {0, 100000, 1000, "150000", 100000},
        {-50, 50, 25, "-51", -50},
        {-50, 50, 25, "+40", 40},
        {INT32_MIN, INT32_MAX, 1, "-2147483648", INT32_MIN},
        {INT32_MIN, INT32_MAX, 1, "-2147483649", INT32_MIN},
        {INT32_MIN, INT32_MAX, 1, "2147483648", INT32_MAX},
    };
    for (const Case& c : cases) {
        TNumberComboBoxModel m;
        ASSERT_TRUE(m.SetRange(c.min, c.max, c.step) || (c.min == 0 && c.max == 10 && c.step == 1));
        m.Change("7");
        ASSERT_EQ(m.Value(), 7);
        m.Change(c.text);
        EXPECT_EQ(m.Value(), c.value) << c.min << ".." << c.max << ": " << c.text;
        // What the box shows once left, and what a page stores and saves.
        EXPECT_EQ(m.ValueAsString(), std::to_string(c.value)) << c.text;
    }
}

// What a typed text reads as, claim by claim as the header gives it.
TEST(NumberComboBoxModel, TypedTextReadsAsTheHeaderSays) {
    const struct {
        const char* text;
        bool number;
        int32_t value;
    } cases[] = {
        {"+5", true, 5},          {"-5", true, -5},           {"0042", true, 42},
        {" 42", true, 42},        {"\t42", true, 42},         {"42 ", false, 0},
        {"0x10", true, 16},       {"0X1f", true, 31},         {"$10", true, 16},
        {"-0x10", true, -16},     {"0xFFFFFFFF", true, -1},   {"0x1FFFFFFFF", false, 0},
        {"0x", false, 0},         {"1e3", false, 0},          {"2.5", false, 0},
        {"1,000", false, 0},      {"", false, 0},             {"+", false, 0},
        {"99999999999", true, 100000}, {"-99999999999", true, -100},
    };
    for (const auto& c : cases) {
        TNumberComboBoxModel m;
        ASSERT_TRUE(m.SetRange(-100, 100000, 1));
        int32_t v = 7;
        EXPECT_EQ(m.TypedValue(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberComboBoxModel, VerticalAlignmentWords) {
    EXPECT_EQ(StrToAlignmentVertical("top", tavBottom), tavTop);
    EXPECT_EQ(StrToAlignmentVertical("center", tavTop), tavCenter);
    EXPECT_EQ(StrToAlignmentVertical("bottom", tavTop), tavBottom);
    EXPECT_EQ(StrToAlignmentVertical("Top", tavBottom), tavBottom);
    EXPECT_EQ(IntToAlignmentVertical(1), tavCenter);
    EXPECT_EQ(IntToAlignmentVertical(2), tavBottom);
    EXPECT_EQ(IntToAlignmentVertical(7), tavTop);
    for (TAlignmentVertical a : {tavTop, tavCenter, tavBottom}) {
        EXPECT_EQ(AlignmentVerticalOfLine(AlignmentVerticalLine(a)), a);
        EXPECT_EQ(StrToAlignmentVertical(AlignmentVerticalToText(a), tavTop), a);
    }
    EXPECT_EQ(AlignmentVerticalLine(tavBottom), 1);
    EXPECT_EQ(AlignmentVerticalLine(tavCenter), 2);
}

}  // namespace
