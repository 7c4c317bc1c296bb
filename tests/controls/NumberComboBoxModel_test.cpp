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

TEST(NumberComboBoxModel, TypedTextSetsWholeNumbersOnly) {
    const std::pair<const char*, int32_t> cases[] = {
        {"123", 123}, {"-4", -4}, {"12a", 7}, {"", 7}, {" 5 ", 7}, {"99999999999", 7},
    };
    for (const auto& [text, value] : cases) {
        TNumberComboBoxModel m;
        m.SetValue(7);
        m.Change(text);
        EXPECT_EQ(m.Value(), value) << text;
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
