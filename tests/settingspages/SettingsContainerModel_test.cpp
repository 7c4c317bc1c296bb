#include "settingspages/SettingsContainerModel.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "controls/ValueComboBoxModels.h"
#include "core/QelTextFiles.h"
#include "tests/settingspages/Declarations.h"

namespace {

// A page the way a program declares one: a check-box tab with an edit, a
// check box, a radio group, an alignment chooser and an ordered list.
struct Page {
  TSettingsContainerModel m;
  int32_t tab, edit, check, group, align, sizeType, codePage, lineBreak, list, date;
  Page() {
    tab = m.AddTab("General", -1, "general", scTabTypeCheckBox, true, false);
    edit = m.AddControl(Decl(tab, sct::EditLabel, "count", "7", 7));
    check = m.AddControl(Decl(tab, sct::CheckBox, "flag", "0", 0));
    group = m.AddRadioGroup(tab, "mode", "Mode", -1, 20, {{"fast", 10}, {"slow", 20}, {"off", 30}});
    align = m.AddControl(Decl(tab, sct::Alignment, "align", "left", 0));
    sizeType = m.AddControl(Decl(tab, sct::SizeType, "unit", "", 0));
    codePage = m.AddControl(Decl(tab, sct::CodePage, "cp", "utf8", 65001));
    lineBreak = m.AddControl(Decl(tab, sct::LineBreak, "lb", "", 0));
    date = m.AddControl(Decl(tab, sct::DateTimeLabel, "when", "20260101120000", 0));
    list = m.AddOrderedList(tab, "order", {"a", "b", "c"}, {"A", "B", "C"});
  }
};

TEST(SettingsContainerModel, LoadedValuesByTypeTable) {
  // key, stored text, expected value int of declaration (by member pointer)
  struct Case {
    int32_t Page::*decl;
    std::string text;
    int32_t valueInt;
  };
  const Case cases[] = {
      {&Page::edit, " 12 ", 12},           // trimmed integer
      {&Page::edit, "abc", 7},             // letters: the default int, as typed
      {&Page::edit, "99999999999", 7},     // beyond 32 bits
      {&Page::group, "slow", 20},          // option key
      {&Page::group, "nonsense", 20},      // no option: group default
      {&Page::group, "30", 30},            // integer taken as it is
      {&Page::align, "right", 1},
      {&Page::align, "center", 2},
      {&Page::align, "Right", 0},          // case-sensitive, unknown is left
      {&Page::codePage, "utf8", 65001},
      {&Page::lineBreak, "nochar", 7},     // written for "no line break"
      {&Page::lineBreak, " CRLF ", 1310},
      {&Page::lineBreak, "bogus", 3},      // unknown: system
      {&Page::date, "20261214110900", 0},  // a date stamp is no value int
  };
  for (const Case& c : cases) {
    Page p;
    TConfigSaver doc;
    doc.WriteString("general", p.m.Decl(p.*c.decl).Key, c.text);
    p.m.LoadFromSettings(doc, false, false);
    EXPECT_EQ(p.m.Decl(p.*c.decl).Value, c.text) << c.text;
    EXPECT_EQ(p.m.Decl(p.*c.decl).ValueInt, c.valueInt) << c.text;
    EXPECT_TRUE(p.m.Decl(p.*c.decl).Changed);
  }
}

TEST(SettingsContainerModel, SaveWritesOnlyChangedValuesUnlessAll) {
  Page p;
  TConfigSaver none;
  p.m.SetTabActive(p.tab, false);
  p.m.SaveToSettings(none, false);
  EXPECT_FALSE(none.SectionExists("general"));  // inactive, closed, all defaults

  TConfigSaver all;
  p.m.SaveToSettings(all, true);
  std::string v;
  for (const char* key : {"active", "open", "count", "flag", "mode", "align", "cp", "order", "when"})
    EXPECT_TRUE(all.TryReadString("general", key, v)) << key;
  EXPECT_EQ(all.ReadString("general", "order", ""), "a|b|c");
  EXPECT_EQ(all.ReadString("general", "active", ""), "0");

  // Radio options carry no key and are never written themselves.
  EXPECT_EQ(all.Sections.at(0).Keys.size(), 11u);
}

TEST(SettingsContainerModel, RoundTripThroughTextKeepsEveryValue) {
  for (bool writeAll : {false, true}) {
    Page a;
    a.m.StoreControlValue(a.edit, "line1\nline2", 0, 0);
    a.m.StoreControlValue(a.check, "1", 1, 0);
    a.m.StoreControlValue(a.m.Decl(a.group).Members[0], "1", 1, 0);  // "fast"
    a.m.StoreControlValue(a.align, "center", 2, 0);
    a.m.StoreListOrder(a.list, {a.m.Decl(a.list).Members[2], a.m.Decl(a.list).Members[0],
                                a.m.Decl(a.list).Members[1]});
    a.m.SetTabOpen(a.tab, true);
    TConfigSaver doc;
    a.m.SaveToSettings(doc, writeAll);
    TConfigSaver read;
    ASSERT_TRUE(read.LoadFromText(doc.SaveToText()));

    Page b;
    b.m.LoadFromSettings(read, true, false);
    EXPECT_EQ(b.m.Decl(b.edit).Value, "line1\nline2");
    EXPECT_EQ(b.m.Decl(b.check).ValueInt, 1);
    EXPECT_EQ(b.m.Decl(b.group).Value, "fast");
    EXPECT_EQ(b.m.Decl(b.group).ValueInt, 10);
    EXPECT_EQ(b.m.Decl(b.align).ValueInt, 2);
    EXPECT_EQ(b.m.JoinOrder(b.list), "c|a|b");
    EXPECT_TRUE(b.m.Tab(b.tab).Open);
    EXPECT_TRUE(b.m.Tab(b.tab).Active);
    EXPECT_EQ(b.m.Decl(b.codePage).ValueInt, 65001);  // missing key: default
  }
}

TEST(SettingsContainerModel, MissingKeysWithAndWithoutReset) {
  Page p;
  p.m.StoreControlValue(p.edit, "5", 5, 0);
  p.m.SetTabOpen(p.tab, true);
  TConfigSaver empty;
  p.m.LoadFromSettings(empty, false, false);
  EXPECT_EQ(p.m.Decl(p.edit).Value, "5");  // kept
  EXPECT_TRUE(p.m.Tab(p.tab).Open);
  EXPECT_TRUE(p.m.Tab(p.tab).Active);

  TConfigSaver section;
  section.WriteString("general", "other", "x");
  p.m.LoadFromSettings(section, true, false);
  EXPECT_EQ(p.m.Decl(p.edit).Value, "7");  // default
  EXPECT_EQ(p.m.Decl(p.edit).ValueInt, 7);
  EXPECT_FALSE(p.m.Decl(p.edit).Changed);  // still follows the default text
  EXPECT_FALSE(p.m.Tab(p.tab).Open);
  EXPECT_FALSE(p.m.Tab(p.tab).Active);
}

// One default per declaration, whichever default field it set: a reset and
// a load with the key missing give the same value and value int, and saving
// that value writes nothing (and, written all the same, reads back as it).
TEST(SettingsContainerModel, ResetAndMissingKeyGiveTheSameDefault) {
  struct Case {
    const char* what;
    int32_t type;
    std::string defaultValue;
    int32_t defaultInt;
    std::string value;  // expected after either
    int32_t valueInt;
  };
  const Case cases[] = {
      {"number, int only", sct::NumberLabel, "", 50000, "50000", 50000},
      {"number, text only", sct::Number, "3000", 0, "3000", 3000},
      {"number, both", sct::NumberLabel, "3000", 3000, "3000", 3000},
      {"check box, int only", sct::CheckBox, "", 1, "1", 1},
      {"check box, text only", sct::CheckBox, "1", 0, "1", 1},
      {"check box, neither", sct::CheckBox, "", 0, "0", 0},
      {"check panel, int only", sct::CheckPanel, "", 1, "1", 1},
      {"radio button, int only", sct::RadioButton, "", 1, "1", 1},
      {"edit, int only", sct::EditLabel, "", 5, "", 5},
      {"edit, number text only", sct::Edit, " 12 ", 0, " 12 ", 12},
      {"edit, words", sct::Edit, "abc", 0, "abc", 0},
      {"ID chooser, int only", sct::IDComboLabel, "", 2, "b", 2},
      {"ID chooser, text only", sct::IDCombo, "c", 0, "c", 3},
      {"alignment, int only", sct::Alignment, "", 2, "center", 2},
      {"alignment, text only", sct::Alignment, "right", 0, "right", 1},
      {"size unit, int only", sct::SizeType, "", static_cast<int32_t>(sizeTypeKB), "KB",
       static_cast<int32_t>(sizeTypeKB)},
      {"code page, int only", sct::CodePage, "", 65001, EncodingKeyName(65001), 65001},
      {"code page, text only", sct::CodePage, "utf8", 0, "utf8", 65001},
      {"line break, int only", sct::LineBreak, "", 1310, LineBreakAsIsoText(1310), 1310},
      {"line break, text only", sct::LineBreak, "lf", 0, "lf", 10},
      {"folder", sct::Folder, "/tmp", 0, "/tmp", 0},
  };
  for (const Case& c : cases) {
    auto make = [&](TSettingsContainerModel& m) {
      const int32_t tab = m.AddTab("General", -1, "general", scTabTypeLabel);
      TSettingsContainerControl d = Decl(tab, c.type, "key", c.defaultValue, c.defaultInt);
      d.ItemListIndex = m.AddItemList({{1, "a", -1, "A"}, {2, "b", -1, "B"}, {3, "c", -1, "C"}});
      return m.AddControl(d);
    };
    TSettingsContainerModel reset, loaded;
    const int32_t r = make(reset), l = make(loaded);
    reset.StoreControlValue(r, "x", 77, 0);
    reset.ResetToDefaults();
    loaded.StoreControlValue(l, "x", 77, 0);
    TConfigSaver empty;
    loaded.LoadFromSettings(empty, true, false);
    for (const TSettingsContainerModel* m : {&reset, &loaded}) {
      const char* how = m == &reset ? "reset" : "missing key";
      EXPECT_EQ(m->Decl(r).Value, c.value) << c.what << ", " << how;
      EXPECT_EQ(m->Decl(r).ValueInt, c.valueInt) << c.what << ", " << how;
    }
    // A new page starts with the same default.
    TSettingsContainerModel fresh;
    const int32_t f = make(fresh);
    EXPECT_EQ(fresh.Decl(f).Value, c.value) << c.what << ", declared";
    EXPECT_EQ(fresh.Decl(f).ValueInt, c.valueInt) << c.what << ", declared";

    TConfigSaver some, all;
    reset.SaveToSettings(some, false);
    std::string written;
    EXPECT_FALSE(some.TryReadString("general", "key", written)) << c.what << ": " << written;
    reset.SaveToSettings(all, true);
    TSettingsContainerModel again;
    const int32_t a = make(again);
    again.LoadFromSettings(all, true, false);
    EXPECT_EQ(again.Decl(a).Value, c.value) << c.what << ", written";
    EXPECT_EQ(again.Decl(a).ValueInt, c.valueInt) << c.what << ", written";
  }
}

// A stored number the field does not offer is loaded as the nearest number
// it offers, so the field, the value the program reads and the text saved
// back agree: outside the range the limit or the highest step; between two
// steps of a list the nearer step (a half to the even step, counted from
// the minimum). A field that takes typed numbers keeps one between steps.
TEST(SettingsContainerModel, LoadedNumbersComeToWhatTheFieldOffers) {
  struct Case {
    TIntArray range;  // {minimum, maximum, step}; empty: none declared
    std::string text;
    std::string value;  // expected value text, also what is saved
    int32_t valueInt;
    bool editing = false;
  };
  const TIntArray tens{10, 100, 10}, thousands{0, 100000, 1000}, typed{0, 2000000000, 1}, odd{0, 95, 10};
  const TIntArray unlisted{0, 2000000, 1000};  // more steps than a list shows: typed
  const Case cases[] = {
      {tens, "500", "100", 100},                  // above
      {tens, "5", "10", 10},                      // below
      {tens, "-5", "10", 10},
      {tens, "55", "50", 50},                     // between, halfway: the even step
      {tens, "65", "70", 70},
      {tens, "75", "70", 70},
      {tens, "11", "10", 10},                     // between: the nearer step
      {tens, "69", "70", 70},
      {tens, "99", "100", 100},
      {tens, "40", "40", 40},                     // on a step
      {tens, "100", "100", 100},                  // the limits themselves
      {tens, "10", "10", 10},
      {tens, " 70 ", " 70 ", 70},                 // on a step with blanks: as stored
      {tens, " 72 ", "70", 70},
      {tens, "abc", "10", 10},                    // no number: the default
      {tens, "55", "55", 55, true},               // typed numbers allowed: as stored
      {tens, "500", "100", 100, true},
      {thousands, "250000", "100000", 100000},
      {thousands, "37500", "38000", 38000},
      {thousands, "36500", "36000", 36000},
      {thousands, "37499", "37000", 37000},
      {thousands, "abc", "0", 0},                 // no number: the default, also when 0 is a step
      {unlisted, "37500", "37500", 37500},
      {unlisted, "2000500", "2000000", 2000000},
      {typed, "-5", "0", 0},
      {typed, "99999999999", "2000000000", 2000000000},  // beyond 32 bits: the limit on its side
      {typed, "-99999999999", "0", 0},
      {odd, "500", "90", 90},                     // above: the highest step
      {odd, "93", "90", 90},                      // between the highest step and the maximum
      {odd, "95", "90", 90},
      {odd, "86", "90", 90},
      {{}, "50000", "50000", 50000},              // no range declared: as stored
      {{50, 10, 1}, "5", "5", 5},                 // no valid range: as stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " +
                 (c.range.empty() ? std::string("none")
                                  : std::to_string(c.range[0]) + ".." + std::to_string(c.range[1]) + " step " +
                                        std::to_string(c.range[2])) +
                 (c.editing ? ", typed" : ""));
    TSettingsContainerModel m;
    const int32_t tab = m.AddTab("General", -1, "general", scTabTypeLabel);
    TSettingsContainerControl d = Decl(tab, sct::NumberLabel, "n", "", c.range.empty() ? 0 : c.range[0]);
    d.NumbersA = c.range;
    d.AllowEditing = c.editing;
    const int32_t j = m.AddControl(d);
    TConfigSaver doc;
    doc.WriteString("general", "n", c.text);
    m.LoadFromSettings(doc, false, false);
    EXPECT_EQ(m.Decl(j).Value, c.value);
    EXPECT_EQ(m.Decl(j).ValueInt, c.valueInt);
    TConfigSaver saved;
    m.SaveToSettings(saved, true);
    EXPECT_EQ(saved.ReadString("general", "n", "-"), c.value);
  }
}

