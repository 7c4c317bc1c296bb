#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "MakerSites.h"
#include "lang/SprConsts.h"

namespace {

const std::vector<int32_t> kAllNumbers = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99, INT32_MIN};

// Ids the English lists leave out entirely: they stay empty in every language.
bool IsUnlistedId(int32_t id) {
  return (id >= 856 && id <= 861) || (id >= 863 && id <= 869) || (id >= 879 && id <= 912);
}

bool IsFixedId(int32_t id) { return id == 0 || (id >= 913 && id <= 918) || id == 925 || id == 926; }

bool IsDerivedId(int32_t id)
{
    return (id >= 419 && id <= 425) || (id >= 489 && id <= 497) || id == 527 || (id >= 919 && id <= 924);
}

// Ids written from what the info pages say they are, not quoted with the rest.
const std::set<int32_t> kSupplementedIds = {784, 814, 815, 816, 817, 836, 837, 838, 839, 840, 844, 845, 849};

std::vector<int32_t> g_hookCalls;
size_t g_sizeAtHook = 0;
std::string g_921AtHook;

void RecordingHook(int32_t ALanguage)
{
    g_hookCalls.push_back(ALanguage);
    g_sizeAtHook = SprTexts.size();
    g_921AtHook = SprTexts[921];
    SprTexts.resize(1021, "program");
}

class SprResGlobalTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = OnLoadAppTexts;
        OnLoadAppTexts = nullptr;
        g_hookCalls.clear();
    }
    void TearDown() override { OnLoadAppTexts = saved_; }

    static std::vector<std::string> Load(int32_t ALanguage)
    {
        LoadLanguageTexts(ALanguage);
        return SprTexts;
    }

private:
    TLoadAppTextsProc saved_ = nullptr;
};

TEST_F(SprResGlobalTest, EveryLanguageNumberGives938EntriesWithoutHook)
{
    LoadLanguageTexts(0);
    OnLoadAppTexts = RecordingHook;
    LoadLanguageTexts(0);
    ASSERT_EQ(SprTexts.size(), 1021u);
    OnLoadAppTexts = nullptr;
    for (int32_t n : kAllNumbers) {
        SCOPED_TRACE(n);
        LoadLanguageTexts(n);
        EXPECT_EQ(SprTexts.size(), 938u) << "program entries dropped";
        EXPECT_EQ(SprTexts[0], "");
    }
}

// The catalogue tells its language (boxes read their direction from it); a
// number without a filler loads English and says so.
TEST_F(SprResGlobalTest, KnowsTheLanguageOfItsLastLoad)
{
    for (int32_t n : kAllNumbers) {
        SCOPED_TRACE(n);
        LoadLanguageTexts(n);
        EXPECT_EQ(SprTextsLanguage(), n >= 0 && n < LanguageCount ? n : 0);
    }
    LoadLanguageTexts(LANG_AR);
    EXPECT_TRUE(IsRightToLeftLanguage(SprTextsLanguage()));
    LoadLanguageTexts(0);
    EXPECT_EQ(SprTextsLanguage(), 0);
}

TEST_F(SprResGlobalTest, HookRunsLastWithTheUnchangedNumber)
{
    OnLoadAppTexts = RecordingHook;
    for (int32_t n : kAllNumbers) {
        SCOPED_TRACE(n);
        LoadLanguageTexts(n);
        ASSERT_FALSE(g_hookCalls.empty());
        EXPECT_EQ(g_hookCalls.back(), n);
        EXPECT_EQ(g_sizeAtHook, 938u) << "cut back before the hook";
        EXPECT_FALSE(g_921AtHook.empty()) << "derived texts are composed before the hook";
        EXPECT_EQ(SprTexts.size(), 1021u);
    }
    EXPECT_EQ(g_hookCalls.size(), kAllNumbers.size());
}

