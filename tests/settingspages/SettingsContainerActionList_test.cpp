#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "settingspages/SettingsContainerModel.h"
#include "support/TempDir.h"

namespace {

// A page with one action-list control that records reported failures.
struct ListPage : TSettingsContainerModel {
  int32_t tab = AddTab("Actions", -1, "actions");
  int32_t control = AddActionList(tab, "list", "actionlists", "al", 0);
  std::vector<std::string> Failed;
  int32_t Height = -1;
  double Scale = 1.0;

 protected:
  void ActionListCommitFailed(const std::string& APath) override { Failed.push_back(APath); }
  int32_t ActionListPanelHeight(int32_t) const override { return Height; }
  double ActionListScreenScale(bool AUseScreen) const override { return AUseScreen ? Scale : 1.0; }
};

std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SettingsContainerActionList, CommitsToItsSourceAndKeepsEditsItCouldNotStore) {
  TempDir dir;
  ListPage p;
  auto* w = p.ActionListWrapperOf(p.control);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(p.ActionListWrapperOf(-1), nullptr);
  EXPECT_FALSE(p.CommitActionListText(5));

  // Default list: the text becomes the default list's text.
  w->CurrentKind = 2;
  w->PendingText = "T a\n";
  w->Modified = true;
  EXPECT_TRUE(p.CommitActionListText(0));
  EXPECT_EQ(w->DefaultListText, "T a\n");
  EXPECT_FALSE(w->Modified);
  EXPECT_TRUE(w->PendingText.empty());

  // A file that is written.
  w->CurrentKind = 3;
  w->CurrentPath = dir.File("one.al");
  w->PendingText = "T b\n";
  w->Modified = true;
  EXPECT_TRUE(p.CommitActionListText(0));
  EXPECT_EQ(ReadAll(dir.File("one.al")), "T b\n");

  // A file that cannot be written (its folder is a file): the edits stay
  // and the failure is told.
  std::ofstream(dir.File("plain")) << "x";
  w->CurrentPath = dir.File("plain") + "/two.al";
  w->PendingText = "T c\n";
  w->Modified = true;
  EXPECT_FALSE(p.CommitActionListText(0));
  EXPECT_TRUE(w->Modified);
  EXPECT_EQ(w->PendingText, "T c\n");
  EXPECT_EQ(p.Failed, (std::vector<std::string>{dir.File("plain") + "/two.al"}));

  // Saving the settings tries again and still keeps them.
  TConfigSaver doc;
  p.SaveToSettings(doc, false);
  EXPECT_TRUE(w->Modified);
  EXPECT_EQ(p.Failed.size(), 2u);
}

TEST(SettingsContainerActionList, DefaultListTravelsThroughTheSettings) {
  ListPage a;
  a.ActionListWrapperOf(a.control)->DefaultListText = "T \"a b\"\nS 1-3 x\n";
  TConfigSaver doc;
  a.SaveToSettings(doc, false);
  TConfigSaver read;
  ASSERT_TRUE(read.LoadFromText(doc.SaveToText()));
  ListPage b;
  b.LoadFromSettings(read, true, false);
  EXPECT_EQ(b.ActionListWrapperOf(b.control)->DefaultListText, "T \"a b\"\nS 1-3 x\n");
  EXPECT_EQ(b.Decl(b.control).Value, "default");

  // A missing key empties it only when asked to reset.
  TConfigSaver empty;
  b.LoadFromSettings(empty, false, false);
  EXPECT_FALSE(b.ActionListWrapperOf(b.control)->DefaultListText.empty());
  b.LoadFromSettings(empty, true, false);
  EXPECT_TRUE(b.ActionListWrapperOf(b.control)->DefaultListText.empty());
}

TEST(SettingsContainerActionList, PanelHeightIsKeptAtNinetySixDotsPerInch) {
  struct Case {
    int32_t height;
    double scale;
    bool written;
    bool scaleOnLoad;
    int32_t stored;
  };
  const Case cases[] = {
      {140, 1.0, false, false, 140},  // the default height is not written
      {300, 2.0, true, true, 150},
      {280, 2.0, false, true, 140},
      {300, 2.0, true, false, 300},
  };
  for (const Case& k : cases) {
    ListPage a;
    a.Height = k.height;
    a.Scale = k.scale;
    TConfigSaver doc;
    a.SaveToSettings(doc, false);
    int32_t read = 0;
    EXPECT_EQ(doc.TryReadInteger("actions", "height", read), k.written) << k.height;
    ListPage b;
    b.Scale = k.scale;
    b.LoadFromSettings(doc, true, k.scaleOnLoad);
    EXPECT_EQ(b.ActionListWrapperOf(b.control)->StoredHeight, k.stored) << k.height;
  }
}

}  // namespace