// What a number field's stored text reads as, claim by claim as the header
// gives it; no number gives the default (50).
TEST(SettingsContainerModel, StoredNumberTextReadsAsTheHeaderSays) {
  const struct {
    const char* text;
    int32_t valueInt;
  } cases[] = {
      {"+5", 5},          {"-5", -5},     {"0042", 42},   {" 42 ", 42},   {"\t42\n", 42},
      {"0x10", 16},       {"0X1f", 31},   {"$10", 16},    {"1e3", 50},    {"2.5", 50},
      {"1,000", 50},      {"0x", 50},     {"abc", 50},    {"", 50},       {"0x1FFFFFFFF", 50},
      {"99999999999", 100000},            {"-99999999999", -100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TSettingsContainerModel m;
    const int32_t tab = m.AddTab("General", -1, "general", scTabTypeLabel);
    TSettingsContainerControl d = Decl(tab, sct::NumberLabel, "n", "", 50);
    d.NumbersA = {-100, 100000, 1};
    const int32_t j = m.AddControl(d);
    TConfigSaver doc;
    doc.WriteString("general", "n", c.text);
    m.LoadFromSettings(doc, false, false);
    EXPECT_EQ(m.Decl(j).ValueInt, c.valueInt);
  }
}

// A number field whose stored text is no number (letters, a decimal,
// nothing, more digits than 32 bits hold where no limit applies) takes its
// default: the field shows it, the program reads it, and a save writes it,
// not the text (a default-only save writes nothing).
TEST(SettingsContainerModel, NumberFieldHoldingNoNumberTakesItsDefault) {
  struct Case {
    std::string text;
    std::string value;  // expected value text
    int32_t valueInt;
  };
  const Case cases[] = {
      {"abc", "50000", 50000},
      {"37500.0", "50000", 50000},
      {"", "50000", 50000},
      {"   ", "50000", 50000},
      {"12abc", "50000", 50000},
      {"- 5", "50000", 50000},
      {" 12 ", " 12 ", 12},  // a whole number with blanks, as every loaded value
      {"0", "0", 0},
      {"37500", "37500", 37500},
  };
  const TIntArray typed{0, 2000000000, 1};
  for (int32_t type : {sct::Number, sct::NumberLabel}) {
    for (bool ranged : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\", type " + std::to_string(type) + (ranged ? ", range" : ", no range"));
        TSettingsContainerModel m;
        const int32_t tab = m.AddTab("General", -1, "general", scTabTypeLabel);
        TSettingsContainerControl d = Decl(tab, type, "limit", "", 50000);
        if (ranged) d.NumbersA = typed;
        const int32_t j = m.AddControl(d);
        TConfigSaver doc;
        doc.WriteString("general", "limit", c.text);
        m.LoadFromSettings(doc, false, false);
        EXPECT_EQ(m.Decl(j).Value, c.value);
        EXPECT_EQ(m.Decl(j).ValueInt, c.valueInt);
        TConfigSaver all, changed;
        m.SaveToSettings(all, true);
        EXPECT_EQ(all.ReadString("general", "limit", "-"), c.value);
        m.SaveToSettings(changed, false);
        EXPECT_EQ(changed.ReadString("general", "limit", "-"), c.value == "50000" ? "-" : c.value);
      }
    }
  }
  // More digits than 32 bits hold: the limit on its side where the field has
  // one, else no number.
  for (bool ranged : {false, true}) {
    TSettingsContainerModel m;
    const int32_t tab = m.AddTab("General", -1, "general", scTabTypeLabel);
    TSettingsContainerControl d = Decl(tab, sct::NumberLabel, "limit", "", 50000);
    if (ranged) d.NumbersA = typed;
    const int32_t j = m.AddControl(d);
    TConfigSaver doc;
    doc.WriteString("general", "limit", "99999999999");
    m.LoadFromSettings(doc, false, false);
    EXPECT_EQ(m.Decl(j).ValueInt, ranged ? 2000000000 : 50000) << ranged;
  }
}