TEST_F(SprResGlobalTest, EnglishCatalogueHasTheListedIdsOnly)
{
    LoadLanguageTexts(0);
    ASSERT_EQ(SprTexts.size(), 938u);
    int listed = 0;
    for (int32_t id = 0; id < 938; ++id) {
        SCOPED_TRACE(id);
        const bool empty = SprTexts[id].empty();
        EXPECT_EQ(empty, id == 0 || IsUnlistedId(id));
        if (!empty && !IsFixedId(id) && !IsDerivedId(id) && !kSupplementedIds.contains(id))
            ++listed;
    }
    EXPECT_EQ(listed, 846);
}

// The quoted texts whose details matter: trailing spaces, inner quotes,
// placeholders, typos and non-ASCII characters, kept byte for byte.
TEST_F(SprResGlobalTest, EnglishTextsVerbatim)
{
    LoadLanguageTexts(0);
    const std::map<int32_t, std::string> spot = {
        {1, "Information"},
        {20, "Refresh Preview automatically when entering Text into the Field \"<X>\""},
        {23, "If the automatic preview is turned off, you can click on \"Refresh Preview\" (CTRL+R) to see an updated "
             "preview."},
        {34, "Update"},
        {35, "Update"},
        {77, "Rotate by <X>°"},
        {102, "The contents of the \"Find\" and \"Replace\" fields do not differ."},
        {103, "Please enter something in the field \"<X>\"."},
        {159, "The File was not found. "},
        {160, "No Files where found."},
        {164, "A file with the name \"<X>\" already exists in the folder \"<Y>\"."},
        {182, "The deletion was not successfully."},
        {304, "Trailing Path Delimiter"},
        {320, "With the encoding <E>, the characters <C1> and <C2> contained in the file \"<F>\" can not be "
              "represented and would be lost during storage."},
        {373, "Number"},
        {391, "According to Occurence"},
        {396, "Number"},
        {416, "Separate CamelCase (AbcDe → Abc De)"},
        {632, "Page <X> of <Y>"},
        {670, "Number"},
        {678, "Without leading zeros "},
        {681, "You can use the placeholder %tab% for entering a tab."},
        {692, "In addition to arbitrary characters and letters, in the field \"<X>\" also [these placeholders] can be "
              "used."},
        {710, "Do you want to save the changes on the Action List? "},
        {711, "Do you want to save the Action List? "},
        {759, "<EXT>-files are currently associated with the following program:"},
        {785, "Info & Help"},
        {793, "Loads the saved startup settings if available. "},
        {812, "Report Bug or Improvement"},
        {830, "Documemtation of all Functions"},
        {846, "Report Bug or Improvement"},
        {851, "This function is not available on your system."},
        {927, "Encode Named Characters (ä → &auml;)"},
        {928, "Decode Named Characters (&auml; → ä)"},
        {929, "Encode XML/HTML-Syntax Characters (<>&\"' → &lt;...)"},
        {930, "Decode XML/HTML-Syntax Characters (&lt;... → <>&\"')"},
        {937, "Characters from <X> to <Y>"},
    };
    for (const auto& [id, text] : spot)
        EXPECT_EQ(SprTexts[id], text) << "id " << id;
}

TEST_F(SprResGlobalTest, ZipWarningHoldsTheOnlyLineBreaks)
{
    LoadLanguageTexts(0);
    for (int32_t id = 0; id < 938; ++id) {
        if (id != 850) {
            EXPECT_EQ(SprTexts[id].find('\n'), std::string::npos) << id;
        }
    }

    const std::string& t = SprTexts[850];
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = t.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(t.substr(start, nl - start));
    lines.push_back(t.substr(start));
    ASSERT_EQ(lines.size(), 6u) << t;
    EXPECT_EQ(lines[0], "Apparently, the program file is still located in the ZIP archive. This may cause that not all "
                        "program functions can be executed correctly.");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Please unzip the program from the ZIP folder and start the unpacked program again afterwards.");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "You can find more information about that on:");
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(R"([a-z0-9.-]+\.[a-z]+/info/program-in-zip-folder)")))
        << lines[5];
}

