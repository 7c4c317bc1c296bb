/*
 * Checks the table of texts, SprTexts, that LoadLanguageTexts fills for a language number. With
 * LoadAppTexts installed in the hook OnLoadAppTexts, each load tested must leave 1031 texts, the
 * program's own from id 938 on and the framework's below. The table and the hook are global, so
 * the fixture installs the hook before each test and puts the old one back after it, and tests
 * that compare languages work on copies. Numbers without a translation must give the English
 * texts.
 */
#include "app/u_lang.h"

#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// 0 to 14 each have texts of their own, if only the messages from id 1021 on; the other four lie
// outside that range, at both ends, and must fall back to English.
const std::vector<int32_t> kAllNumbers = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99, INT32_MIN};

class ULangTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before InitAppTexts overwrites it, or TearDown would put back the test's
        // hook instead of the earlier one.
        saved_ = OnLoadAppTexts;
        InitAppTexts();
    }
    void TearDown() override { OnLoadAppTexts = saved_; }

    // Returns a copy, since the next load changes SprTexts; this is what lets a test hold two
    // languages side by side.
    static std::vector<std::string> Load(int32_t ALanguage)
    {
        LoadLanguageTexts(ALanguage);
        return SprTexts;
    }

private:
    TLoadAppTextsProc saved_ = nullptr;
};

TEST_F(ULangTest, InitInstallsTheHook)
{
    // SetUp has already installed the hook, so without this reset the check would pass even if
    // InitAppTexts did nothing.
    OnLoadAppTexts = nullptr;
    InitAppTexts();
    EXPECT_EQ(OnLoadAppTexts, &LoadAppTexts);
}

TEST_F(ULangTest, EveryLoadEndsWithAllProgramTexts)
{
    for (int32_t n : kAllNumbers) {
        SCOPED_TRACE(n);
        LoadLanguageTexts(n);
        // Ends the test on a wrong size, because the loop below indexes up to 1030 unchecked.
        ASSERT_EQ(SprTexts.size(), 1031u);
        for (int32_t id = 938; id <= 1030; ++id)
            EXPECT_FALSE(SprTexts[id].empty()) << id;
        // 1031 is one past the last id: SprText answers it with an empty string, where
        // SprTexts[1031] would read beyond the vector.
        EXPECT_EQ(SprText(1031), "");
    }
}

TEST_F(ULangTest, NeutralLabelsAreTheSameInEveryLanguage)
{
    const char* labels[] = {"HEX", "RGB", "RGB %", "CMYK", "CMY", "HSV", "TColor", "XYZ", "xyz",
                            "Yxy", "H",   "R",     "G",    "B",   "C",   "M",      "Y",   "K",
                            "S",   "V",   "T",     "X",    "Z",   "x",   "y",      "z"};
    for (int32_t n : kAllNumbers) {
        LoadLanguageTexts(n);
        // The order of labels is the order of ids: "HEX" is 939, "RGB" 940, and the last, "z", is
        // 939 + 25 = 964.
        for (int32_t i = 0; i < 26; ++i)
            EXPECT_EQ(SprTexts[939 + i], labels[i]) << "language " << n << ", id " << 939 + i;
    }
}

TEST_F(ULangTest, EnglishProgramTexts)
{
    LoadLanguageTexts(0);
    const std::map<int32_t, std::string> spot = {
        {938, "Tintlet"},
        {965, "Representation in the Color Models"},
        {972, "Create Random Color"},
        {975, "XYZ (CIE Norm Valent System)"},
        {985, "<X> Color Model"},
        {999, "Select Color via Color Dialog."},
        {1000, "Settings for this: \"Settings > Clipboard\""},
        {1001, "Click on \"Tintlet\" and hold the mouse button."},
        {1004, "Click again to get a color."},
        {1007, "Used Color Model in the Color List"},
        {1014, "Click - Hold Mouse - Release Mouse (Windows)"},
        {1015, "Click - Move Mouse - Click (Windows, macOS, Linux)"},
        {1017, "If activated, this will be written before, between and behind the values:"},
        {1018, "This tool by Quorlen can be used to grab colors from your screen or to convert color values from one "
               "color system into another."},
    };
    for (const auto& [id, text] : spot)
        EXPECT_EQ(SprTexts[id], text) << "id " << id;
    EXPECT_TRUE(SprTexts[1019].starts_with("To grab a color from your screen, hold your mouse over the \"Tintlet\" "));
    EXPECT_TRUE(SprTexts[1019].ends_with("This automatically changes the values of all of the other boxes."));
    EXPECT_EQ(SprText(938 + 29), "Color List") << "program text N is id 938 + N";
}

// 1020: a sentence, then a link whose target and text are the program page,
// host + "/tintlet" without a scheme, then a full stop.
TEST_F(ULangTest, InfoParagraphLinksTheProgramPage)
{
    LoadLanguageTexts(0);
    const std::string& t = SprTexts[1020];
    std::smatch m;
    // regex_match takes the whole text, so nothing may follow the full stop, and \1 demands that
    // the link's text repeat its target exactly.
    ASSERT_TRUE(std::regex_match(
        t, m,
        std::regex(R"(For a detailed explanation of all other functions as well as for numerous additional information )"
                   R"(about colors and the used color systems, go to <a=([a-z0-9.-]+\.[a-z]+/tintlet)>\1</a>\.)")))
        << t;
}