TEST(SettingsContainerModel, OrderedListsFromTheFile) {
  struct Case {
    std::string stored;
    std::string order;
  };
  // members a, b, c (declarations 0, 1, 2 of the list page below)
  const Case cases[] = {
      {"b|c|a", "b|c|a"},
      {"b|x|a|b", "b|a|c"},       // unknown key dropped, duplicate dropped, missing appended
      {"", "a|b|c"},
      {"|||", "a|b|c"},
      {"5|-1|2147483647", "a|b|c"},  // indices that name no member never enter the order
      {"3|0", "a|b|c"},           // 3 is the list itself, not a member
      {"2|0|1", "c|a|b"},         // member indices are accepted
      {"c", "c|a|b"},
  };
  for (const Case& c : cases) {
    TSettingsContainerModel m;
    const int32_t tab = m.AddTab("T", -1, "t");
    const int32_t list = m.AddOrderedList(tab, "order", {"a", "b", "c"}, {});
    TConfigSaver doc;
    doc.WriteString("t", "order", c.stored);
    m.LoadFromSettings(doc, true, false);
    EXPECT_EQ(m.JoinOrder(list), c.order) << c.stored;
    for (int32_t idx : m.Decl(list).NumbersA) EXPECT_TRUE(idx >= 0 && idx <= 2) << c.stored;
  }
}

