#include "controls/DateTimeEditModel.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeEditModel, PatternsFromTheCLibrary) {
    const std::pair<const char*, const char*> cases[] = {
        {"%d.%m.%Y", "dd.mm.yyyy"}, {"%m/%d/%y", "mm/dd/yy"}, {"%H:%M:%S", "hh:nn:ss"},
        {"%r", "hh:nn:ss"},         {"%I:%M:%S %p", "hh:nn:ss"}, {"%p %I:%M", "hh:nn"},
        {"%D", "mm/dd/yy"},         {"%F", "yyyy-mm-dd"},        {"%-d/%-m/%Y", "dd/mm/yyyy"},
        {"%T", "hh:nn:ss"},
    };
    for (const auto& [c, pattern] : cases) EXPECT_EQ(PatternFromStrftime(c), pattern) << c;
}

TEST(DateTimeEditModel, DisplayFormatAndMask) {
    struct Case {
        const char* date;
        const char* time;
        const char* format;
        const char* mask;
    };
    const Case cases[] = {
        {"dd.mm.yyyy", "hh:nn:ss", "dd.mm.yyyy hh:nn:ss", "!99.99.9999 99:99:99;1;_"},
        {"d/m/yy", "h:n:s", "dd/mm/yyyy hh:nn:ss", "!99/99/9999 99:99:99;1;_"},
        {"M/D/Y", "H:N", "mm/dd/yyyy hh:nn", "!99/99/9999 99:99;1;_"},
        {"yyyy-MM-dd", "HH:nn:ss", "yyyy-mm-dd hh:nn:ss", "!9999-99-99 99:99:99;1;_"},
    };
    for (const Case& c : cases) {
        const std::string f = BuildDateTimeDisplayFormat(c.date, c.time);
        EXPECT_EQ(f, c.format) << c.date;
        EXPECT_EQ(BuildDateTimeEditMask(f), c.mask) << c.date;
    }
}

TEST(DateTimeEditModel, MaskEngineTyping) {
    const TEditMask mask("!99.99.9999 99:99:99;1;_");
    EXPECT_EQ(mask.EmptyText(), "__.__.____ __:__:__");
    EXPECT_EQ(mask.Conform("1.2.2024"), "12.20.24__ __:__:__");
    std::string t = mask.EmptyText();
    size_t pos = 0;
    for (char c : std::string("2902")) EXPECT_TRUE(mask.TypeChar(t, pos, static_cast<char32_t>(c)));
    EXPECT_EQ(t, "29.02.____ __:__:__");
    EXPECT_EQ(pos, 6u) << "the caret skips the literal";
    EXPECT_FALSE(mask.TypeChar(t, pos, U'x'));
    EXPECT_FALSE(mask.TypeChar(t, pos, U'.')) << "no literal at a slot";
    EXPECT_FALSE(mask.IsComplete(t));
    mask.Backspace(t, pos);
    EXPECT_EQ(t, "29.0_.____ __:__:__");
    EXPECT_EQ(pos, 4u);
    pos = 2;
    EXPECT_TRUE(mask.TypeChar(t, pos, U'.')) << "typing the literal steps over it";
    EXPECT_EQ(pos, 3u);
    t = "29.02.2024 15:30:0_";
    pos = 18;
    EXPECT_TRUE(mask.TypeChar(t, pos, U'0'));
    EXPECT_EQ(pos, 19u);
    EXPECT_TRUE(mask.IsComplete(t));
    EXPECT_FALSE(mask.TypeChar(t, pos, U'1')) << "no slot left";
    pos = 0;
    mask.Delete(t, pos);
    EXPECT_EQ(t, "_9.02.2024 15:30:00");
    mask.ClearRange(t, 3, 10);
    EXPECT_EQ(t, "_9.__.____ 15:30:00");
}

TEST(DateTimeEditModel, ParseStampAndRefusal) {
    const TDateTime start = StampToDateTime("20240101120000", 0);
    TDateTimeEditModel m("dd.mm.yyyy", "hh:nn:ss", start);
    EXPECT_EQ(m.Text(), "01.01.2024 12:00:00");
    EXPECT_TRUE(m.SetStamp("20240229153000"));
    EXPECT_EQ(m.Text(), "29.02.2024 15:30:00");
    EXPECT_FALSE(m.SetStamp("2024")) << "month 0 is no date";
    EXPECT_EQ(m.Stamp(), "20240229153000");
    EXPECT_FALSE(m.SetDateTime(m.DateTime()));

    const std::pair<const char*, const char*> cases[] = {
        {"31.02.2024 10:00:00", "20240229153000"},  // no such day
        {"1_.03.2024 10:00:00", "20240229153000"},  // a blank slot
        {"10.03.2024 25:00:00", "20240229153000"},  // no such hour
        {"10.03.2024 10:00:00", "20240310100000"},
    };
    for (const auto& [text, stamp] : cases) {
        EXPECT_EQ(m.IsValidText(text), std::string(stamp) != "20240229153000") << text;
        m.ParseText(text);
        EXPECT_EQ(m.Stamp(), stamp) << text;
    }
    EXPECT_FALSE(m.ParseText("10.03.2024 10:00:00")) << "unchanged";
}

TEST(DateTimeEditModel, SystemPatternsAreUsable) {
    std::string date, time;
    SystemDateTimePatterns(date, time);
    const std::string f = BuildDateTimeDisplayFormat(date, time);
    for (const char* field : {"dd", "mm", "yyyy", "hh", "nn"}) EXPECT_NE(f.find(field), std::string::npos) << f;
    EXPECT_EQ(f.find('%'), std::string::npos);
}

}  // namespace
