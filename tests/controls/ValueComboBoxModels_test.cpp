/*
 * Checks the functions that fill value combo boxes with code pages, line breaks and CSV
 * separators, and those that turn line break ids and alignments into text and back. A fill takes
 * switches for its optional entries and a caption function that may be null, and returns entries
 * in a fixed order. The code page and line break fills also report the index of the entry to
 * select. Several checks address entries by position, so a new entry in the middle of a list
 * shifts the expected indexes after it.
 */
#include "controls/ValueComboBoxModels.h"

#include <gtest/gtest.h>

namespace {

// Reduces a fill to its captions in list order, so that one comparison covers both content and
// order.
std::vector<std::string> Captions(const TValueComboFill& f) {
    std::vector<std::string> c;
    for (const auto& e : f.Entries) c.push_back(e.Caption);
    return c;
}

TEST(ValueComboBoxModels, CodePageFill) {
    const TValueComboFill plain = FillCodePageEntries(nullptr, false, false, 65001);
    EXPECT_EQ(Captions(plain),
              (std::vector<std::string>{"ASCII (7 BIT)", "LATIN-1 (ISO 8859-1)", "LATIN-2 (ISO 8859-2)",
                                        "WIN-1250 (Central European)", "WIN-1251 (Cyrillic)",
                                        "WIN-1252 (Western European)", "WIN-1253 (Greek)", "UTF-7", "UTF-8",
                                        "UTF-16 Little Endian", "UTF-16 Big Endian", "UTF-32 Little Endian",
                                        "UTF-32 Big Endian"}));
    // The index of "UTF-8" in the list above, whose id 65001 was asked for; Selected is a
    // position, not an id.
    EXPECT_EQ(plain.Selected, 8);
    // The optional entries come first and are never selected by the fill.
    const TValueComboFill full = FillCodePageEntries(nullptr, true, true, 2);
    EXPECT_EQ(full.Entries[0].Caption, "Auto Detect");
    EXPECT_EQ(full.Entries[1].Caption, "Keep");
    EXPECT_EQ(full.Entries[1].Id, 3);
    EXPECT_EQ(full.Selected, -1);
    // An installed caption function is used for every entry.
    const TValueComboFill own = FillCodePageEntries(
        [](int32_t id, bool) { return std::string("WINDOWS ") + std::to_string(id); }, false, true, 0);
    // The function's text is used here although the entry is optional. For id 0 "WINDOWS 0"
    // arrives as "WIN 0", so the fill shortens that word for the ordinary entries.
    EXPECT_EQ(own.Entries[0].Caption, "WINDOWS 3") << "optional entries keep their caption";
    EXPECT_EQ(own.Entries[1].Caption, "WIN 0");
    // Id 0 sits at index 1 because the one optional entry stands in front of it.
    EXPECT_EQ(own.Selected, 1);
}

TEST(ValueComboBoxModels, LineBreakFill) {
    // The extended list appends its ids after the short one. That is why 1310 is at index 4 in
    // both cases.
    const std::vector<std::pair<bool, std::vector<int32_t>>> cases = {
        {false, {1, 2, 3, 10, 1310, 13}},
        {true, {1, 2, 3, 10, 1310, 13, 21, 12, 85, 2028, 2029, 11}},
    };
    for (const auto& [extended, ids] : cases) {
        const TValueComboFill f = FillLineBreakEntries(nullptr, true, true, true, extended, 1310);
        std::vector<int32_t> got;
        for (const auto& e : f.Entries) got.push_back(e.Id);
        EXPECT_EQ(got, ids);
        EXPECT_EQ(f.Selected, 4);
    }
    // Without the three optional entries the list starts at id 10, and id 11 moves from index 11
    // to 8.
    const TValueComboFill f = FillLineBreakEntries(nullptr, false, false, false, true, 10);
    EXPECT_EQ(f.Entries[0].Caption, "LF - Unix, Linux, macOS, Mac OS X, AmigaOS, BSD (U+000A)");
    EXPECT_EQ(f.Entries[8].Caption, "VT - Vertical Tab (U+000B)");
}

TEST(ValueComboBoxModels, LineBreakTextForms) {
    struct Case {
        int32_t id;
        const char* iso;
        const char* text;
    };
    const Case cases[] = {
        {1, "auto", "AUTO"},       {2, "keep", "KEEP"},     {3, "system", "SYSTEM"},
        {4, "binary", "BINARY"},   {7, "nochar", "NO LINEBREAK"},
        {9, "tab", "TAB - Horizontal Tab (U+0009)"},
        {1310, "crlf", "CRLF - Windows, DOS, OS/2, CP/M, TOS (U+000D + U+000A)"},
        {2029, "ps", "PS - Unicode Paragraph Separator (U+2029)"},
        {500, "unknown", "UNKOWN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineBreakAsIsoText(c.id), c.iso);
        EXPECT_EQ(LineBreakAsLongText(c.id), c.text);
        // 500 is an id without a text form of its own, so it is left out of the way back.
        if (c.id != 500) {
            EXPECT_EQ(LineBreakFromText(c.iso), c.id) << c.iso;
        }
    }
    EXPECT_EQ(LineBreakFromText("CRLF"), 1310);
    // Text that is not recognised reads as 3, the id written as "system", and not as an error.
    EXPECT_EQ(LineBreakFromText("whatever"), 3);
}

TEST(ValueComboBoxModels, AlignmentTextIsExact) {
    TAlignment a = taLeftJustify;
    EXPECT_TRUE(TextToAlignment("center", a));
    EXPECT_EQ(a, taCenter);
    EXPECT_EQ(AlignmentToText(a), "center");
    // The comparison respects case, and a failed call leaves the output argument alone: it still
    // holds taCenter from the first call.
    EXPECT_FALSE(TextToAlignment("Center", a));
    EXPECT_FALSE(TextToAlignment("", a));
    EXPECT_EQ(a, taCenter);
}

std::vector<std::string> StrIds(const std::vector<TEditComboEntry>& es) {
    std::vector<std::string> s;
    for (const auto& e : es) s.push_back(e.StrId);
    return s;
}

TEST(ValueComboBoxModels, AdvancedLineBreakFill) {
    TAdvancedLineBreakSwitches all;
    all.AutoDetect = all.Keep = all.System = all.Tab = all.CustomStr = all.CustomStrs = all.CustomCP =
        all.CustomCPs = all.FixedLineLength = all.NoChar = true;
    const auto entries = FillAdvancedLineBreakEntries(all, nullptr);
    EXPECT_EQ(StrIds(entries),
              (std::vector<std::string>{"auto", "keep", "system", "lf", "crlf", "cr", "nl", "ff", "nel", "ls", "ps",
                                        "vt", "tab", "customstr-", "customcp-", "customstrs-", "customcps-",
                                        "fixedlength-", "nochar"}));
    // An entry that needs further input from the user is marked twice, by Custom and by a caption
    // ending in a colon; the two must agree. back() needs a caption that is not empty.
    for (const auto& e : entries) EXPECT_EQ(e.Custom, e.Caption.back() == ':') << e.Caption;
    EXPECT_EQ(entries[13].Caption, "Custom String:");
    // A caption function is preferred unless it gives nothing.
    const auto own = FillAdvancedLineBreakEntries(
        TAdvancedLineBreakSwitches{}, [](int32_t id, bool) { return id == 10 ? std::string("Line feed") : ""; });
    EXPECT_EQ(own[0].Caption, "Line feed");
    // The function returned an empty string for this id, so the built-in caption is used.
    EXPECT_EQ(own[1].Caption, FillAdvancedLineBreakEntries(TAdvancedLineBreakSwitches{}, nullptr)[1].Caption);
    // With all switches at their defaults the nine entries from "lf" to "vt" remain.
    EXPECT_EQ(own.size(), 9u);
}

TEST(ValueComboBoxModels, CSVParamFill) {
    const auto def = FillCSVParamEntries(TCSVParamSwitches{}, nullptr);
    std::vector<std::string> captions;
    for (const auto& e : def) captions.push_back(e.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Comma ,", "Semicolon ;", "Pipe |", "Hyphen -", "Space", "Tab"}));

    TCSVParamSwitches all;
    all.AutoDetect = all.Keep = all.FieldSeparatorSystem = all.Quotes = all.CustomStr = all.CustomStrs =
        all.CustomCP = all.CustomCPs = all.FixedLength = all.NoChar = true;
    const auto full = FillCSVParamEntries(all, nullptr);
    ASSERT_EQ(full.size(), 17u);
    std::vector<int32_t> ids;
    for (const auto& e : full) ids.push_back(e.IntId);
    // The ids are not ascending: 21 comes before 20 and 32 before 31. An index therefore has to be
    // counted in this list; index 9 is id 21 and index 11 is id 30.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 10, 11, 12, 13, 14, 15, 16, 21, 20, 30, 32, 31, 33, 40, 17}));
    EXPECT_EQ(full[9].Caption, "Double Quote \"");
    EXPECT_EQ(full[11].Caption, "Custom String:");
    EXPECT_TRUE(full[11].Custom);
    EXPECT_EQ(full.back().StrId, "nochar");

    const auto provided = FillCSVParamEntries(all, [](int32_t id) { return id == 13 ? std::string("Bar") : ""; });
    // The function supplies just the name and the fill appends the separator sign, so "Bar"
    // becomes "Bar |".
    EXPECT_EQ(provided[5].Caption, "Bar |");
    EXPECT_EQ(provided[3].Caption, "Comma ,");
}

}  // namespace