TEST(SettingsContainerModel, OrderedListsWithNumbersAsKeysRoundTrip) {
  // Keys that look like indices must still name their own members.
  TSettingsContainerModel m;
  const int32_t tab = m.AddTab("T", -1, "t");
  const int32_t list = m.AddOrderedList(tab, "order", {"1", "0", "x"}, {});
  const TIntArray members = m.Decl(list).Members;
  for (const TIntArray& order : {TIntArray{members[0], members[1], members[2]},
                                 TIntArray{members[1], members[0], members[2]},
                                 TIntArray{members[2], members[1], members[0]}}) {
    m.StoreListOrder(list, order);
    const std::string text = m.JoinOrder(list);
    EXPECT_EQ(m.ParseOrder(list, text), order) << text;
  }
  EXPECT_EQ(m.ParseOrder(list, "0|1"), (TIntArray{members[1], members[0], members[2]}));
}

TEST(SettingsContainerModel, ReorderReportsAndDropsNonMembers) {
  TSettingsContainerModel m;
  const int32_t tab = m.AddTab("T", -1, "t");
  const int32_t list = m.AddOrderedList(tab, "order", {"a", "b"}, {});
  int32_t reported = -1;
  m.OnCustomTabValueChange = [&](void*, int32_t id, const std::string&, int32_t, double) { reported = id; };
  m.StoreListOrder(list, {1, 99, 0});
  EXPECT_EQ(reported, list);
  EXPECT_EQ(m.JoinOrder(list), "b|a");
  m.ResetToDefaults();
  EXPECT_EQ(m.JoinOrder(list), "a|b");
}

