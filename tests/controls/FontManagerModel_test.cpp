/*
 * Checks how the font manager builds its full list and derives the visible one from it by name,
 * file type, class, width and source. Installed names go in first, the filters then choose among
 * them, and the tests read the result back as one joined string. Classification is passed in as a
 * function, so the tests decide what each font is and can also record when it is asked for.
 * Between BeginUpdate and EndUpdate the visible list stays as it was.
 */
#include "controls/FontManagerModel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Fixed classes so that the switches can be checked without drawing.
const std::map<std::string, TFontClassification> kClasses = {
    {"Liberation Mono", {true, 1, 1}}, {"Liberation Serif", {false, 0, 1}}, {"DejaVu Sans", {false, 1, 2}},
    {"DejaVu Sans Mono", {true, 1, 2}}, {"Noto Serif", {false, 0, 0}},     {"Symbol-Pi", {false, 2, 0}},
    {"Free Mono", {true, 0, 0}},
};

TStrArray Installed() {
    // The order is mixed on purpose of the sorting check. "@Noto Serif" has a twin without the @
    // and is dropped, while "@Vertical" has none and stays, so nine names give eight fonts.
    return {"Symbol-Pi", "free mono", "Liberation Serif", "DejaVu Sans Mono", "Noto Serif",
            "Liberation Mono", "DejaVu Sans", "@Noto Serif", "@Vertical"};
}

struct FontManagerList : testing::Test {
    TFontManager fm{[](const std::string& n) {
        const auto it = kClasses.find(n);
        // The lookup is case-sensitive, so "free mono" misses the entry "Free Mono" and, like
        // "@Vertical", counts as other, thick and variable. The expected lists below rely on this.
        return it == kClasses.end() ? TFontClassification{false, 2, 2} : it->second;
    }};
    void SetUp() override { fm.AddSystemFontsFrom(Installed()); }
    std::string Visible() {
        std::string s;
        // Names are joined with a bar, so one comparison covers the content and the order of the
        // visible list.
        for (int32_t i = 0; i < fm.FontCountVisible(); ++i) s += (s.empty() ? "" : "|") + fm.GetVisibleFont(i).Name;
        return s;
    }
};

TEST_F(FontManagerList, ListIsSortedByUpperNameAndSkipsTwinnedAtNames) {
    EXPECT_EQ(Visible(),
              "@Vertical|DejaVu Sans|DejaVu Sans Mono|free mono|Liberation Mono|Liberation Serif|Noto Serif|"
              "Symbol-Pi");
    EXPECT_EQ(fm.FontCountAll(), 8);
    EXPECT_EQ(fm.StyleCount(), 1);
    EXPECT_EQ(fm.StyleFontCountVisible(), 8);
    const TFMFontRec r = fm.GetVisibleFont(2);
    EXPECT_EQ(r.NameUpper, "DEJAVU SANS MONO");
    EXPECT_EQ(r.FileName, "System");
    EXPECT_EQ(r.FileType, "?");
    EXPECT_TRUE(r.FixedWidth);
    EXPECT_EQ(r.FontWidth, 2);
    EXPECT_EQ(fm.GetVisibleFont(99).Name, "");  // outside the list: an empty record
}