// The place of "<X>" depends on the language, first in German and last in Spanish, so code that
// fills it in must search for it.
TEST_F(ULangTest, QuotedTranslations)
{
    struct Case {
        int32_t Language;
        int32_t Id;
        const char* Text;
    };
    const Case cases[] = {
        {LANG_AR, 938, "برنامج Tintlet"},
        {LANG_DE, 985, "<X> Farbmodell"},
        {LANG_ES, 985, "Modelo de Color <X>"},
        {LANG_JA, 985, "<X>カラーモデル"},
        {LANG_AR, 985, "نموذج اللون <X>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.Language)[c.Id], c.Text) << "language " << c.Language << ", id " << c.Id;
}

TEST_F(ULangTest, LanguagesWithoutProgramTextsKeepEnglish)
{
    const std::vector<std::string> english = Load(0);
    // 14 belongs here only up to id 1020: its messages from 1021 on are translated, as
    // EveryLanguageKeepsTheProgramTextStructure checks, which is why the loop below stops there.
    for (int32_t n : {14, -1, 15, 99, INT32_MIN}) {
        const std::vector<std::string> texts = Load(n);
        for (int32_t id = 938; id <= 1020; ++id)
            EXPECT_EQ(texts[id], english[id]) << "language " << n << ", id " << id;
    }
    // The 55-text languages leave these two in English.
    for (int32_t n : {LANG_DA, LANG_PTBR, LANG_ZHSIMP, LANG_RU, LANG_NL, LANG_IT, LANG_JA, LANG_PL}) {
        const std::vector<std::string> texts = Load(n);
        EXPECT_EQ(texts[972], "Create Random Color") << n;
        EXPECT_EQ(texts[1007], "Used Color Model in the Color List") << n;
    }
}

// Properties every language must keep: loads do not depend on the language
// loaded before, "<X>" and the program page link survive translation, and
// the captions the reference menu tells apart stay pairwise different.
TEST_F(ULangTest, EveryLanguageKeepsTheProgramTextStructure)
{
    std::map<int32_t, std::vector<std::string>> alone;
    for (int32_t n : kAllNumbers)
        alone[n] = Load(n);
    const std::regex pageLink(R"(<a=([a-z0-9.-]+\.[a-z]+/tintlet)>\1</a>)");
    for (int32_t n : kAllNumbers) {
        SCOPED_TRACE(testing::Message() << "language " << n);
        const std::vector<std::string>& t = alone[n];
        // A text that a load failed to replace would still show the earlier language here and
        // differ from the first copy.
        for (int32_t before : {0, 1, 13}) {
            Load(before);
            EXPECT_EQ(Load(n), t) << "after language " << before;
        }
        EXPECT_NE(t[938].find("Tintlet"), std::string::npos);
        const size_t x = t[985].find("<X>");
        // Stops the test if the placeholder is absent, since x is used again below as the position
        // to replace at.
        ASSERT_NE(x, std::string::npos);
        EXPECT_EQ(t[985].find("<X>", x + 1), std::string::npos);
        EXPECT_TRUE(std::regex_search(t[1020], pageLink)) << t[1020];

        // The stored list's messages: the file names, each on a line of its
        // own, translated in every language with a catalogue of its own.
        for (int32_t id : {1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028}) {
            const std::string& kept = t[id];
            // Both searches include the line break before the placeholder, so one in the middle of
            // a line counts as not found. For 1021 and 1023 to 1025 the text must run
            // "...\n<X>\n...\n<Y>", with nothing after "<Y>".
            const size_t file = kept.find("\n<X>\n"), name = kept.find("\n<Y>");
            EXPECT_NE(file, std::string::npos) << kept;
            if (id >= 1026)  // files saved nowhere at exit: what happened, then the question
                EXPECT_TRUE(name == std::string::npos && kept.find("\n<X>\n\n") == file) << kept;
            else if (id == 1022)  // every kept name taken: no kept file to name
                EXPECT_EQ(name, std::string::npos) << kept;
            else
                EXPECT_TRUE(name != std::string::npos && file < name && kept.ends_with("\n<Y>")) << kept;
            if (n >= 1 && n <= 14)
                EXPECT_NE(kept, alone[0][id]);
            else
                EXPECT_EQ(kept, alone[0][id]);
        }

        std::vector<std::string> captions;
        // 611, 647 and 648 are framework texts, the rest program texts. Text 985 adds four
        // captions, its three characters "<X>" replaced by a model's name, as in "CMY Color
        // Model". A set drops duplicates, so two equal captions make it smaller than the list.
        for (int32_t id : {975, 976, 977, 978, 979, 982, 983, 987, 988, 989, 990, 992, 993, 994, 995, 611, 647, 648})
            captions.push_back(t[id]);
        for (const char* model : {"CMY", "CMYK", "HSV", "RGB"})
            captions.push_back(std::string(t[985]).replace(x, 3, model));
        EXPECT_EQ(std::set<std::string>(captions.begin(), captions.end()).size(), captions.size());
    }
}

TEST_F(ULangTest, HookLeavesFrameworkTextsAlone)
{
    LoadLanguageTexts(1);
    const std::vector<std::string> before(SprTexts.begin(), SprTexts.begin() + 938);
    // Calls the hook's procedure directly, without a framework load, so the table ends up mixed:
    // ids 0 to 937 stay in language 1 while those from 938 on turn Arabic.
    LoadAppTexts(13);
    ASSERT_EQ(SprTexts.size(), 1031u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), SprTexts.begin()));
    EXPECT_EQ(SprTexts[938], "برنامج Tintlet");
}

} // namespace
