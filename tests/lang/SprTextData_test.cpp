#include "lang/tools/SprTextData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace SprTextData;

namespace {

TOptions FrameworkOptions()
{
    TOptions o;
    o.MinId = 1;
    o.MaxId = 937;
    EXPECT_TRUE(ParseIdRanges("0,419-425,913-926", o.Excluded));
    o.Defines = {{"SITE_EN", "quorlen.example"}};
    return o;
}

TEST(SprTextData, ReadsEntriesAndDecodesEscapes)
{
    const std::string data =
        "\xEF\xBB\xBF# comment\n"
        "\n"
        "1\tInformation\n"
        "159\tThe File was not found.\\s\n"
        "20\tField \"<X>\"\n"
        "850\tone\\n\\ntwo\\tx\\\\y\\r\n"
        "847\tsee <a=@SITE_EN@/support>@SITE_EN@/support</a>\n"
        "30\tmail a@b or @lower@ or @@ stays\n"
        "927\tä → &auml;"; // no final line break
    const TResult r = ParseTextData(data, FrameworkOptions());
    ASSERT_TRUE(r.Errors.empty()) << r.Errors.front();
    ASSERT_EQ(r.Entries.size(), 7u);
    const std::pair<int32_t, std::string> expected[] = {
        {1, "Information"},
        {159, "The File was not found. "},
        {20, "Field \"<X>\""},
        {850, "one\n\ntwo\tx\\y\r"},
        {847, "see <a=quorlen.example/support>quorlen.example/support</a>"},
        {30, "mail a@b or @lower@ or @@ stays"},
        {927, "ä → &auml;"},
    };
    for (size_t i = 0; i < r.Entries.size(); ++i) {
        EXPECT_EQ(r.Entries[i].Id, expected[i].first);
        EXPECT_EQ(r.Entries[i].Text, expected[i].second);
    }
    EXPECT_EQ(r.Entries[0].Line, 3);
}

TEST(SprTextData, RejectsMalformedLines)
{
    struct Case {
        const char* Line;
        const char* Error;
    };
    const Case cases[] = {
        {"5\tWarning \n", "raw space or tab at the end"},
        {"5\tWarning\t\n", "raw space or tab at the end"},
        {"5\tWarning\r\n", "CR LF"},
        {"5 Warning\n", "expected <id><TAB><text>"},
        {"\tWarning\n", "expected <id><TAB><text>"},
        {"5a\tWarning\n", "not a number"},
        {"-5\tWarning\n", "not a number"},
        {"938\tProgram\n", "outside 1..937"},
        {"0\tZero\n", "outside 1..937"},
        {"421\tDerived\n", "not written by this file's filler"},
        {"913\tDeutsch\n", "not written by this file's filler"},
        {"5\tback\\\n", "backslash at end of line"},
        {"5\tbad \\x41\n", "unknown escape \\x"},
        {"5\traw\x01" "char\n", "raw control character"},
        {"5\t@SITE_XX@/path\n", "unknown value @SITE_XX@"},
        {"5\t\\\n", "backslash at end"},
        {"5\t\n", "raw space or tab at the end"},
        {"1234567890\tLong id\n", "expected <id><TAB><text>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const TResult r = ParseTextData(std::string("1\tok\n") + c.Line, FrameworkOptions());
        ASSERT_EQ(r.Errors.size(), 1u);
        EXPECT_NE(r.Errors[0].find(c.Error), std::string::npos) << r.Errors[0];
        EXPECT_EQ(r.Errors[0].rfind("line 2: ", 0), 0u) << r.Errors[0];
    }
}

TEST(SprTextData, DuplicatesOnlyWhereAllowedAndInFileOrder)
{
    const std::string data = "242\tStreet\n242\tStr.\n";
    TOptions o = FrameworkOptions();
    EXPECT_EQ(ParseTextData(data, o).Errors.size(), 1u);
    o.AllowDuplicates = true;
    const TResult r = ParseTextData(data, o);
    ASSERT_TRUE(r.Errors.empty());
    ASSERT_EQ(r.Entries.size(), 2u);
    EXPECT_EQ(r.Entries[1].Text, "Str.") << "the later text must stay last";
}

TEST(SprTextData, ReferenceLimitsTranslationsToEnglishIds)
{
    TOptions o = FrameworkOptions();
    o.Reference = {1, 2, 3};
    const TResult r = ParseTextData("2\tBestätigung\n852\tLeer\n", o);
    ASSERT_EQ(r.Errors.size(), 1u);
    EXPECT_NE(r.Errors[0].find("id 852 has no English text"), std::string::npos);
}

TEST(SprTextData, RejectsInvalidUTF8)
{
    const char* bad[] = {
        "\xC0\x80",         // overlong NUL
        "\xE0\x80\xAF",     // overlong '/'
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // invalid lead byte
        "\xC3",             // truncated
        "\x80",             // stray continuation
        "\xE2\x86\x20",     // broken sequence
    };
    for (const char* b : bad) {
        SCOPED_TRACE(testing::PrintToString(std::string(b)));
        EXPECT_FALSE(IsValidUTF8(b));
        const TResult r = ParseTextData(std::string("1\tx") + b + "\n", FrameworkOptions());
        EXPECT_EQ(r.Errors.size(), 1u);
        EXPECT_TRUE(r.Entries.empty());
    }
    EXPECT_TRUE(IsValidUTF8("Ελληνικά 日本語 \xF0\x9F\x98\x80"));
}

TEST(SprTextData, IdRanges)
{
    std::vector<std::pair<int32_t, int32_t>> r;
    ASSERT_TRUE(ParseIdRanges("0,913-918,925", r));
    EXPECT_EQ(r, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {913, 918}, {925, 925}}));
    for (const char* bad : {"1-", "-1", "5-3", "1,,2", "a", "1-2-3", ","}) {
        std::vector<std::pair<int32_t, int32_t>> ignored;
        EXPECT_FALSE(ParseIdRanges(bad, ignored)) << bad;
    }
}

