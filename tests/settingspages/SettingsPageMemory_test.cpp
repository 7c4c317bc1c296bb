// A declared settings page when memory runs out anywhere: loading it from a
// settings document and saving it into one, each tried with its 1st, 2nd,
// 3rd, ... allocation refused, leave page and document as they were or as
// asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settingspages/SettingsContainerModel.h"
#include "tests/support/AllocationSweep.h"
#include "tests/settingspages/Declarations.h"

namespace {

// A page as a program declares one: two tabs with an edit, a check box, a
// radio group and an ordered list.
struct Page {
  TSettingsContainerModel m;
  int32_t tab, other, edit, check, group, list;
  Page() {
    tab = m.AddTab("General", -1, "general-settings-of-the-page", scTabTypeCheckBox, true, false);
    other = m.AddTab("Other", -1, "other-settings-of-the-page", scTabTypeCheckBox, false, false);
    edit = m.AddControl(Decl(tab, sct::EditLabel, "a-text-with-a-long-key", "a default text long enough", 0));
    check = m.AddControl(Decl(other, sct::CheckBox, "a-flag-with-a-long-key", "0", 0));
    group = m.AddRadioGroup(tab, "a-mode-with-a-long-key", "Mode", -1, 20, {{"fast", 10}, {"slow", 20}});
    list = m.AddOrderedList(other, "an-order-with-a-long-key", {"a", "b", "c"}, {"A", "B", "C"});
  }
  // Every value the page holds, as text.
  std::string State() const {
    std::string s;
    for (int32_t j = 0; j < m.ControlCount(); ++j) s += m.Decl(j).Value + "=" + std::to_string(m.Decl(j).ValueInt) + ";";
    for (int32_t i = 0; i < m.TabCount(); ++i) s += std::to_string(m.Tab(i).Active) + std::to_string(m.Tab(i).Open);
    return s + m.JoinOrder(list);
  }
};

TConfigSaver StoredSettings() {
  TConfigSaver doc;
  doc.WriteString("general-settings-of-the-page", "a-text-with-a-long-key", "a stored text long enough for the heap");
  doc.WriteBool("general-settings-of-the-page", "open", true);
  doc.WriteBool("other-settings-of-the-page", "active", true);
  doc.WriteString("other-settings-of-the-page", "a-flag-with-a-long-key", "1");
  doc.WriteString("other-settings-of-the-page", "an-order-with-a-long-key", "c|a|b");
  return doc;
}

}  // namespace

TEST(SettingsPageMemory, LoadingIsWholeOrUntouched) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  TConfigSaver doc = StoredSettings();
  const std::string before = Page().State();
  Page model;
  model.m.LoadFromSettings(doc, true, false);
  const std::string asked = model.State();
  ASSERT_NE(asked, before);
  testalloc::SweepAllocationFailures("settings page: load", [&](const testalloc::TSweepPoint& p) {
    Page page;
    p.Run([&] { page.m.LoadFromSettings(doc, true, false); });
    const std::string after = page.State();
    EXPECT_TRUE(after == before || after == asked) << "neither as it was nor as asked: " << after;
    EXPECT_EQ(page.m.MemoryShort(), after != asked);
    EXPECT_FALSE(page.m.Loading());
    // Still usable: loads whole with memory.
    page.m.LoadFromSettings(doc, true, false);
    EXPECT_EQ(page.State(), asked);
  });
}

TEST(SettingsPageMemory, SavingIsWholeOrUntouched) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  TConfigSaver stored = StoredSettings();
  Page model;
  model.m.LoadFromSettings(stored, true, false);
  TConfigSaver start;
  start.WriteString("unrelated-section-of-the-file", "a-key-with-a-long-name", "a value long enough for the heap");
  const std::string before = start.SaveToText();
  TConfigSaver written = start;
  model.m.SaveToSettings(written, true);
  const std::string asked = written.SaveToText();
  ASSERT_NE(asked, before);
  testalloc::SweepAllocationFailures("settings page: save", [&](const testalloc::TSweepPoint& p) {
    TConfigSaver doc = start;
    p.Run([&] { model.m.SaveToSettings(doc, true); });
    const std::string after = doc.SaveToText();
    EXPECT_TRUE(after == before || after == asked) << "neither as it was nor as asked";
    EXPECT_EQ(model.m.MemoryShort(), after != asked);
  });
}