// Links in info texts: "<a=" target ">" visible text "</a>", addresses
// without a scheme.
TEST_F(SprResGlobalTest, InfoTextLinks)
{
    LoadLanguageTexts(0);
    const std::regex selfLink(R"(<a=([a-z0-9.-]+\.[a-z]+/[a-z-]+)>\1</a>$)");
    struct Case {
        int32_t Id;
        const char* Path;
        bool ParagraphBefore;
    };
    for (const Case& c : {Case{844, "/contact", false}, Case{847, "/support", true}, Case{849, "/individual", true}}) {
        SCOPED_TRACE(c.Id);
        const std::string& t = SprTexts[c.Id];
        std::smatch m;
        ASSERT_TRUE(std::regex_search(t, m, selfLink)) << t;
        EXPECT_EQ(m[1].str(), kMakerHostEN + std::string(c.Path));  // the configured English host
        EXPECT_EQ(t.compare(m.position(0) - 4, 4, "<p2>") == 0, c.ParagraphBefore) << t;
    }
    EXPECT_TRUE(SprTexts[847].starts_with("We are constantly endeavored to offer you the best software possible."));
    EXPECT_NE(SprTexts[847].find("on the following website:<p2><a="), std::string::npos);

    // The portal link shows the portal's host name.
    std::smatch m;
    const std::string t845 = SprTexts[845];
    ASSERT_TRUE(std::regex_search(t845, m, std::regex(R"(<a=(([a-z0-9.-]+)/portal/quorlen-software)>([^<]+)</a>)")));
    EXPECT_EQ(m[3].str(), m[2].str());
    for (int32_t id : {844, 845, 847, 849, 850})
        EXPECT_EQ(SprTexts[id].find("://"), std::string::npos) << id;
}

