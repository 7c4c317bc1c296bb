#include "framework/SettingsWindowModel.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "framework/WebLinks.h"
#include "lang/SprResGlobal.h"

namespace {

struct Change {
  int32_t id;
  std::string text;
  int32_t value;
  bool operator==(const Change&) const = default;
};

// A registry with one option of every kind that a control can change.
class OptionChanges : public testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(0);
    S.AddCustomTab(11, "main");
    Check = S.AddCheckBox(0, 11, false, "check", false, -1, false, 0);
    Radio = S.AddCheckBox(0, 11, true, "radio", false, -1, false, 0);
    Edit = S.AddEdit(0, "edit", "7", -1, false, 0, 0);
    Combo = S.AddComboBox(0, 11, false, "combo", {"1", "2"}, "2", -1, false, 0, 0);
    ComboRight = S.AddComboBox(0, 11, true, "combor", {"a"}, "a", -1, false, 0, 0);
    Group = S.AddRadioGroup(0, "group", 20, -1);
    ItemA = S.AddRadioGroupButton(0, Group, 10, "ten", 11, false, 0, 0, -1);
    ItemB = S.AddRadioGroupButton(0, Group, 20, "twenty", 11, false, 0, 0, -1);
    Label = S.AddLabel(0, 11, false, false, 0, 0, -1);
    S.OnCustomControlChange = [this](int32_t id, const std::string& text, int32_t value) {
      Changes.push_back({id, text, value});
    };
  }
  TSettingsObj S;
  int32_t Check, Radio, Edit, Combo, ComboRight, Group, ItemA, ItemB, Label;
  std::vector<Change> Changes;
};

TEST_F(OptionChanges, StoresTheValueAndReportsIt) {
  using K = TSOSenderClass;
  struct Case {
    const char* name;
    int32_t* slot;
    K sender;
    bool checked;
    std::string typed;
    std::string value;
    int32_t valueInt;
  };
  const Case cases[] = {
      {"check box on", &Check, K::CheckBox, true, "", "1", 1},
      {"check box off", &Check, K::CheckBox, false, "", "0", 0},
      {"radio checked", &Radio, K::RadioButton, true, "", "1", 1},
      {"edit number", &Edit, K::Edit, false, " 42 ", " 42 ", 42},
      // Text that is no number keeps the text and takes the default integer.
      {"edit 12x", &Edit, K::Edit, false, "12x", "12x", 7},
      // A single blank is a valid text (separators) and is kept exactly.
      {"edit one blank", &Edit, K::Edit, false, " ", " ", 7},
      {"edit emptied", &Edit, K::Edit, false, "", "", 7},
      {"combo text top", &Combo, K::ComboBox, false, "-3", "-3", -3},
      {"combo text right", &ComboRight, K::ComboBox, false, "b", "b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Changes.clear();
    EXPECT_TRUE(SOCustomControlChange(S, *c.slot, c.sender, c.checked, c.typed));
    EXPECT_EQ(S.GetSettingStr(*c.slot, "?"), c.value);
    EXPECT_EQ(S.CustomControls()[*c.slot].ValueInt, c.valueInt);
    EXPECT_EQ(Changes, (std::vector<Change>{{*c.slot, c.value, c.valueInt}}));
  }
}

TEST_F(OptionChanges, IgnoresWhatIsNoChange) {
  using K = TSOSenderClass;
  const std::tuple<const char*, int32_t, K, bool> cases[] = {
      {"radio lost its check", Radio, K::RadioButton, false},
      {"group item lost its check", ItemA, K::RadioButton, false},
      {"sender of another class", Check, K::Edit, true},
      {"edit slot, combo sender", Edit, K::ComboBox, false},
      {"label", Label, K::Other, false},
      {"no tag", -1, K::CheckBox, true},
      {"tag past the registry", 1000, K::CheckBox, true},
  };
  for (const auto& [name, tag, sender, checked] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SOCustomControlChange(S, tag, sender, checked, "5"));
  }
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(S.GetSettingStr(Check, "?"), "0");
  EXPECT_EQ(S.GetSettingStr(Edit, "?"), "7");
}

TEST_F(OptionChanges, GroupItemReportsItsGroupOnce) {
  ASSERT_TRUE(SOCustomControlChange(S, ItemA, TSOSenderClass::RadioButton, true, ""));
  EXPECT_EQ(Changes, (std::vector<Change>{{Group, "ten", 10}}));
  EXPECT_EQ(S.GetSettingInt(Group, -1), 10);
  EXPECT_EQ(S.GetSettingStr(Group, "?"), "ten");
  EXPECT_EQ(S.GetSettingStr(ItemA, "?"), "1");
}