TEST_F(FontManagerList, NameFilterTable) {
    // Terms are separated by ; or , and a name is shown if it contains one of the plain terms and
    // none of those with a leading minus. With only minus terms, all other names are shown. For
    // example, "mono;-liberation" finds three mono fonts and then drops Liberation Mono.
    const struct {
        const char* Filter;
        const char* Shown;
    } cases[] = {
        {"mono", "DejaVu Sans Mono|free mono|Liberation Mono"},
        {"-mono", "@Vertical|DejaVu Sans|Liberation Serif|Noto Serif|Symbol-Pi"},
        {"mono;serif", "DejaVu Sans Mono|free mono|Liberation Mono|Liberation Serif|Noto Serif"},
        {"mono;-liberation", "DejaVu Sans Mono|free mono"},
        {"-mono;-sans", "@Vertical|Liberation Serif|Noto Serif|Symbol-Pi"},
        {" mono", "DejaVu Sans Mono|free mono|Liberation Mono"},  // the blank is part of the term
        {" serif , , -noto", "Liberation Serif"},                 // pieces trimmed, empties dropped
        {" free", ""},                                            // no name has a blank before "free"
        {"-", "Symbol-Pi"},                                       // a lone "-" is searched for
        {",", "@Vertical|DejaVu Sans|DejaVu Sans Mono|free mono|Liberation Mono|Liberation Serif|Noto Serif|"
              "Symbol-Pi"},
        {"", "@Vertical|DejaVu Sans|DejaVu Sans Mono|free mono|Liberation Mono|Liberation Serif|Noto Serif|"
             "Symbol-Pi"},
    };
    for (const auto& c : cases) {
        fm.SetFilter("liberation");  // an earlier filter must not leak into the next
        fm.SetFilter(c.Filter);
        EXPECT_EQ(Visible(), c.Shown) << "filter '" << c.Filter << "'";
    }
    fm.SetFilter("Sans");
    // The filter is kept in upper case, matching the upper-case names that the records carry.
    EXPECT_EQ(fm.Filter(), "SANS");
}

TEST_F(FontManagerList, ClassAndWidthSwitches) {
    // serif, sans, other, thin, average, thick, fixed, variable
    const struct {
        bool S[8];
        const char* Shown;
    } cases[] = {
        {{false, false, true, true, true, true, true, true}, "@Vertical|free mono|Symbol-Pi"},
        {{true, true, true, true, true, true, true, false}, "DejaVu Sans Mono|Liberation Mono"},
        {{true, true, true, false, false, true, true, true}, "@Vertical|DejaVu Sans|DejaVu Sans Mono|free mono"},
        {{true, false, false, true, true, true, false, true}, "Liberation Serif|Noto Serif"},
        {{true, true, true, true, true, true, false, false}, ""},
    };
    for (const auto& c : cases) {
        fm.SetClassAndWidthFilter(c.S[0], c.S[1], c.S[2], c.S[3], c.S[4], c.S[5], c.S[6], c.S[7]);
        EXPECT_EQ(Visible(), c.Shown);
    }
    // Off and on again restores the list; name filter and switches combine.
    fm.SetClassAndWidthFilter(true, true, true, true, true, true, true, true);
    const std::string all = Visible();
    // Switching serif fonts off and on must give the same list in the same order, so a switch may
    // hide records but not lose them.
    fm.SetShowFontClassSerifFonts(false);
    EXPECT_EQ(Visible().find("Serif"), std::string::npos);
    fm.SetShowFontClassSerifFonts(true);
    EXPECT_EQ(Visible(), all);
    fm.SetFilter("liberation");
    fm.SetShowWidthFixedFonts(false);
    // Both Liberation fonts pass the name filter, but Liberation Mono is fixed and so hidden by
    // the switch.
    EXPECT_EQ(Visible(), "Liberation Serif");
}

TEST_F(FontManagerList, TypeFilterUpdateLockAndSourceVisibility) {
    // The first two switches stand for OTF and TTF. Installed fonts have the type "?", which no
    // switch selects, so choosing any type here hides them.
    fm.SetFileTypeFilter(true, true, false, false, false, false);
    EXPECT_EQ(fm.FileTypeFilter(), "OTF;TTF;");
    EXPECT_EQ(fm.FontCountVisible(), 0);  // installed fonts are "?"
    // No type chosen means no type filter, not an empty list.
    fm.SetFileTypeFilter(false, false, false, false, false, false);
    EXPECT_EQ(fm.FileTypeFilter(), "");
    EXPECT_EQ(fm.FontCountVisible(), 8);

    fm.BeginUpdate();
    fm.SetFilter("mono");
    EXPECT_EQ(fm.FontCountVisible(), 8);  // held back until the update ends
    fm.EndUpdate();
    EXPECT_EQ(fm.FontCountVisible(), 3);

    fm.SetVisibleSystemFonts(false);
    EXPECT_EQ(fm.FontCountVisible(), 0);
    // The name filter is still "mono", so showing system fonts again brings back three fonts and
    // not eight.
    fm.SetVisibleSystemFonts(true);
    EXPECT_EQ(fm.FontCountVisible(), 3);
}