TEST(SprTextData, EmittedLiteralKeepsEveryByte)
{
    EXPECT_EQ(CppLiteral("a\"b\\c\nd\te\rf ä"), "\"a\\\"b\\\\c\\nd\\te\\rf ä\"");

    const std::string withBase = EmitFiller({{0, "Tintlet", 1}, {47, "<X> \"Model\"", 2}}, "app/u_lang.h",
                                            "FillAppTextsXX", true, "xx.txt");
    EXPECT_NE(withBase.find("#include \"app/u_lang.h\"\n#include \"lang/SprResGlobal.h\""), std::string::npos);
    EXPECT_NE(withBase.find("{47, \"<X> \\\"Model\\\"\"},"), std::string::npos);
    EXPECT_NE(withBase.find("void FillAppTextsXX(int32_t ABase) { SprAssignTexts(kTexts, ABase); }"),
              std::string::npos);

    // An empty data file still gives a filler, one that writes nothing.
    const std::string empty = EmitFiller({}, "lang/SprResGlobal.h", "FillTextsKO", false, "ko.txt");
    EXPECT_NE(empty.find("void FillTextsKO() {}"), std::string::npos);
    EXPECT_EQ(empty.find("kTexts"), std::string::npos);
    EXPECT_EQ(empty.find("#include \"lang/SprResGlobal.h\"\n#include \"lang/SprResGlobal.h\""), std::string::npos);
}