TEST_F(SprResGlobalTest, FixedAndDerivedTextsInEnglish)
{
    LoadLanguageTexts(0);
    const std::map<int32_t, std::string> expected = {
        {913, "Deutsch"},
        {914, "Ελληνικά"},
        {915, "English"},
        {916, "Español"},
        {917, "Français"},
        {918, "Русский"},
        {925, "URL-Encode (ab cd → ab%20cd)"},
        {926, "URL-Decode (ab%20cd → ab cd)"},
        {419, "Capitalize Words (Abc)"},
        {420, "First Letter Uppercase (Abc)"},
        {421, "All Letters Uppercase (ABC)"},
        {422, "All Letters Lowercase (abc)"},
        {423, "All Uppercase (ABC)"},
        {424, "All Lowercase (abc)"},
        {425, "Randomly Mixed (aBc)"},
        {489, "Digits (0-9)"},
        {490, "Uppercase Latin Letters (A-Z)"},
        {491, "Lowercase Latin Letters (a-z)"},
        {492, "Uppercase Latin Diacritics (ÄÁÅ...)"},
        {493, "Lowercase Latin Diacritics (äáå...)"},
        {494, "Uppercase Cyrillic Letters (\u0410-\u042F)"},
        {495, "Lowercase Cyrillic Letters (\u0430-\u044F)"},
        {496, "Uppercase Greek Letters (\u0391-\u03A9)"},
        {497, "Lowercase Greek Letters (\u03B1-\u03C9)"},
        {527, "Configure Columns..."},
        {919, "Deutsch (German)"},
        {920, "Ελληνικά (Greek)"},
        {921, "English"},
        {922, "Español (Spanish)"},
        {923, "Français (French)"},
        {924, "Русский (Russian)"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(SprTexts[id], text) << "id " << id;
    // The look-alike letters must not be Latin.
    EXPECT_EQ(SprTexts[494].find(" (A-"), std::string::npos);
    EXPECT_EQ(SprTexts[496].find(" (A-"), std::string::npos);
}

// Derived texts follow whatever the loaded language put into their bases.
TEST_F(SprResGlobalTest, DerivedTextsAreComposedFromTheCurrentBases)
{
    LoadLanguageTexts(0);
    SprTexts[407] = "Worte großschreiben";
    SprTexts[526] = "Configurer les Colonnes";
    SprTexts[464] = "Deutsch";   // equal to the native name: no bracket
    SprTexts[465] = "Française"; // differs from "Français": bracket stays
    SprTexts[466] = "español";   // comparison is case-sensitive
    ComposeDerivedTexts();
    EXPECT_EQ(SprTexts[419], "Worte großschreiben (Abc)");
    EXPECT_EQ(SprTexts[527], "Configurer les Colonnes...");
    EXPECT_EQ(SprTexts[919], "Deutsch");
    EXPECT_EQ(SprTexts[923], "Français (Française)");
    EXPECT_EQ(SprTexts[922], "Español (español)");
    EXPECT_EQ(SprTexts[420], "First Letter Uppercase (Abc)");
}

// Properties every language must keep, checked against the English load:
// nothing of an earlier load survives, fixed and unlisted ids stay as they
// are, only 850 holds line breaks, and every placeholder of an English text
// appears as often in its translation.
TEST_F(SprResGlobalTest, EveryLanguageKeepsTheCatalogueStructure)
{
    const std::vector<std::string> english = Load(0);
    const std::regex placeholder(R"(<[A-Z][A-Z0-9]*>|%tab%)");
    auto placeholders = [&](const std::string& s) {
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    std::map<int32_t, std::vector<std::string>> alone;
    for (int32_t n : kAllNumbers)
        alone[n] = Load(n);

    for (int32_t n : kAllNumbers) {
        SCOPED_TRACE(testing::Message() << "language " << n);
        const std::vector<std::string>& texts = alone[n];
        ASSERT_EQ(texts.size(), 938u);
        for (int32_t id = 0; id < 938; ++id) {
            if (IsFixedId(id) || IsUnlistedId(id)) {
                EXPECT_EQ(texts[id], english[id]) << id;
            } else {
                EXPECT_FALSE(texts[id].empty()) << id;
            }
            if (id != 850) {
                EXPECT_EQ(texts[id].find('\n'), std::string::npos) << id;
            }
            if (!IsDerivedId(id)) {
                EXPECT_EQ(placeholders(texts[id]), placeholders(english[id])) << id;
            }
        }
        if (n < 1 || n > 14) {
            EXPECT_EQ(texts, english);
        }
        for (int32_t before : {1, 4, 5, 13, 14}) {
            Load(before);
            EXPECT_EQ(Load(n), texts) << "after language " << before;
        }
    }
}

TEST_F(SprResGlobalTest, CheckedReadOutsideTheCatalogueIsEmpty)
{
    SprTexts.clear();
    EXPECT_EQ(SprText(0), "");
    EXPECT_EQ(SprText(1), "") << "nothing loaded yet";
    LoadLanguageTexts(0);
    EXPECT_EQ(SprText(1), "Information");
    EXPECT_EQ(SprText(937), "Characters from <X> to <Y>");
    for (int32_t id : {-1, 938, 1020, INT32_MIN, INT32_MAX})
        EXPECT_EQ(SprText(id), "") << id;
}

TEST_F(SprResGlobalTest, AssignTextsNeverGrowsTheCatalogue)
{
    SprTexts.assign(5, "old");
    const TSprTextEntry entries[] = {{0, "a"}, {2, "b"}, {2, "c"}, {4, "d"}, {5, "beyond"}, {-4, "below"}};
    SprAssignTexts(entries, 1);
    EXPECT_EQ(SprTexts, (std::vector<std::string>{"old", "a", "old", "c", "old"}));
    SprAssignTexts(entries, INT32_MAX);
    SprAssignTexts(entries, INT32_MIN);
    EXPECT_EQ(SprTexts.size(), 5u);
}

} // namespace
