#include "framework/AccessKeys.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <set>
#include <string>
#include <vector>

#include "framework/SharedMenus.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"

namespace {

class AccessKeys : public testing::Test {
 protected:
  void TearDown() override { LoadLanguageTexts(LANG_EN); }
};

// The key a marked caption carries, lower case; 0 for none.
gunichar KeyOf(const std::string& AMarked) {
  for (size_t i = 0; i + 1 < AMarked.size(); ++i) {
    if (AMarked[i] != '&') continue;
    if (AMarked[i + 1] == '&') {
      ++i;
      continue;
    }
    return g_unichar_tolower(g_utf8_get_char(AMarked.data() + i + 1));
  }
  return 0;
}

TEST_F(AccessKeys, EachCaptionGetsAKeyOfItsOwn) {
  struct Case {
    const char* What;
    int32_t Language;
    TStrArray Captions, Expected;
    std::vector<int32_t> Ids = {};  // catalogue captions instead, read in the language
  };
  const Case cases[] = {
      {"word starts", LANG_EN, {"Yes", "No", "Cancel"}, {"&Yes", "&No", "&Cancel"}},
      {"German", LANG_DE, {"Ja", "Nein", "Abbrechen"}, {"&Ja", "&Nein", "&Abbrechen"}},
      {"a later word's start before an inner letter",
       LANG_EN,
       {"Save", "Save as", "Settings"},
       {"&Save", "Save &as", "S&ettings"}},
      {"case aside", LANG_EN, {"open", "Options"}, {"&open", "O&ptions"}},
      {"the sign stays a sign", LANG_EN, {"Info & Help", "Internet"}, {"&Info && Help", "I&nternet"}},
      {"Cyrillic", LANG_RU, {"Да", "Нет", "Отмена"}, {"&Да", "&Нет", "&Отмена"}},
      {"Arabic", LANG_AR, {"نعم", "لا", "إلغاء"}, {"&نعم", "&لا", "&إلغاء"}},
      {"Japanese takes the English caption's key",
       LANG_JA,
       {},
       {"はい(&Y)", "いいえ(&N)", "キャンセル(&C)"},
       {192, 193, 199}},
      {"before a closing ellipsis, a free key where the catalogue has none",
       LANG_ZHSIMP,
       {"打开...", "保存…"},
       {"打开(&A)...", "保存(&B)…"}},
      {"Latin letters in a CJK caption", LANG_JA, {"OK", "設定", "色々"}, {"&OK", "設定(&S)", "色々(&A)"}},
      {"a caption out of letters shares one rather than get one appended",
       LANG_EN,
       {"Ab", "Ba", "A"},
       {"&Ab", "&Ba", "&A"}},
      {"the letter shared least, word starts first",
       LANG_EN,
       {"Copy", "Open", "Load", "Remove", "Save", "Edit", "Colors", "Close"},
       {"&Copy", "&Open", "&Load", "&Remove", "&Save", "&Edit", "&Colors", "C&lose"}},
      {"no appended key before an ellipsis either",
       LANG_EN,
       {"File", "Tile", "Edit", "Run", "Info", "List", "Filter…"},
       {"&File", "&Tile", "&Edit", "&Run", "&Info", "&List", "&Filter…"}},
      {"Cyrillic out of letters", LANG_RU, {"Да", "Ад", "ДА"}, {"&Да", "&Ад", "&ДА"}},
      {"the prolonged sound mark is no key, kana get the English caption's",
       LANG_JA,
       {},
       {"クリップボード(&C)", "ライセンスとバージョン情報(&L)"},
       {546, 818}},
      {"a sound mark, punctuation and a modifier letter are no keys",
       LANG_JA,
       {"ー", "・!", "ʰ"},
       {"ー(&A)", "・!(&B)", "ʰ(&C)"}},
      {"empty captions get none", LANG_EN, {"", "Yes"}, {"", "&Yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    LoadLanguageTexts(c.Language);
    TStrArray captions = c.Captions;
    for (const int32_t id : c.Ids) captions.push_back(SprText(id));
    EXPECT_EQ(WithAccessKeys(captions), c.Expected);
  }
}

TEST_F(AccessKeys, MarksComeOffAgain) {
  for (const char* text : {"Info & Help", "&&&", "はい", "Save as..."}) {
    SCOPED_TRACE(text);
    const TStrArray marked = WithAccessKeys({text});
    EXPECT_EQ(WithoutAccessKeys(marked[0]).find(text), 0u) << marked[0];
  }
  EXPECT_EQ(WithoutAccessKeys("&Info && Help"), "Info & Help");
}

// Every box and shared menu of the framework, in every language: each
// caption carries one key a keyboard types, appended only to a caption
// without letters, and no two in one set share it while a letter is free.
TEST_F(AccessKeys, EveryBoxAndSharedMenuFollowsTheRulesInEveryLanguage) {
  TSettingsMenuOptions everything;
  everything.CustomTabCount = 3;
  everything.TabCodePage = everything.TabFileAssociations = everything.TabContextMenu = true;
  everything.TabProgramShortCut = everything.TabAutoStart = true;
  for (int32_t language = 0; language < LanguageCount; ++language) {
    LoadLanguageTexts(language);
    std::vector<std::pair<std::string, TStrArray>> sets = {
        {"message", {SprText(191)}},
        {"question", {SprText(192), SprText(193), SprText(199)}},
        {"all", {SprText(192), SprText(194), SprText(193), SprText(195), SprText(199)}},
        {"always", {SprText(196), SprText(197), SprText(198)}},
    };
    for (const auto& menu : {SettingsMenuEntries(everything), InfoMenuEntries(), SoftwareMenuEntries()}) {
      TStrArray captions;
      for (const TSharedMenuEntry& e : menu)
        if (e.Action != TSharedMenuAction::Divider)
          captions.push_back(SharedMenuCaption(e.Name, language, [](int32_t) { return "host.example"; })
                                 .value_or("Tab " + e.Name));
      sets.emplace_back(menu.front().Name, captions);
    }
    for (const auto& [name, captions] : sets) {
      SCOPED_TRACE(LanguageCode(language) + " " + name);
      const TStrArray marked = WithAccessKeys(captions);
      for (size_t i = 0; i < marked.size(); ++i) EXPECT_NE(KeyOf(marked[i]), 0u) << marked[i];
      EXPECT_EQ(testutil::AccessKeyFaults(marked), std::vector<std::string>{});
    }
  }
}

}  // namespace
