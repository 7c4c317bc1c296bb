// A declared settings page reads a settings text from outside: whatever the
// text holds, the page loads without a crash, each ordered list keeps every
// one of its items exactly once, and what the page writes reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/QelConfig.h"
#include "settingspages/SettingsContainerModel.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

TSettingsContainerControl Field(int32_t ATab, int32_t AType, const std::string& AKey, const std::string& ADefault,
                                int32_t ADefaultInt) {
  TSettingsContainerControl c;
  c.TabIndex = ATab;
  c.ControlType = AType;
  c.Key = AKey;
  c.DefaultValue = ADefault;
  c.DefaultInt = ADefaultInt;
  return c;
}

// Keys that look like numbers sit beside plain ones, as a program may declare them.
struct Page {
  TSettingsContainerModel m;
  int32_t lists[2];
  Page() {
    const int32_t t = m.AddTab("T", -1, "t", scTabTypeCheckBox, true, false);
    const int32_t l = m.AddTab("L", -1, "l", scTabTypeLabel);
    m.AddTab("H", -1, "h", scTabTypeHeader);
    lists[0] = m.AddOrderedList(t, "order", {"a", "b", "1", "0", "x y"}, {});
    lists[1] = m.AddOrderedList(l, "order", {"3", "2"}, {});
    m.AddRadioGroup(t, "mode", "Mode", -1, 20, {{"fast", 10}, {"slow", 20}, {"7", 30}});
    m.AddControl(Field(t, sct::EditLabel, "count", "7", 7));
    m.AddControl(Field(t, sct::Alignment, "align", "left", 0));
    m.AddControl(Field(l, sct::CodePage, "cp", "utf8", 65001));
    m.AddControl(Field(l, sct::DateTimeLabel, "when", "20260101120000", 0));
  }
};

void CheckLists(const Page& APage) {
  for (int32_t list : APage.lists) {
    const TSettingsContainerControl& d = APage.m.Decl(list);
    TIntArray order = d.NumbersA, members = d.Members;
    std::sort(order.begin(), order.end());
    std::sort(members.begin(), members.end());
    Check(order == members);
    Check(APage.m.ParseOrder(list, APage.m.JoinOrder(list)) == d.NumbersA);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, std::size_t ASize) {
  if (ASize > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  for (bool resetMissing : {false, true}) {
    TConfigSaver doc;
    doc.LoadFromText(text);
    Page p;
    p.m.LoadFromSettings(doc, resetMissing, false);
    CheckLists(p);

    // Written and read again by a new page: the same orders and tab states.
    TConfigSaver out;
    p.m.SaveToSettings(out, !resetMissing);
    TConfigSaver in;
    in.LoadFromText(out.SaveToText());
    Page q;
    q.m.LoadFromSettings(in, true, false);
    CheckLists(q);
    for (int32_t list : p.lists) Check(q.m.Decl(list).NumbersA == p.m.Decl(list).NumbersA);
    for (int32_t i = 0; i < p.m.TabCount(); ++i) {
      Check(q.m.Tab(i).Active == p.m.Tab(i).Active);
      Check(q.m.Tab(i).Open == p.m.Tab(i).Open);
    }
    p.m.ResetToDefaults();
    CheckLists(p);
  }
  return 0;
}