TEST_F(FontManagerList, FileFontsAreFoundAndRemoved) {
    // File fonts are appended after the eight installed ones, so this one gets index 8 and the
    // next 9. The type is the file's extension.
    const int32_t a = fm.AddFont("Old Type", 1, "/fonts/old.PFM");
    fm.AddFont("Open", 2, "/fonts/open.otf");
    EXPECT_EQ(fm.Font(a).FileType, "PFM");
    EXPECT_EQ(fm.IndexOfFileFont("/fonts/old.PFM"), -1);  // stored without the ".pfb" partner
    const int32_t b = fm.AddFont("Old Type 2", 1, "/fonts/x.pfm|/fonts/x.pfb");
    // A type 1 font added with both files is found by the .pfm path alone. The index returned is
    // the position in the full list, not in the visible one.
    EXPECT_EQ(fm.IndexOfFileFont("/fonts/x.pfm"), b);
    EXPECT_EQ(fm.IndexOfFileFont("/fonts/open.otf"), 9);
    EXPECT_EQ(fm.IndexOfFileFont("System"), -1);  // installed fonts are no files
    fm.RemoveFont(b, true);
    EXPECT_EQ(fm.FontCountAll(), 10);
    // An index outside the list is ignored, so only the removal of font 0 brings the count from 10
    // to 9.
    fm.RemoveFont(99, false);
    fm.RemoveFont(0, false);
    EXPECT_EQ(fm.FontCountAll(), 9);
    // The visible list is compared only after the filters have run over the nine records that
    // remain.
    fm.ApplyFilters();
    EXPECT_EQ(fm.FontCountVisible(), 9);
    fm.ClearFonts();
    EXPECT_EQ(fm.FontCountAll(), 0);
    EXPECT_EQ(fm.FontCountVisible(), 0);
}

TEST(FontManagerModelTest, StylesAndFilterWithoutFonts) {
    // No classifier is needed while there are no fonts to classify, so a null function is accepted
    // here.
    TFontManager fm(nullptr);
    EXPECT_EQ(fm.StyleCount(), 1);
    fm.SetStyles(false, true, false, true);
    ASSERT_EQ(fm.StyleCount(), 2);
    // Position and style value differ: the list holds just the enabled styles, so bold italic,
    // with the value 3, sits at position 1.
    EXPECT_EQ(fm.Styles()[1].Style, 3);
    EXPECT_TRUE(fm.Styles()[1].Bold && fm.Styles()[1].Italic);
    fm.SetFilter("x;-y");
    EXPECT_EQ(fm.FontCountVisible(), 0);
}

}  // namespace

namespace {

TEST(FontManagerModelTest, FontsAreClassifiedOnlyWhenASwitchNeedsThem) {
    TStrArray asked;
    TFontManager fm([&](const std::string& n) {
        asked.push_back(n);
        return TFontClassification{false, n == "B Serif" ? 0 : 1, 1};
    });
    fm.AddSystemFontsFrom({"C Sans", "B Serif", "A Sans"});
    // A single term keeps its blanks, so "-c " drops only "C Sans", the one name with a C in front
    // of a blank.
    fm.SetFilter("-c ");
    EXPECT_TRUE(asked.empty());  // listing and name filters draw nothing
    fm.SetShowFontClassSansSerifFonts(false);
    // Fonts are asked for in list order, which is sorted, and not in the order they were added.
    EXPECT_EQ(asked, (TStrArray{"A Sans", "B Serif"}));  // only what the name filter kept
    EXPECT_EQ(fm.FontCountVisible(), 1);
    // Without the name filter "C Sans" needs its class too, which makes three questions. Turning
    // the switch on and off again adds none, since the answers are kept.
    fm.SetFilter("");
    fm.SetShowFontClassSansSerifFonts(true);
    fm.SetShowFontClassSansSerifFonts(false);
    EXPECT_EQ(asked.size(), 3u);  // each font once
    EXPECT_EQ(fm.GetVisibleFont(0).Name, "B Serif");
}

}  // namespace