TEST(SettingsContainerModel, ChangeReportsFollowTabKindAndActivity) {
  struct Case {
    TSettingsContainerStandardTabType kind;
    bool active, reportInactive, onlyIfActive;
    int custom, standard;
  };
  const Case cases[] = {
      {scStandardTabNone, true, false, true, 1, 0},
      {scStandardTabNone, false, false, true, 0, 0},
      {scStandardTabNone, false, true, true, 1, 0},
      {scStandardTabNone, false, false, false, 1, 0},
      {scStandardTabLineBreaks, true, false, true, 0, 1},
  };
  for (const Case& c : cases) {
    struct M : TSettingsContainerModel {
      void Set(TSettingsContainerStandardTabType k, bool r) {
        FTabs[0].StandardTabType = k;
        FTabs[0].ReportWhenInactive = r;
      }
    } m;
    const int32_t tab = m.AddTab("T", -1, "t", scTabTypeCheckBox, c.active);
    m.Set(c.kind, c.reportInactive);
    m.SetExecuteValueChangeOnlyIfTabActive(c.onlyIfActive);
    const int32_t e = m.AddControl(Decl(tab, sct::Edit, "e", ""));
    int custom = 0, standard = 0;
    m.OnCustomTabValueChange = [&](void*, int32_t, const std::string&, int32_t, double) { ++custom; };
    m.OnStandardTabValueChange = [&](void*, int32_t, TSettingsContainerStandardTabType) { ++standard; };
    m.StoreControlValue(e, "x", 0, 0);
    EXPECT_EQ(custom, c.custom);
    EXPECT_EQ(standard, c.standard);
    EXPECT_EQ(m.Decl(e).Value, "x");  // stored whether reported or not
  }
}

