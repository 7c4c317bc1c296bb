#include "framework/VornProgObjCore.h"

#include <gtest/gtest.h>

#include <map>

TEST(VornProgObjCoreTest, YearAndVersionFromTheBuildDate) {
  struct Case {
    const char* Date;
    const char* Year;
    const char* Version;
    const char* YYMMDD;
  };
  const Case cases[] = {
      {"2023/06/13", "2023", "23.6.13", "230613"},
      {"13.06.2023", "2023", "23.6.13", "230613"},
      {"2023", "", "2023", "2023"},
      {"2023/1", "2023", "2023/1", "2023/1"},   // 6 characters: a year, no version
      {"2023/06/1", "2023", "2023/06/1", "2023/06/1"},  // 9 characters
      {"2009/10/01", "2009", "09.10.1", "091001"},
      {"ab.cd.efgh", "", "ab.cd.efgh", "ab.cd.efgh"},
      {"$1.0x.2023", "2023", "$1.0x.2023", "$1.0x.2023"},  // hexadecimal forms are no numbers
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Date);
    EXPECT_EQ(CompilationYearOfDate(c.Date), c.Year);
    EXPECT_EQ(VersionOfDate(c.Date), c.Version);
    EXPECT_EQ(VersionYYMMDDOfDate(c.Date), c.YYMMDD);
  }
}

TEST(VornProgObjCoreTest, InitialLanguage) {
  const TLanguageSet all = TLanguageSet::All();
  TLanguageSet noKorean = all;
  noKorean.Exclude(langKO);
  const TLanguageSet enDe{langEN, langDE};
  struct Case {
    const char* LangCfg;
    std::map<std::string, std::string> Env;
    TLanguageSet Offered;
    int32_t Expected;
  };
  const Case cases[] = {
      {"", {{"LANG", "de_DE.UTF-8"}}, enDe, 1},
      {"", {{"LANG", "pt_BR.UTF-8"}}, all, 3},
      {"", {{"LANG", "ko_KR.UTF-8"}}, noKorean, 0},
      {"", {{"LANG", "ko_KR.UTF-8"}}, all, 14},
      {"", {{"LANG", "C"}}, all, 0},
      {"", {{"LANG", "C.UTF-8"}}, all, 0},
      {"", {}, all, 0},
      {"", {{"LANG", "fr_FR.UTF-8"}}, enDe, 0},  // not offered
      // the first set variable wins, in the order LC_ALL, LC_MESSAGES, LANG
      {"", {{"LC_ALL", "ja_JP"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, all, 10},
      {"", {{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, all, 1},
      {"", {{"LC_CTYPE", "de_DE"}}, all, 0},
      {"", {{"LANG", "sr_RS@latin"}}, all, 11},
      // "lang.cfg" comes first and the environment is not read
      {"ptbr", {{"LANG", "de_DE.UTF-8"}}, all, 3},
      {"DE", {{"LANG", "fr_FR.UTF-8"}}, all, 1},
      {"AR", {}, all, 13},
      {"XX", {{"LANG", "de_DE.UTF-8"}}, all, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.LangCfg) + " " + (c.Env.count("LANG") ? c.Env.at("LANG") : ""));
    auto env = [&](const std::string& AName) {
      const auto it = c.Env.find(AName);
      return it == c.Env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(DetectLanguageNumber(c.LangCfg, env, c.Offered), c.Expected);
  }
}

TEST(VornProgObjCoreTest, TextForLanguage) {
  const int32_t langs[] = {0, 1, 2, 4, 6, 13, 99};
  const char* const expected[] = {"en", "de", "en", "es", "fr", "en", "en"};
  for (size_t i = 0; i < std::size(langs); ++i)
    EXPECT_EQ(TextForLanguage(langs[i], "en", "de", "es", "fr"), expected[i]) << langs[i];
}

// Right-to-left: the stored screen order (line break, address, blank,
// message) becomes message, empty line, address; everything else as is.
TEST(VornProgObjCoreTest, ZipWarningForDisplay) {
  const std::string ar = "\nportal.example/info/zip \u064A\u0628\u062F\u0648 \u0623\u0646.";
  EXPECT_EQ(ZipWarningForDisplay(ar, 13), "\u064A\u0628\u062F\u0648 \u0623\u0646.\n\nportal.example/info/zip");
  EXPECT_EQ(ZipWarningForDisplay(ar, 0), ar);
  const std::string en = "It is zipped.\n\nMore on:\nportal.example/info/zip";
  for (int32_t lang : {0, 1, 13}) EXPECT_EQ(ZipWarningForDisplay(en, lang), en) << lang;
  for (const char* odd : {"", "\n", "\nportal.example", "\n portal", "\nportal.example/x   ", "\na\nb c"})
    EXPECT_EQ(ZipWarningForDisplay(odd, 13), odd) << odd;
}