// What the generator rejects in a translation, checked against English; each
// error names the line and the id.
TEST(SprTextData, TranslationKeepsCoveragePlaceholdersMarkupAndLineBreaks)
{
    TOptions o = FrameworkOptions();
    o.English = {
        {1, "ok"},
        {20, "Field \"<X>\" is missing"},
        {75, "Rotate"},
        {548, "Copy <X> to clipboard."},
        {612, "<C1> and <C2> from <C>"},
        {700, "Name%tab%Value <EXT>"},
        {844, "Contact: <a=site/contact>site/contact</a>"},
        {847, "Text:<p2><a=site/support>site/support</a>"},
        {850, "one\n\ntwo\nsite/zip"},
    };
    for (const auto& e : o.English)
        o.Reference.insert(e.first);
    o.HasCoverage = true;
    o.Coverage = {1, 20, 548, 612, 700, 844, 847, 850};
    struct Case {
        const char* Line;
        const char* Error; // nullptr: accepted
    };
    const Case cases[] = {
        {"548\t<X> in die Zwischenablage kopieren.", nullptr},
        {"612\t<C> : <C2> et <C1>", nullptr},
        {"700\tNom%tab%Valeur <EXT>", nullptr},
        {"847\tTexte :<p2><a=site/support>site/support</a>", nullptr},
        {"850\teins\\n\\nzwei\\nsite/zip", nullptr},
        {"75\tDrehen", "id 75 is not translated in this language"},
        {"548\t<x> kopieren.", "id 548: placeholders or markup differ from English: <X> 0 instead of 1"},
        {"548\t<X> <X> kopieren.", "<X> 2 instead of 1"},
        {"548\t<Y> kopieren.", "<X> 0 instead of 1, <Y> 1 instead of 0"},
        {"612\t<C1> und <C1> aus <C>", "<C1> 2 instead of 1, <C2> 0 instead of 1"},
        {"700\tNom %TAB% Valeur <EXT>", "%tab% 0 instead of 1"},
        {"700\tNom%tab%Valeur <E>", "<E> 1 instead of 0, <EXT> 0 instead of 1"},
        {"844\tKontakt: site/contact", "</a> 0 instead of 1, <a= 0 instead of 1"},
        {"847\tText: <a=site/support>site/support</a>", "<p2> 0 instead of 1"},
        {"850\teins\\nzwei\\nsite/zip", "id 850: 2 line breaks, English has 3"},
        {"20\tFeld <X> fehlt", nullptr}, // quotes are the tests' business, not the generator's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const TResult r = ParseTextData(std::string("1\tok\n") + c.Line + "\n", o);
        if (!c.Error) {
            EXPECT_TRUE(r.Errors.empty()) << r.Errors.front();
            continue;
        }
        ASSERT_EQ(r.Errors.size(), 1u);
        EXPECT_EQ(r.Errors[0].rfind("line 2: id ", 0), 0u) << r.Errors[0];
        EXPECT_NE(r.Errors[0].find(c.Error), std::string::npos) << r.Errors[0];
    }

    // A language that lays out a link or the lines of one text its own way
    // still keeps that text's placeholders.
    o.OwnMarkup = {844};
    o.OwnLineBreaks = {850};
    o.English[844] += " <X>";
    EXPECT_TRUE(ParseTextData("844\tKontakt <X>\n850\tsite/zip eins zwei\n", o).Errors.empty());
    EXPECT_EQ(ParseTextData("844\tKontakt\n", o).Errors.size(), 1u);

    // Not translated yet: nothing to reject.
    EXPECT_TRUE(ParseTextData("# Deutsch\n", o).Errors.empty());
}

TEST(SprTextData, MarkupTokens)
{
    const std::map<std::string, int> expected = {{"<X>", 2}, {"<C1>", 1}, {"<EXT>", 1}, {"%tab%", 1},
                                                 {"<a=", 1}, {"</a>", 1}, {"<p2>", 1}};
    EXPECT_EQ(MarkupTokens("<X>%tab%<X> <C1><EXT> a<b, <x>, <1>, <A-B>, 3 < 4 > 2, %TAB%<p2><a=s/x>s/x</a>"),
              expected);
    EXPECT_TRUE(MarkupTokens("<>< <a <p1> %tab").empty());
}

TEST(SprTextData, CoverageFile)
{
    const TCoverageResult r = ParseCoverage("# comment\n"
                                            "de\t3\t1-2,5\t9,11-12\n"
                                            "\n"
                                            "ko\t1\t7");
    ASSERT_TRUE(r.Errors.empty()) << r.Errors.front();
    ASSERT_EQ(r.Languages.size(), 2u);
    const TCoverage& de = r.Languages.at("de");
    EXPECT_EQ(de.Count, 3);
    EXPECT_EQ(de.Ids, (std::set<int32_t>{1, 2, 5}));
    EXPECT_EQ(de.Extra, (std::set<int32_t>{9, 11, 12}));
    EXPECT_EQ(de.All(), (std::set<int32_t>{1, 2, 5, 9, 11, 12}));
    EXPECT_EQ(de.Line, 2);
    EXPECT_TRUE(r.Languages.at("ko").Extra.empty());

    for (const char* bad : {"de\t3", "de\tx\t1", "de\t1-2\t1", "de\t1\t1-", "de\t1\t1\t2\t3", "\t1\t1",
                            "de\t1\t1\tz", "ko\t1\t1\nko\t1\t2"}) {
        SCOPED_TRACE(bad);
        const TCoverageResult b = ParseCoverage(bad);
        ASSERT_EQ(b.Errors.size(), 1u);
        EXPECT_EQ(b.Errors[0].rfind("line ", 0), 0u);
    }
}

} // namespace