TEST_F(OptionChanges, DefaultsButtonResetsItsListInOrder) {
  SOCustomControlChange(S, Check, TSOSenderClass::CheckBox, true, "");
  SOCustomControlChange(S, Edit, TSOSenderClass::Edit, false, "99");
  SOCustomControlChange(S, Combo, TSOSenderClass::ComboBox, false, "1");
  // The list names the check box and the edit and one ID outside the
  // registry, which is skipped; the combo box keeps its value.
  const int32_t button =
      S.AddDefaultsButton(0, 11, {Check, 500, Edit}, false, 0, -1);
  SODefaultsButtonClick(S, button);
  EXPECT_EQ(S.GetSettingStr(Check, "?"), "0");
  EXPECT_EQ(S.GetSettingStr(Edit, "?"), "7");
  EXPECT_EQ(S.GetSettingStr(Combo, "?"), "1");
  SODefaultsButtonClick(S, -1);    // no crash
  SODefaultsButtonClick(S, 9999);  // no crash
}

TEST(SettingsWindowHelp, AddressesFollowTheLanguage) {
  const struct {
    const char* panel;
    int32_t lang;
    const char* address;
  } cases[] = {
      {"hp_codepage", 0, "quorlen.example/unicode-fileformats"},
      {"hp_codepage", 1, "quorlen-de.example/unicode-dateiformate"},
      {"hp_codepage", 4, "es.quorlen.example/unicode-formatos-de-archivo"},
      {"hp_codepage", 6, "fr.quorlen.example/unicode-formats-de-fichier"},
      {"hp_systemintegration", 6, "fr.quorlen.example/integration-systeme"},
      {"hp_languagemissing", 1, "quorlen-de.example/translation"},
      {"hp_save", 1, "quorlen-de.example/einstellungen"},
      {"hp_save", 4, "es.quorlen.example/configuraciones"},
      // Every other language reads the English site.
      {"hp_save", 7, "quorlen.example/settings"},
      {"hp_save", 99, "quorlen.example/settings"},
      {"hp_other", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SOHelpPageAddress(c.panel, c.lang), c.address) << c.panel << c.lang;
}

TEST(SettingsWindowHelp, HelpLinksUseTheApplicationsMakerHosts) {
  // The settings window and the application object read one configuration.
  const TWebLinkSites sites;
  for (int32_t lang : {0, 1, 4, 6, 7}) {
    const std::string host = WebLinkAddress(10, lang, TProgWebsites(), sites);
    EXPECT_EQ(SOHelpPageAddress("hp_save", lang).rfind(host + "/", 0), 0u) << lang;
  }
  EXPECT_EQ(SOMakerSites().SiteWord, sites.SiteWord);
}

TEST(SettingsWindowHelp, MarkupPutsTheCatalogueTextBeforeTheLink) {
  LoadLanguageTexts(0);
  EXPECT_EQ(SOHelpMarkup("hp_codepage", 0),
            "More information on <a=quorlen.example/unicode-fileformats>quorlen.example/unicode-fileformats</a>");
  EXPECT_EQ(SOHelpMarkup("hp_languagemissing", 0),
            "<a=quorlen.example/translation>quorlen.example/translation</a>");
  EXPECT_EQ(SOHelpMarkup("hp_save", 1).rfind(SprText(821) + " <a=quorlen-de.example/einstellungen>", 0), 0u);
}

// Right to left, a line of text and a link run together would show the
// link glued to the text's first word: the link goes below the text.
TEST(SettingsWindowHelp, RightToLeftMarkupPutsTheLinkOnALineOfItsOwn) {
  for (int32_t lang : {13, 0}) {
    LoadLanguageTexts(lang);
    const std::string link = "<a=quorlen.example/settings>quorlen.example/settings</a>";
    const std::string glue = lang == 13 ? "<p2>" : " ";
    EXPECT_EQ(SOHelpMarkup("hp_save", lang), SprText(821) + glue + link) << lang;
    EXPECT_EQ(SOHelpMarkup("hp_codepage", lang).find(glue + "<a=quorlen.example/unicode-fileformats>"),
              SprText(820).size())
        << lang;
    EXPECT_EQ(SOHelpMarkup("hp_languagemissing", lang), "<a=quorlen.example/translation>quorlen.example/translation</a>");
  }
}

TEST(SettingsWindowLayout, LanguageColumnsAndGrowth) {
  // Second column: 200 per whole multiple of 96 dpi, halves to even.
  EXPECT_EQ(SOLanguageColumnLeft(96), 200);
  EXPECT_EQ(SOLanguageColumnLeft(120), 200);  // 1.25 -> 1
  EXPECT_EQ(SOLanguageColumnLeft(144), 400);  // 1.5 -> 2
  EXPECT_EQ(SOLanguageColumnLeft(240), 400);  // 2.5 -> 2
  EXPECT_EQ(SOLanguageColumnLeft(288), 600);
  const std::pair<int32_t, int32_t> columns[] = {{1, 1}, {4, 4}, {5, 3}, {6, 3}, {14, 7}, {0, 0}};
  for (auto [count, first] : columns) EXPECT_EQ(SOLanguageFirstColumnCount(count), first) << count;
  // Grows when the page does not fit, never shrinks.
  EXPECT_EQ(SOGrownHeight(600, 12, 480), 657);
  EXPECT_EQ(SOGrownHeight(435, 12, 480), 480);
  EXPECT_EQ(SOGrownHeight(436, 12, 480), 493);
  EXPECT_EQ(SOGrownHeight(100, 12, 800), 800);
}

// Rows of a page as the clipboard page declares them: a caption at 14, then
// boxes at columns 70 and 150 with a letter at 130 between them. A caption
// wider than its room pushes its column right in every row, and what
// follows moves on as far as it must; rows that fit keep their places when
// no column moves.
TEST(SettingsWindowLayout, ColumnsLineUpAcrossRows) {
  auto row = [](int32_t ACaptionWidth) {
    return std::vector<TSOCell>{{14, ACaptionWidth, 0}, {70, 50, 70}, {130, 8, 130}, {150, 50, 150}};
  };
  auto xs = [](const std::vector<TSOCell>& ARow) {
    std::vector<int32_t> v;
    for (const TSOCell& c : ARow) v.push_back(c.X);
    return v;
  };
  const struct {
    const char* Name;
    std::vector<int32_t> Captions;
    std::vector<int32_t> Want;  // the lefts of every row
  } cases[] = {
      {"all fit", {40, 49}, {14, 70, 130, 150}},
      // 14 + 60 = 74, and 7 apart: the box column goes to 81, the letter
      // after it to 81 + 50 + 7 = 138, the next box to 138 + 8 + 7 = 153.
      {"one wider caption", {40, 60}, {14, 81, 138, 153}},
      {"the widest decides", {70, 60, 40}, {14, 91, 148, 163}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<TSOCell>> rows;
    for (int32_t width : c.Captions) rows.push_back(row(width));
    SOAlignColumns(rows, 7);
    for (const auto& r : rows) EXPECT_EQ(xs(r), c.Want) << c.Name;
  }
  // A control outside the columns keeps its distance to the one before it;
  // rows with fewer columns take the shared lefts of those they have.
  std::vector<std::vector<TSOCell>> rows = {{{14, 80, 0}, {70, 50, 70}, {125, 20, 0}},
                                            {{14, 20, 0}, {70, 50, 70}, {130, 8, 130}}};
  SOAlignColumns(rows, 7);
  EXPECT_EQ(xs(rows[0]), (std::vector<int32_t>{14, 101, 156}));
  EXPECT_EQ(xs(rows[1]), (std::vector<int32_t>{14, 101, 158}));
}

TEST(SettingsWindowSystemIntegration, FileAssociationListAndAutostartSwitches) {
  LoadLanguageTexts(0);
  TSettingsObj s;
  s.SetProgFileExtSettings("tlx");
  s.SetFileExtensions({" png | PNG Image ", "no bar here", "gif|GIF|extra"});
  TKeyValueArrayObj list;
  SOFileAssociationList(s, list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetKey(0), "tlx");
  EXPECT_EQ(list.GetValueAt(0), "Settings");
  EXPECT_EQ(list.GetKey(1), "png");
  EXPECT_EQ(list.GetValueAt(1), "PNG Image");
  EXPECT_EQ(list.GetKey(2), "gif");
  EXPECT_EQ(list.GetValueAt(2), "GIF|extra");

  s.SetFileExtensionSettings(false);
  TKeyValueArrayObj without;
  SOFileAssociationList(s, without);
  EXPECT_EQ(without.Count(), 2);

  EXPECT_EQ(SOAutostartOptions(s), 3);
  s.SetEnableParameterTray(true);
  EXPECT_EQ(SOAutostartOptions(s), 7);
  EXPECT_EQ(SOAutostartUseLinks(s), 0);
  s.SetEnableBatchProcessor(true);
  EXPECT_EQ(SOAutostartUseLinks(s), 1);
}

}  // namespace