TEST(SettingsContainerModel, RadioOptionStoresInItsGroupAndNoValueMarkerStoresNothing) {
  Page p;
  int32_t reported = -1;
  std::string value;
  p.m.OnCustomTabValueChange = [&](void*, int32_t id, const std::string& v, int32_t, double) {
    reported = id;
    value = v;
  };
  p.m.StoreControlValue(p.m.Decl(p.group).Members[2], "1", 1, 0);
  EXPECT_EQ(reported, p.group);
  EXPECT_EQ(value, "off");
  EXPECT_EQ(p.m.Decl(p.group).ValueInt, 30);

  reported = -1;
  p.m.StoreControlValue(p.edit, kSettingsContainerNoValue, 0, 0);
  EXPECT_EQ(reported, -1);
  EXPECT_EQ(p.m.Decl(p.edit).Value, "7");
  EXPECT_TRUE(p.m.Decl(p.edit).Changed);
}

TEST(SettingsContainerModel, TabCountsAndGroups) {
  TSettingsContainerModel m;
  const int32_t h1 = m.AddTab("Group one", -1, "h1", scTabTypeHeader);
  m.AddTab("a", -1, "a", scTabTypeCheckBox, true);
  m.AddTab("b", -1, "b", scTabTypeCheckBox, true);
  m.AddTab("label", -1, "l", scTabTypeLabel);  // active, but no check-box tab
  const int32_t h2 = m.AddTab("Group two (9)", -1, "h2", scTabTypeHeader);
  const int32_t c = m.AddTab("c", -1, "c", scTabTypeCheckBox, false);
  m.UpdateTabCounts();
  EXPECT_EQ(m.Tab(h1).Caption, "Group one (2)");
  EXPECT_EQ(m.Tab(h2).Caption, "Group two");
  EXPECT_EQ(m.TabActiveCount(), 2);
  EXPECT_EQ(m.CountActiveCheckTabsInGroup(h1), 2);

  m.SetTabActive(c, true);
  m.UpdateTabCounts();
  EXPECT_EQ(m.Tab(h2).Caption, "Group two (1)");
  m.SetShowNumberOfCheckedTabs(false);
  EXPECT_EQ(m.Tab(h1).Caption, "Group one");

  m.OpenActiveGroups();
  EXPECT_TRUE(m.Tab(h1).Open);
  EXPECT_TRUE(m.Tab(h2).Open);
  EXPECT_EQ(m.CountOpenTabs(), 2);
  m.CloseAllTabs();
  EXPECT_EQ(m.CountOpenTabs(), 0);
}

