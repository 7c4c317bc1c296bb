#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/SettingsCorpus.h"
#include "settingspages/QelActionListObjetcs.h"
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
  double ActionListPixelsPerInch() const override { return 96 * Scale; }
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

// A list whose parameter was written in its nearest form is stored with the
// actions beside it as they are, and the save names where it went: the
// list's file, or the settings key of the list kept in the settings. A list
// without one names nothing.
TEST(SettingsContainerActionList, NamesTheListStoredWithAParameterInItsNearestForm) {
  TempDir dir;
  ListPage p;
  RegisterActionType(p.ActionList, [] {
    TActionListActionType t;
    t.Name = "T";
    t.Param1Kind = 2;
    t.Param2Kind = 1;
    return t;
  }());
  auto* w = p.ActionListWrapperOf(p.control);
  ASSERT_NE(w, nullptr);
  auto edit = [&](const std::string& AMiddle) {
    w->PendingText.clear();
    for (const std::string& p1 : {std::string("one\\\\n\nline"), AMiddle, std::string("C:\\x\\")})
      w->PendingText += ActionListLine(p.ActionList, 0, "", p1, "two \\r", 0, &w->PendingShortened) + "\n";
    w->Modified = true;
  };
  auto params = [&](const std::string& AText) {
    TActionListObject back = p.ActionList;
    ParseActionListText(back, AText, true);
    std::vector<std::string> r;
    for (const auto& a : back.Actions) r.push_back(a.Param1 + "|" + a.Param2);
    return r;
  };
  const std::vector<std::string> stored{"one\\\\n\nline|two \\r", "C:\\a\nC:\\b|two \\r", "C:\\x\\|two \\r"};

  // A list in its own file.
  w->CurrentKind = 3;
  w->CurrentPath = dir.File("one.al");
  edit("C:\\a\\\nC:\\b");
  ASSERT_TRUE(p.CommitActionListText(0));
  std::string text;
  ASSERT_TRUE(LoadActionListFile(dir.File("one.al"), text));
  EXPECT_EQ(params(text), stored);
  EXPECT_EQ(p.ShortenedActionLists, TStrArray{dir.File("one.al")});
  EXPECT_FALSE(w->PendingShortened);

  // The list kept in the settings, named by each save that writes it.
  w->CurrentKind = 2;
  edit("C:\\a\\\nC:\\b");
  p.ShortenedActionLists.clear();
  TConfigSaver doc;
  p.SaveToSettings(doc, false);
  EXPECT_EQ(params(doc.ReadString("actions", "default", "")), stored);
  EXPECT_EQ(p.ShortenedActionLists, TStrArray{"[actions] default"});
  TConfigSaver again;
  p.SaveToSettings(again, false);
  EXPECT_EQ(p.ShortenedActionLists, (TStrArray{"[actions] default", "[actions] default"}));

  // A list read from the settings, or one whose parameters are all carried,
  // names nothing.
  p.LoadFromSettings(again, true, false);
  p.ShortenedActionLists.clear();
  TConfigSaver read;
  p.SaveToSettings(read, false);
  w->CurrentKind = 3;
  edit("C:\\a\nC:\\b");
  ASSERT_TRUE(p.CommitActionListText(0));
  EXPECT_TRUE(p.ShortenedActionLists.empty());
}

// Every parameter text the editor writes into a list file reads back from
// the file byte for byte: text that is no UTF-8, or that the encoding
// detection would take for another encoding, gets the UTF-8 mark, and a
// list that reads back without it is written as it was.
TEST(SettingsContainerActionList, EveryWrittenParameterReadsBackFromItsFile) {
  TempDir dir;
  ListPage p;
  auto* w = p.ActionListWrapperOf(p.control);
  ASSERT_NE(w, nullptr);
  TActionListObject list;
  TActionListActionType type;
  type.Name = "E";
  type.Param1Kind = type.Param2Kind = 1;
  type.OptionTypes = ActionOptionBit(alOptTypeParam1CanBeEmptyString) | ActionOptionBit(alOptTypeParam2CanBeEmptyString);
  const int32_t t = RegisterActionType(list, type);
  w->CurrentKind = 3;
  w->CurrentPath = dir.File("values.al");
  for (const std::string& v : settingscorpus::Values()) {
    // The escape form has no way to write a backslash right before a line
    // break: it reads back as the text "\r" or "\n".
    if (v.find("\\\r") != std::string::npos || v.find("\\\n") != std::string::npos) continue;
    SCOPED_TRACE(::testing::PrintToString(v.substr(0, 30)));
    const std::string line = ActionListLine(list, t, "", v, "second", 0) + "\n";
    w->PendingText = line;
    ASSERT_TRUE(p.CommitActionListText(0));
    const std::string bytes = ReadAll(w->CurrentPath);
    // Plain text is written as before.
    if (std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      EXPECT_TRUE(bytes == line);
    }
    std::string text;
    ASSERT_TRUE(LoadActionListFile(w->CurrentPath, text));
    ParseActionListText(list, text, true);
    ASSERT_EQ(ActionCount(list), 1);
    EXPECT_TRUE(list.Actions[0].Param1 == v);
    EXPECT_EQ(list.Actions[0].Param2, "second");
  }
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

// Starts of a program one after the other, each loading what the one before
// saved: the views show the height a user set, and the designed height
// scaled once, at every start and resolution.
TEST(SettingsContainerActionList, ViewsHeightComesBackAsSetAtEveryStart) {
  struct Case {
    double ppi;
    int32_t saved;  // 0: nothing saved
    int32_t shown;
  };
  const Case cases[] = {
      {96, 0, 140},  {96, 400, 400},  {192, 0, 280},  {192, 400, 400},
      {144, 0, 210}, {144, 401, 401}, {120, 333, 333}, {192, 281, 281},
  };
  for (const Case& k : cases) {
    auto doc = std::make_unique<TConfigSaver>();
    if (k.saved) doc->WriteInteger("actions", "height", k.saved);
    for (int start = 1; start <= 4; ++start) {
      ListPage p;
      p.Scale = k.ppi / 96;
      p.LoadFromSettings(*doc, true, true);
      p.Height = p.TakeStoredActionListHeight(p.control);
      EXPECT_EQ(p.Height, k.shown) << k.saved << " at " << k.ppi << " dpi, start " << start;
      EXPECT_EQ(p.TakeStoredActionListHeight(p.control), 0) << "taken once";
      doc = std::make_unique<TConfigSaver>();
      p.SaveToSettings(*doc, false);
      int32_t saved = 0;
      EXPECT_EQ(doc->TryReadInteger("actions", "height", saved), k.saved != 0) << k.ppi << " dpi, start " << start;
      EXPECT_EQ(saved, k.saved) << k.ppi << " dpi, start " << start;
    }
  }
}

}  // namespace