TEST(SettingsContainerModel, OpenCloseAllAndActivateAll) {
  TSettingsContainerModel m;
  const int32_t h1 = m.AddTab("one", -1, "h1", scTabTypeHeader);
  const int32_t a = m.AddTab("a", -1, "a", scTabTypeCheckBox, false);
  const int32_t b = m.AddTab("b", -1, "b", scTabTypeCheckBox, true);
  const int32_t l = m.AddTab("label", -1, "l", scTabTypeLabel);
  const int32_t h2 = m.AddTab("two", -1, "h2", scTabTypeHeader);
  const int32_t c = m.AddTab("c", -1, "c", scTabTypeCheckBox, false);
  std::vector<std::pair<int32_t, bool>> reports;
  m.OnTabActivationChange = [&](void*, int32_t tab, bool state) { reports.emplace_back(tab, state); };

  // Closed page: the toggle opens only the groups with an active tab.
  EXPECT_TRUE(m.ToggleAllTabs());
  EXPECT_TRUE(m.Tab(h1).Open);
  EXPECT_FALSE(m.Tab(h2).Open);
  // Something open: everything closes, the group open and any other tab.
  m.SetTabOpen(c, true);
  EXPECT_FALSE(m.ToggleAllTabs());
  EXPECT_EQ(m.CountOpenTabs(), 0);

  // Activate all reports only the tabs that change, after the counts.
  m.OnTabActivationChange = [&](void*, int32_t tab, bool state) {
    reports.emplace_back(tab, state);
    EXPECT_EQ(m.Tab(h2).Caption, state ? "two (1)" : "two");
  };
  m.SetAllCheckTabsActive(true);
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, bool>>{{a, true}, {c, true}}));
  EXPECT_EQ(m.TabActiveCount(), 3);
  EXPECT_EQ(m.Tab(h1).Caption, "one (2)");
  reports.clear();
  m.SetAllCheckTabsActive(false);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_EQ(m.TabActiveCount(), 0);
  EXPECT_TRUE(m.Tab(l).Active);  // a label tab is always active
  EXPECT_FALSE(m.Tab(b).Active);

  // Nothing active anywhere: the toggle opens nothing, yet the item is checked.
  EXPECT_TRUE(m.ToggleAllTabs());
  EXPECT_EQ(m.CountOpenTabs(), 0);
}

TEST(SettingsContainerModel, BadFilesLoadAsDefaultsAndNeverCrash) {
  const char* texts[] = {
      "[general]\nactive=yes\nopen=2\ncount=\nflag=\x01\x02\nmode=\norder=|||||\ncp=no-such-code\n",
      "[general]\norder=0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20\n",
      "[general]\n=\n[general]\nactive\n",
      "",
  };
  for (const char* t : texts) {
    Page p;
    TConfigSaver doc;
    doc.LoadFromText(t);
    p.m.LoadFromSettings(doc, true, false);
    EXPECT_EQ(p.m.JoinOrder(p.list), "a|b|c");
    TConfigSaver out;
    p.m.SaveToSettings(out, true);
    EXPECT_EQ(out.ReadString("general", "order", ""), "a|b|c");
    EXPECT_FALSE(p.m.Tab(p.tab).Open);  // "2" is no Boolean
  }
}

TEST(SettingsContainerModel, PageWithoutTabsDoesNothing) {
  TSettingsContainerModel m;
  int events = 0;
  m.OnCustomTabValueChange = [&](void*, int32_t, const std::string&, int32_t, double) { ++events; };
  TConfigSaver doc;
  m.SaveToSettings(doc, true);
  m.LoadFromSettings(doc, true, false);
  m.ResetToDefaults();
  EXPECT_TRUE(doc.Sections.empty());
  EXPECT_EQ(events, 0);
}

}  // namespace
