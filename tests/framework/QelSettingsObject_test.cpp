#include "framework/QelSettingsObject.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "lang/SprResGlobal.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Records what the settings object asks of the window layer.
struct FakeUI : TSettingsObjUI {
  std::vector<TSettingsMessage>* Messages;
  std::string TextAnswer = std::string(1, '\0');
  std::string ListAnswer = std::string(1, '\0');
  TStrArray* ListOffered;
  bool Window = false;
  int* Updates;
  FakeUI(std::vector<TSettingsMessage>* AMessages, TStrArray* AOffered, int* AUpdates)
      : Messages(AMessages), ListOffered(AOffered), Updates(AUpdates) {}
  bool WindowExists() const override { return Window; }
  void UpdateWindowControls() override { ++*Updates; }
  void ShowMessage(const TSettingsMessage& M) override { Messages->push_back(M); }
  std::string FileAnswer;
  std::string InputText(int32_t, int32_t, int32_t, int32_t) override { return TextAnswer; }
  std::string SaveFileDialog(int32_t, const std::string&, const std::string&, const std::string&) override {
    return FileAnswer;
  }
  std::string InputList(int32_t, int32_t, int32_t, int32_t, const TStrArray& AItems) override {
    *ListOffered = AItems;
    return ListAnswer;
  }
  bool YesAnswer = false;
  std::vector<std::pair<int32_t, std::string>> Questions;
  bool AskYesNo(int32_t ATitleID, const std::string& AText) override {
    Questions.emplace_back(ATitleID, AText);
    return YesAnswer;
  }
};

// A settings object with a private per-user folder (XDG_CONFIG_HOME), a
// private program folder and a settings extension of its own.
class SettingsFiles : public TempConfigHome {
 protected:
  void SetUp() override {
    std::string tag = std::to_string(::getpid());
    FExt = "tx" + tag;
    FSettings = MakeSettings();
    SetCmdLineItems({Prog()});
  }
  void TearDown() override {
    FSettings.reset();
    SetCmdLineItems({});
  }
  // The program file's path: its folder is the program folder.
  std::string Prog() const { return FAppDir.File("prog"); }
  TempDir FAppDir{"qelapp"};

  // Two custom tabs and the save tab with one option of every kind.
  std::unique_ptr<TSettingsObj> MakeSettings() {
    auto s = std::make_unique<TSettingsObj>();
    s->SetProgName("Tintlet");
    s->SetProgFileExtSettings(FExt);
    s->SetUI(std::make_unique<FakeUI>(&FMessages, &FOffered, &FUpdates));
    s->AddCustomTab(14, "general");
    s->AddCustomTab(546, "clipboard");
    EXPECT_EQ(s->AddLabel(0, 1, true, false, 0, 0, -1), 0);
    EXPECT_EQ(s->AddCheckBox(0, 2, false, "check", true, -1, false, 0), 1);
    EXPECT_EQ(s->AddCheckBox(0, 3, true, "radio", false, -1, false, 0), 2);
    EXPECT_EQ(s->AddEdit(1, "edit", " ", -1, false, 0, 50), 3);
    EXPECT_EQ(s->AddComboBox(0, 387, false, "decimalplaces", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "2", -1,
                            false, 0, 0),
              4);
    EXPECT_EQ(s->AddComboBox(1, 5, true, "combo", {"a", "b"}, "a", -1, false, 0, 0), 5);
    EXPECT_EQ(s->AddRadioGroup(0, "tintletmode", 1, -1), 6);
    EXPECT_EQ(s->AddRadioGroupButton(0, 6, 1, "clickmoveclick", 7, false, 0, 0, -1), 7);
    EXPECT_EQ(s->AddRadioGroupButton(0, 6, 0, "clickholdrelease", 8, false, 0, 0, -1), 8);
    EXPECT_EQ(s->AddDefaultsButton(1, 227, {3, 5}, false, 14, -1), 9);
    EXPECT_EQ(s->AddSaveCheckBox(969, "colorlist", false, 93), 93);
    return s;
  }

  FakeUI& UI() { return static_cast<FakeUI&>(FSettings->UI()); }
  std::string UserDir() const { return GetSettingsDirectory("Tintlet"); }
  std::string StartName() const { return "start." + FExt; }

  std::string FExt;
  std::vector<TSettingsMessage> FMessages;
  TStrArray FOffered;
  int FUpdates = 0;
  std::unique_ptr<TSettingsObj> FSettings;
};

}  // namespace

TEST(SettingsRegistry, SlotAllocation) {
  TSettingsObj s;
  EXPECT_EQ(s.AddEdit(0, "a", "", 5, false, 0, 0), 5);
  ASSERT_EQ(s.CustomControls().size(), 6u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(s.CustomControls()[i].Used);
    EXPECT_EQ(s.CustomControls()[i].Kind, 0);
    EXPECT_FALSE(s.CustomControls()[i].HasValue);
  }
  EXPECT_EQ(s.AddLabel(0, 1, false, false, 0, 0, -1), 6);  // appends, does not fill a gap
  EXPECT_EQ(s.AddLabel(0, 1, false, false, 0, 0, 2), 2);   // an explicit free slot is taken
  EXPECT_EQ(s.CustomControls().size(), 7u);
}

TEST(SettingsRegistry, TakenSlotRaisesExactMessage) {
  TSettingsObj s;
  s.AddEdit(0, "a", "", 3, false, 0, 0);
  try {
    s.AddCheckBox(0, 1, false, "volume", true, 3, false, 0);
    FAIL() << "no exception";
  } catch (const ESettingsControlIDInUse& e) {
    EXPECT_STREQ(e.what(), "SO-CONTROL-ID 3 ALREADY IN USE - LEN=4 - INIKEY=volume");
  }
  EXPECT_EQ(s.CustomControls().size(), 4u);
  EXPECT_EQ(s.CustomControls()[3].Key, "a");
  EXPECT_THROW(s.AddEdit(0, "b", "", -2, false, 0, 0), ESettingsControlIDInUse);
  EXPECT_EQ(s.CustomControls().size(), 4u);
}

TEST(SettingsRegistry, KindsAndDefaults) {
  TSettingsObj s;
  struct Case {
    const char* Text;
    int32_t DefaultInt;
  } texts[] = {{" 42 ", 42}, {"4,5", 0}, {"", 0}, {"\t-7\n", -7}, {"12x", 0}, {"$10", 16}};
  for (const auto& t : texts) {
    int32_t id = s.AddEdit(0, "e", t.Text, -1, false, 0, 0);
    const auto& c = s.CustomControls()[id];
    EXPECT_EQ(c.DefaultInt, t.DefaultInt) << t.Text;
    EXPECT_EQ(c.ValueInt, t.DefaultInt) << t.Text;
    EXPECT_EQ(c.DefaultValue, t.Text);
    EXPECT_EQ(c.Kind, ctEdit);
  }
  int32_t g = s.AddRadioGroup(0, "mode", 1, -1);
  int32_t b1 = s.AddRadioGroupButton(0, g, 1, "one", 7, false, 0, 0, -1);
  int32_t b0 = s.AddRadioGroupButton(0, g, 0, "zero", 8, true, 0, 0, -1);
  EXPECT_EQ(s.CustomControls()[g].CaptionID, -1);
  EXPECT_EQ(s.CustomControls()[g].DefaultValue, "1");
  EXPECT_EQ(s.CustomControls()[g].Members, (TIntArray{b1, b0}));
  EXPECT_EQ(s.CustomControls()[b1].DefaultValue, "1");
  EXPECT_EQ(s.CustomControls()[b0].DefaultValue, "0");
  EXPECT_EQ(s.CustomControls()[b0].ID, 0);  // the value it stands for
  EXPECT_EQ(s.CustomControls()[b0].GroupIndex, g);
  EXPECT_FALSE(s.CustomControls()[b0].HasValue);

  struct Buttons {
    TIntArray IDs;
    const char* Text;
  } buttons[] = {{{19, 21, 23}, "19,21,23"}, {{5}, "5"}, {{}, ""}};
  for (const auto& b : buttons) {
    int32_t id = s.AddDefaultsButton(0, 227, b.IDs, false, 0, -1);
    EXPECT_EQ(s.CustomControls()[id].Value, b.Text);
    EXPECT_EQ(s.CustomControls()[id].Kind, ctDefaultsButton);
  }
  int32_t cb = s.AddSaveCheckBox(969, "colorlist", true, -1);
  EXPECT_EQ(s.CustomControls()[cb].TabID, SOTabSave);
  EXPECT_EQ(s.CustomControls()[cb].Kind, ctCheckBox);
  EXPECT_EQ(s.CustomControls()[cb].Value, "1");
}

TEST(SettingsRegistry, ValueAccessors) {
  TSettingsObj s;
  int32_t id = s.AddEdit(0, "e", "0", -1, false, 0, 0);
  TSOCustomControl& c = *s.CustomControl(id);
  struct Case {
    const char* Value;
    int32_t ValueInt;
    int32_t Expected;
  } cases[] = {{"2,6", 0, 3},   {"2.5", 0, 2},   {"3.5", 0, 4},    {"-7", 0, -7},
               {" 12 ", 0, 12}, {"abc", 9, 9},   {"1e3", 0, 1000}, {"9999999999", 5, 5},
               {"-2.5", 0, -2}, {"", 4, 4}};
  for (const auto& t : cases) {
    c.Value = t.Value;
    c.ValueInt = t.ValueInt;
    EXPECT_EQ(s.GetSettingInt(id, -100), t.Expected) << t.Value;
  }
  c.Value = "text";
  c.ValueInt = 1;
  EXPECT_EQ(s.GetSettingStr(id, "d"), "text");
  EXPECT_TRUE(s.GetSettingBool(id, false));
  c.ValueInt = 2;
  EXPECT_FALSE(s.GetSettingBool(id, true));
  for (int32_t out : {-1, 1, 1000}) {
    EXPECT_EQ(s.GetSettingStr(out, "d"), "d");
    EXPECT_TRUE(s.GetSettingBool(out, true));
    EXPECT_EQ(s.GetSettingInt(out, 77), 77);
  }
}

TEST(SettingsRegistry, ResetsAndSetters) {
  TSettingsObj s;
  int events = 0, changes = 0;
  s.OnResetSettings = [&](TSettingsObj* sender) {
    EXPECT_EQ(sender, &s);
    ++events;
  };
  s.OnSaveSettingsChange = [&](TSettingsObj*) { ++changes; };
  int32_t a = s.AddEdit(0, "a", "1", -1, false, 0, 0);
  int32_t b = s.AddCheckBox(0, 1, false, "b", false, -1, false, 0);
  s.CustomControl(a)->Value = "x";
  s.CustomControl(a)->ValueInt = 5;
  s.CustomControl(b)->Value = "1";
  s.CustomControl(b)->ValueInt = 1;
  s.SetCodePage(1252);
  s.SetCodePageWriteBOM(true);
  s.ResetControlToDefault(b);
  EXPECT_EQ(s.GetSettingStr(b, ""), "0");
  EXPECT_EQ(s.GetSettingStr(a, ""), "x");
  s.ResetControlToDefault(99);  // outside: nothing
  s.ResetSettings();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(s.GetSettingStr(a, ""), "1");
  EXPECT_EQ(s.GetSettingInt(a, 0), 1);
  EXPECT_EQ(s.CodePage(), 65001);
  EXPECT_FALSE(s.CodePageWriteBOM());

  s.SetAutoSaveOnExit(false);
  s.SetSaveWindowSize(true);
  EXPECT_EQ(changes, 0);
  s.SetAutoSaveOnExit(true);
  s.SetSaveToAppDir(true);
  s.SetSaveWindowSize(false);
  EXPECT_EQ(changes, 3);

  s.SetProgFileExtSettings("tlx");
  EXPECT_EQ(s.StartFileName(), "start.tlx");
  s.SetProgName("Tintlet");
  s.SetProgNameDE("TintletDE");
  EXPECT_EQ(s.GetProgName(), "Tintlet");
  s.SetLanguage(1);
  EXPECT_EQ(s.GetProgName(), "TintletDE");
  EXPECT_EQ(s.GetCustomTabCaption(0), "");
}

TEST(SettingsRegistry, CreateDefaults) {
  TSettingsObj s;
  EXPECT_EQ(s.StartFileName(), "start.cfg");
  EXPECT_EQ(s.CodePage(), 65001);
  EXPECT_TRUE(s.SaveWindowSize());
  EXPECT_TRUE(s.SaveNoDefaultValues());
  EXPECT_TRUE(s.LoadDefaultValueIfNoKey());
  EXPECT_TRUE(s.TabLanguage());
  EXPECT_TRUE(s.TabSaveSettings());
  EXPECT_FALSE(s.TabCodePage());
  EXPECT_EQ(s.ControlArrangementStartPositionLeft(), 12);
  EXPECT_EQ(s.ControlArrangementStartPositionTop(), 16);
  EXPECT_EQ(s.ColorLinks(), 0xB57254);
}

TEST_F(SettingsFiles, DefaultsWriteOnlyWhatDiffers) {
  FSettings->SetTabCodePage(true);
  std::string path = (FBase / "out.ini").string();
  FSettings->OnSaveSettings = [](TConfigSaver& doc) { doc.WriteString("main", "initial_dir", "/tmp"); };
  ASSERT_TRUE(FSettings->SaveSettings(2, path, false));
  EXPECT_EQ(ReadFile(path), "[textfiles]\ncodepage=UTF-8\nbom=0\n[main]\ninitial_dir=/tmp\n");

  FSettings->SetSaveNoDefaultValues(false);
  ASSERT_TRUE(FSettings->SaveSettings(2, path, false));
  EXPECT_EQ(ReadFile(path),
            "[general]\ncheck=1\nradio=0\ndecimalplaces=2\ntintletmode=1\n"
            "[clipboard]\nedit= \ncombo=a\n"
            "[textfiles]\ncodepage=UTF-8\nbom=0\n"
            "[settings]\nautosave=0\nlocation=0\nwindowsize=1\ncolorlist=0\n"
            "[main]\ninitial_dir=/tmp\n");
}

// Every kind of option survives a save and a load into a fresh object.
TEST_F(SettingsFiles, RoundTripOfEveryOptionKind) {
  TSettingsObj& s = *FSettings;
  auto set = [&](int32_t id, const std::string& v, int32_t i) {
    s.CustomControl(id)->Value = v;
    s.CustomControl(id)->ValueInt = i;
  };
  set(1, "0", 0);
  set(2, "1", 1);
  set(3, "line1\r\nline2 = x", 0);
  set(4, "7", 7);
  set(5, "b", 0);
  set(6, "clickholdrelease", 0);
  set(93, "1", 1);
  s.SetAutoSaveOnExit(true);
  s.SetSaveWindowSize(false);
  s.SetTabCodePage(true);
  s.SetCodePage(1252);
  s.SetCodePageWriteBOM(true);
  ASSERT_TRUE(s.SaveSettings(1, StartName(), true));
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0].TextID, 184);
  EXPECT_FALSE(FMessages[0].IsError);
  EXPECT_EQ(ReadFile(UserDir() + StartName()),
            "[general]\ncheck=0\nradio=1\ndecimalplaces=7\ntintletmode=clickholdrelease\n"
            "[clipboard]\nedit=line1\\r\\nline2 = x\ncombo=b\n"
            "[textfiles]\ncodepage=WINDOWS-1252\nbom=1\n"
            "[settings]\nautosave=1\nwindowsize=0\ncolorlist=1\n");

  auto fresh = MakeSettings();
  fresh->SetTabCodePage(true);
  int saveChanges = 0, loads = 0;
  fresh->OnSaveSettingsChange = [&](TSettingsObj*) { ++saveChanges; };
  fresh->OnLoadSettings = [&](TConfigSaver&) { ++loads; };
  ASSERT_TRUE(fresh->LoadStartSettings());
  for (int32_t id : {1, 2, 3, 4, 5, 6, 93}) {
    EXPECT_EQ(fresh->GetSettingStr(id, "?"), s.GetSettingStr(id, "!")) << id;
    EXPECT_EQ(fresh->GetSettingInt(id, -1), s.GetSettingInt(id, -2)) << id;
  }
  EXPECT_EQ(fresh->CustomControls()[6].ValueInt, 0);  // the item's word gives its value
  EXPECT_TRUE(fresh->AutoSaveOnExit());
  EXPECT_FALSE(fresh->SaveWindowSize());
  EXPECT_FALSE(fresh->SaveToAppDir());
  EXPECT_EQ(fresh->CodePage(), 1252);
  EXPECT_TRUE(fresh->CodePageWriteBOM());
  EXPECT_EQ(saveChanges, 1);
  EXPECT_EQ(loads, 1);
}

TEST_F(SettingsFiles, LoadedValuesTable) {
  struct Case {
    const char* Name;
    std::string File;
    bool LoadDefaults;
    int32_t ID;
    std::string Value;
    int32_t ValueInt;
  } cases[] = {
      {"radio group word", "[general]\ntintletmode=clickmoveclick\n", true, 6, "clickmoveclick", 1},
      {"radio group unknown word gives its default", "[general]\ntintletmode=other\n", true, 6, "other", 1},
      {"radio group number taken directly", "[general]\ntintletmode= 0 \n", true, 6, " 0 ", 0},
      {"edit keeps the untrimmed text", "[clipboard]\nedit= 12 \n", true, 3, " 12 ", 12},
      // A combo box takes one of its items or its default, never other text.
      {"combo text not among the items gives the default", "[general]\ndecimalplaces=x\n", true, 4, "2", 2},
      {"combo number out of the items gives the default", "[general]\ndecimalplaces=12\n", true, 4, "2", 2},
      {"combo item matched without blanks and case", "[clipboard]\ncombo= B \n", true, 5, "b", 0},
      {"combo item kept", "[general]\ndecimalplaces=1\n", true, 4, "1", 1},
      {"radio group number of no button gives its default", "[general]\ntintletmode=7\n", true, 6, "1", 1},
      {"missing key resets to the default", "[general]\nother=1\n", true, 4, "2", 2},
      {"missing key keeps the value when asked", "[general]\nother=1\n", false, 4, "5", 5},
      {"save-tab option read from settings", "[settings]\ncolorlist=1\n", true, 93, "1", 1},
      {"save-tab text keeps the integer", "[settings]\ncolorlist=yes\n", true, 93, "yes", 5},
  };
  for (const auto& c : cases) {
    auto s = MakeSettings();
    s->SetLoadDefaultValueIfNoKey(c.LoadDefaults);
    s->CustomControl(c.ID)->Value = "5";
    s->CustomControl(c.ID)->ValueInt = 5;
    WriteFile(FBase / "in.ini", c.File);
    ASSERT_TRUE(s->LoadSettings((FBase / "in.ini").string(), false)) << c.Name;
    EXPECT_EQ(s->CustomControls()[c.ID].Value, c.Value) << c.Name;
    EXPECT_EQ(s->CustomControls()[c.ID].ValueInt, c.ValueInt) << c.Name;
  }
}

// An option registered with a default int and no default text: a key
// missing from the file gives what a reset gives.
TEST_F(SettingsFiles, MissingKeyGivesTheResetDefaults) {
  auto s = MakeSettings();
  const int32_t id = s->AddCustomControl(0, 0, true, "limit", 50000, "", -1, false, 0, 0);
  WriteFile(FBase / "in.ini", "[general]\nother=1\n");
  s->CustomControl(id)->ValueInt = 7;
  ASSERT_TRUE(s->LoadSettings((FBase / "in.ini").string(), false));
  const TSOCustomControl loaded = *s->CustomControl(id);
  s->CustomControl(id)->ValueInt = 7;
  s->ResetSettings();
  EXPECT_EQ(loaded.ValueInt, 50000);
  EXPECT_EQ(loaded.Value, s->CustomControl(id)->Value);
  EXPECT_EQ(loaded.ValueInt, s->CustomControl(id)->ValueInt);
}

// An option registered with a number whose stored text is no number gives
// the program its default, never 0 ("no limit"), also after a save and a
// load; the text stays, as an edit may hold any text. A decimal is a number
// to GetSettingInt.
TEST_F(SettingsFiles, NumberOptionHoldingNoNumberGivesItsDefault) {
  struct Case {
    const char* Stored;
    int32_t Used;  // what the program reads
  } cases[] = {
      {"abc", 50000}, {"", 50000}, {"12abc", 50000}, {"37500.0", 37500}, {"37500,4", 37500}, {" 12 ", 12}, {"0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.Stored + "\"");
    const std::string in = (FBase / "in.ini").string(), out = (FBase / "out.ini").string();
    WriteFile(in, std::string("[general]\nlimit=") + c.Stored + "\n[clipboard]\ncount=" + c.Stored + "\n");
    for (const std::string& file : {in, out}) {
      auto s = MakeSettings();
      s->SetSaveNoDefaultValues(false);
      const int32_t limit = s->AddCustomControl(0, 0, true, "limit", 50000, "", -1, false, 0, 0);
      const int32_t edit = s->AddEdit(1, "count", "50000", -1, false, 0, 50);
      ASSERT_TRUE(s->LoadSettings(file, false));
      EXPECT_EQ(s->GetSettingInt(limit, -1), c.Used) << file;
      EXPECT_EQ(s->GetSettingInt(edit, -1), c.Used) << file;
      EXPECT_EQ(s->GetSettingStr(edit, "?"), c.Stored) << file;
      if (file == in) {
        ASSERT_TRUE(s->SaveSettings(2, out, false));
      }
    }
  }
}

TEST_F(SettingsFiles, RadioGroupChosenBackToDefaultIsWrittenAndReadBack) {
  auto* g = FSettings->CustomControl(6);
  g->Value = "clickmoveclick";  // the user picked the default item
  g->ValueInt = 1;
  std::string path = (FBase / "r.ini").string();
  ASSERT_TRUE(FSettings->SaveSettings(2, path, false));
  EXPECT_NE(ReadFile(path).find("tintletmode=clickmoveclick\n"), std::string::npos);
  auto fresh = MakeSettings();
  fresh->CustomControl(6)->ValueInt = 0;
  ASSERT_TRUE(fresh->LoadSettings(path, false));
  EXPECT_EQ(fresh->GetSettingInt(6, -1), 1);
}

TEST_F(SettingsFiles, UnknownCodePageNameKeepsTheCurrentOne) {
  FSettings->SetTabCodePage(true);
  FSettings->SetCodePage(1251);
  WriteFile(FBase / "c.ini", "[textfiles]\ncodepage=klingon\nbom=maybe\n");
  ASSERT_TRUE(FSettings->LoadSettings((FBase / "c.ini").string(), false));
  EXPECT_EQ(FSettings->CodePage(), 1251);
  WriteFile(FBase / "c.ini", "[textfiles]\ncodepage=latin-1\n");
  ASSERT_TRUE(FSettings->LoadSettings((FBase / "c.ini").string(), false));
  EXPECT_EQ(FSettings->CodePage(), 88591);
}

// A bare name is looked up in the settings folders only, never in the
// current folder; an explicit path is taken as it is.
TEST_F(SettingsFiles, LoadLooksInTheSettingsFoldersNotTheCurrentFolder) {
  fs::path work = FBase / "work";
  WriteFile(work / StartName(), "[general]\ndecimalplaces=9\n");
  fs::path old = fs::current_path();
  fs::current_path(work);
  bool found = FSettings->LoadSettings(StartName(), true);
  fs::current_path(old);
  EXPECT_FALSE(found);
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "2");
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0].TextID, 810);  // no stored settings
  EXPECT_TRUE(FMessages[0].IsError);

  EXPECT_TRUE(FSettings->LoadSettings((work / StartName()).string(), false));
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "9");

  FMessages.clear();
  EXPECT_FALSE(FSettings->LoadSettings("nothing", true));
  EXPECT_EQ(FMessages.at(0).TextID, 158);
}

TEST_F(SettingsFiles, SearchOrderForBareNames) {
  WriteFile(UserDir() + "prof." + FExt, "[general]\ndecimalplaces=3\n");
  EXPECT_TRUE(FSettings->LoadSettings("prof", false));  // name + extension
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "3");
  WriteFile(GetAppDir() + "prof." + FExt, "[general]\ndecimalplaces=4\n");
  EXPECT_TRUE(FSettings->LoadSettings("prof." + FExt, false));  // program folder first
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "4");
}

TEST_F(SettingsFiles, StartSettingsAndCommandLine) {
  WriteFile(UserDir() + StartName(), "[general]\ndecimalplaces=1\n");
  WriteFile(FBase / ("a." + FExt), "[general]\ncheck=0\n");
  SetCmdLineItems({Prog(), (FBase / ("a." + FExt)).string(), "other.txt", (FBase / ("missing." + FExt)).string()});
  EXPECT_FALSE(FSettings->LoadStartSettings());  // the last settings file decides
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "2");  // the later file lacks the key: default
  EXPECT_EQ(FSettings->GetSettingStr(1, ""), "0");

  auto batch = MakeSettings();
  batch->SetBatchMode(true);
  SetCmdLineItems({Prog()});
  EXPECT_TRUE(batch->LoadStartSettings());
  EXPECT_EQ(batch->GetSettingStr(4, ""), "2");  // start file not read
  SetCmdLineItems({Prog(), (FBase / ("a." + FExt)).string()});
  EXPECT_TRUE(batch->LoadStartSettings());
  EXPECT_EQ(batch->GetSettingStr(1, ""), "0");  // command-line files are
  batch->SetBatchLoadStartSettingsInBatchMode(true);
  SetCmdLineItems({Prog()});
  EXPECT_TRUE(batch->LoadStartSettings());
  EXPECT_EQ(batch->GetSettingStr(4, ""), "1");
}

// "cd D && prog work.ext" means D/work.ext, also when the settings folders
// hold a file of that name.
TEST_F(SettingsFiles, CommandLineNameIsTheFileInTheCurrentFolder) {
  const std::string name = "work." + FExt;
  WriteFile(UserDir() + name, "[general]\ndecimalplaces=0\n");
  WriteFile(FBase / "d" / name, "[general]\ndecimalplaces=1\n");
  WriteFile(FBase / "d" / "sub" / name, "[general]\ndecimalplaces=2\n");
  const fs::path old = fs::current_path();
  fs::current_path(FBase / "d");
  const struct {
    std::string Arg;
    const char* Want;
  } cases[] = {{name, "1"}, {"./" + name, "1"}, {"sub/" + name, "2"}, {(FBase / "d" / name).string(), "1"}};
  for (const auto& c : cases) {
    auto s = MakeSettings();
    SetCmdLineItems({"prog", c.Arg});
    EXPECT_TRUE(s->LoadStartSettings()) << c.Arg;
    EXPECT_EQ(s->GetSettingStr(4, ""), c.Want) << c.Arg;
    EXPECT_EQ(CommandLineSettingsPath(c.Arg).front(), '/') << c.Arg;
  }
  fs::current_path(old);
}

TEST_F(SettingsFiles, SaveReportsAFailedWrite) {
  WriteFile(FBase / "blocker", "x");
  EXPECT_FALSE(FSettings->SaveSettings(2, (FBase / "blocker" / "s.ini").string(), true));
  EXPECT_FALSE(FSettings->SaveSettings(7, "s.ini", true));
  ASSERT_EQ(FMessages.size(), 2u);
  for (const auto& m : FMessages) {
    EXPECT_EQ(m.TitleID, 7);
    EXPECT_EQ(m.TextID, 157);
    EXPECT_TRUE(m.IsError);
  }
}

// The three saves the user asks for (start settings, a profile, a settings
// file) say success only when every file was written: a part's own file
// that failed (a list kept beside the settings) is named after the settings
// were written, and a settings file that failed is named before it; in the
// language of the catalogue.
TEST_F(SettingsFiles, UserSavesNameEveryFileNotWritten) {
  const std::string own = (FBase / "own" / "colors.txt").string();
  bool ownFails = false;
  FSettings->OnSaveSettings = [&](TConfigSaver&) {
    if (ownFails) FSettings->FileNotSaved(own);
  };
  UI().TextAnswer = "mine";
  UI().FileAnswer = (FBase / "file.ini").string();
  const struct {
    const char* Button;
    std::string Written;
  } saves[] = {
      {"bt_save_save_start", UserDir() + StartName()},
      {"bt_save_save_profile", UserDir() + "mine." + FExt},
      {"bt_save_save_file", (FBase / "file.ini").string()},
  };
  for (const int32_t language : {LANG_EN, LANG_DE}) {
    LoadLanguageTexts(language);
    for (const auto& save : saves) {
      for (const bool settingsFail : {false, true}) {
        for (const bool fails : {false, true}) {
          SCOPED_TRACE(testing::Message() << save.Button << ", language " << language << (fails ? ", own file fails" : "")
                                          << (settingsFail ? ", settings file fails" : ""));
          fs::remove_all(save.Written);
          if (settingsFail) fs::create_directories(fs::path(save.Written) / "x");  // a folder in its place
          ownFails = fails;
          FMessages.clear();
          FSettings->SaveTabButtonClick(save.Button);
          ASSERT_EQ(FMessages.size(), 1u);
          const TSettingsMessage& m = FMessages[0];
          if (!fails && !settingsFail) {
            EXPECT_FALSE(m.IsError);
            EXPECT_EQ(m.Text, SprText(184));
          } else if (!settingsFail) {
            EXPECT_TRUE(m.IsError);
            EXPECT_EQ(m.TitleID, 7);
            EXPECT_EQ(m.Text, SprText(853) + "\n" + own);
            EXPECT_TRUE(fs::is_regular_file(save.Written));
          } else {
            EXPECT_TRUE(m.IsError);
            EXPECT_EQ(m.Text, SprText(157) + "\n" + save.Written + (fails ? "\n" + own : ""));
          }
          EXPECT_FALSE(SprText(853).empty());
          fs::remove_all(save.Written);
        }
      }
    }
  }
  const std::string german = SprText(853);
  LoadLanguageTexts(LANG_EN);
  EXPECT_NE(german, SprText(853));
  // Outside a save a report goes nowhere; the next save starts clean.
  FSettings->FileNotSaved(own);
  ownFails = false;
  EXPECT_TRUE(FSettings->SaveSettings(1, StartName(), false));
}

// The exit's save tells its caller every file it did not write, the
// settings file first; without automatic saving it saves nothing.
TEST_F(SettingsFiles, SaveOnExitTellsWhatItDidNotWrite) {
  const std::string own = (FBase / "colors.txt").string();
  FSettings->OnSaveSettings = [&](TConfigSaver&) { FSettings->FileNotSaved(own); };
  TSettingsSaveResult r = FSettings->SaveOnExit();
  EXPECT_FALSE(r.Saved);
  EXPECT_TRUE(r.Ok());
  FSettings->SetAutoSaveOnExit(true);
  r = FSettings->SaveOnExit();
  EXPECT_TRUE(r.Saved && r.SettingsWritten);
  EXPECT_EQ(r.SettingsFile, UserDir() + StartName());
  EXPECT_EQ(r.FailedFiles, (TStrArray{own}));
  fs::remove(UserDir() + StartName());
  fs::create_directories(UserDir() + StartName() + "/x");
  r = FSettings->SaveOnExit();
  EXPECT_FALSE(r.SettingsWritten);
  EXPECT_EQ(r.FailedFiles, (TStrArray{UserDir() + StartName(), own}));
  EXPECT_TRUE(FMessages.empty());
}

// A part that stored one of its values in its nearest form names it in the
// running save, beside the values the document names, each once; the rest
// of the save is written. Outside a save, or once the part is unregistered,
// nothing is named.
TEST_F(SettingsFiles, APartNamesAValueItStoredInItsNearestForm) {
  struct TPart : TSettingsObjContainer {
    std::string PageCaption() const override { return "part"; }
    void BuildControls() override {}
    void SetLanguage(int32_t) override {}
    void LoadFromSettings(TConfigSaver&, bool, bool) override {}
    void SaveToSettings(TConfigSaver& ASettings, bool) override {
      ASettings.WriteString("part", "list", "a\nb");
      ASettings.WriteString("part", "raw", "c\\\nd");  // the document names this one
      if (RegisteredWith()) {
        RegisteredWith()->ValueNotStored("[part] list", TDocINIUnstored::BackslashBeforeLineBreak);
        RegisteredWith()->ValueNotStored("[part] raw", TDocINIUnstored::BackslashBeforeLineBreak);
      }
    }
    void ResetToDefaults() override {}
  } part;
  EXPECT_EQ(part.RegisteredWith(), nullptr);
  FSettings->RegisterSettingsContainer(&part);
  EXPECT_EQ(part.RegisteredWith(), FSettings.get());
  FSettings->OnSaveSettings = [&](TConfigSaver& ADoc) { ADoc.WriteInteger("program", "width", 640); };
  const std::string file = (FBase / "named.ini").string();
  const TSettingsSaveResult r = FSettings->SaveSettings(2, file, true);
  EXPECT_TRUE(r.SettingsWritten);
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.FailedFiles.empty());
  EXPECT_EQ(r.UnstoredValues, (TStrArray{"[part] list: " + SprText(877), "[part] raw: " + SprText(877)}));
  EXPECT_EQ(FMessages.size(), 1u);
  EXPECT_TRUE(!FMessages.empty() && FMessages[0].Text.find("\n[part] list: " + SprText(877)) != std::string::npos);
  TDocINI back;
  back.LoadFromFile(file);
  int32_t width = 0;
  EXPECT_TRUE(back.TryReadInteger("program", "width", width) && width == 640);
  EXPECT_EQ(back.ReadString("part", "list", ""), "a\nb");
  EXPECT_EQ(back.ReadString("part", "raw", ""), "c\nd");
  FSettings->ValueNotStored("[part] list", TDocINIUnstored::ZeroByte);
  FSettings->UnregisterSettingsContainer(&part);
  EXPECT_EQ(part.RegisteredWith(), nullptr);
  const TSettingsSaveResult after = FSettings->SaveSettings(2, file, false);
  EXPECT_TRUE(after.Ok());
  EXPECT_TRUE(after.UnstoredValues.empty());
}

TEST_F(SettingsFiles, SaveOnExit) {
  FSettings->SaveOnExit();
  EXPECT_FALSE(fs::exists(UserDir() + StartName()));
  FSettings->SetAutoSaveOnExit(true);
  FSettings->SetBatchMode(true);
  FSettings->SaveOnExit();
  EXPECT_FALSE(fs::exists(UserDir() + StartName()));
  FSettings->SetBatchMode(false);
  FSettings->SaveOnExit();
  EXPECT_TRUE(fs::exists(UserDir() + StartName()));
  FSettings->SetSaveToAppDir(true);
  FSettings->SaveOnExit();
  EXPECT_TRUE(fs::exists(GetAppDir() + StartName()));
  EXPECT_TRUE(FMessages.empty());
}

// A program keeps files of its own beside the settings (GetSettingsFilePath)
// and writes them in its save handler, before the settings file is written:
// at the first save of all, on an empty configuration folder, their folder
// is there already, whichever save it is.
TEST_F(SettingsFiles, OwnFilesBesideTheSettingsAtTheFirstSave) {
  const std::string chosen = (FBase / "chosen.settings").string();
  const struct {
    const char* What;
    std::function<TSettingsSaveResult()> Save;
  } cases[] = {
      {"the exit's save",
       [&] {
         FSettings->SetAutoSaveOnExit(true);
         return FSettings->SaveOnExit();
       }},
      {"the start settings saved by the user", [&] { return FSettings->SaveSettings(1, StartName(), false); }},
      {"a file the user chose", [&] { return FSettings->SaveSettings(2, chosen, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::error_code ec;
    fs::remove_all(FBase / "Quorlen", ec);
    FSettings = MakeSettings();
    bool ownWritten = false;
    FSettings->OnSaveSettings = [&](TConfigSaver&) {
      std::ofstream own(FSettings->GetSettingsFilePath("recent.txt"));
      own << "/home/user/photos\n";
      ownWritten = static_cast<bool>(own.flush());
    };
    const TSettingsSaveResult r = c.Save();
    EXPECT_TRUE(ownWritten);
    EXPECT_TRUE(r.SettingsWritten);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(ReadFile(UserDir() + "recent.txt"), "/home/user/photos\n");
  }
  EXPECT_TRUE(FMessages.empty());
}

TEST_F(SettingsFiles, ProfileNamesAreRefusedWhenUnsafe) {
  struct Case {
    std::string Name;
    bool Saved;
  } cases[] = {{"", false},          {"../evil", false}, {"a/b", false},  {"a\\b", false},
               {"..", false},        {".", false},       {"start", false}, {"work", true},
               {"Start", true}};
  for (const auto& c : cases) {
    FMessages.clear();
    int profileEvents = 0;
    FSettings->OnProfilesChange = [&](TSettingsObj*) { ++profileEvents; };
    UI().TextAnswer = c.Name;
    FSettings->SaveTabButtonClick("bt_save_save_profile");
    ASSERT_EQ(FMessages.size(), 1u) << c.Name;
    EXPECT_EQ(FMessages[0].IsError, !c.Saved) << c.Name;
    EXPECT_EQ(FMessages[0].TextID, c.Saved ? 184 : 151) << c.Name;
    EXPECT_EQ(profileEvents, c.Saved ? 1 : 0) << c.Name;
  }
  EXPECT_FALSE(fs::exists(UserDir() + StartName()));  // "start" did not replace it
  EXPECT_FALSE(fs::exists(FBase / "Quorlen" / ("evil." + FExt)));
  EXPECT_EQ(FSettings->GetProfileNames(false, true), (TStrArray{"Start", "work"}));

  FMessages.clear();
  UI().TextAnswer = std::string(1, '\0');  // cancelled
  FSettings->SaveTabButtonClick("bt_save_save_profile");
  EXPECT_TRUE(FMessages.empty());
}

TEST_F(SettingsFiles, ProfileListing) {
  EXPECT_TRUE(FSettings->GetProfileNames(true, true).empty());
  FSettings->SaveTabButtonClick("bt_save_load_profile");
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0].TextID, 810);

  WriteFile(UserDir() + StartName(), "[general]\ncheck=0\n");
  WriteFile(UserDir() + "b." + FExt, "[general]\ndecimalplaces=5\n");
  WriteFile(UserDir() + "a." + FExt, "x");
  WriteFile(UserDir() + "c." + FExt + ".bak", "x");
  WriteFile(UserDir() + "d.TX", "x");
  fs::create_directories(UserDir() + "dir." + FExt);
  WriteFile(GetAppDir() + "b." + FExt, "[general]\ndecimalplaces=6\n");
  EXPECT_EQ(FSettings->GetProfileNames(true, true), (TStrArray{"a", "b"}));
  TStrArray files = FSettings->GetProfileFiles(true, true);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(FSettings->GetProfileFiles(false, true), (TStrArray{UserDir() + "a." + FExt, UserDir() + "b." + FExt}));
  EXPECT_EQ(FSettings->GetProfileFiles(true, false), (TStrArray{GetAppDir() + "b." + FExt}));

  FMessages.clear();
  UI().ListAnswer = "b";
  FSettings->SaveTabButtonClick("bt_save_load_profile");
  EXPECT_EQ(FOffered, (TStrArray{"a", "b"}));
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "6");  // program folder wins
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0].TextID, 185);
}

// "Save Language" writes lang.cfg beside the settings files. With the
// settings extension "cfg" that file is still no profile: not listed, not
// offered, not loaded by its name, and no profile may take its place. With
// another extension a profile named "lang" is an ordinary one.
TEST_F(SettingsFiles, LanguageFileIsNoProfile) {
  struct Case {
    const char* what;
    std::string ext;
    bool inAppDir;  // where the language is saved
    TStrArray names;
  } cases[] = {
      {"cfg, settings folder", "cfg", false, {"mine"}},
      {"cfg, program folder", "cfg", true, {"mine"}},
      {"another extension", FExt, false, {"lang", "mine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(UserDir());
    fs::remove(GetAppDir() + "lang.cfg");
    FSettings->SetProgFileExtSettings(c.ext);
    FSettings->SetSaveToAppDir(c.inAppDir);
    FSettings->SetLanguage(1);
    ASSERT_TRUE(FSettings->SaveLanguageFile());
    const std::string langFile = (c.inAppDir ? GetAppDir() : UserDir()) + "lang.cfg";
    ASSERT_EQ(ReadFile(langFile), "lang=de");
    FSettings->SetLanguage(0);
    WriteFile(UserDir() + "mine." + c.ext, "[general]\ndecimalplaces=5\n");
    if (c.ext != "cfg") WriteFile(UserDir() + "lang." + c.ext, "[general]\ndecimalplaces=7\n");
    WriteFile(UserDir() + "start." + c.ext, "[general]\n");

    EXPECT_EQ(FSettings->GetProfileNames(true, true), c.names);
    EXPECT_EQ(FSettings->GetProfileFiles(true, true).size(), c.names.size());
    FMessages.clear();
    UI().ListAnswer = "mine";
    FSettings->SaveTabButtonClick("bt_save_load_profile");
    EXPECT_EQ(FOffered, c.names);
    EXPECT_EQ(FSettings->GetSettingStr(4, ""), "5");

    // Loaded by its name, as the profile menu would: a real profile only.
    FMessages.clear();
    EXPECT_EQ(FSettings->LoadSettings("lang", true), c.ext != "cfg");
    EXPECT_EQ(FSettings->GetSettingStr(4, ""), c.ext != "cfg" ? "7" : "5");
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_EQ(FMessages[0].IsError, c.ext == "cfg");
    if (c.ext == "cfg") {
      EXPECT_FALSE(FSettings->LoadSettings("lang.cfg", false));
      EXPECT_EQ(FSettings->GetSettingStr(4, ""), "5");
    }

    // A profile saved under that name would overwrite the language.
    FMessages.clear();
    UI().TextAnswer = "lang";
    FSettings->SaveTabButtonClick("bt_save_save_profile");
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_EQ(FMessages[0].IsError, c.ext == "cfg");
    EXPECT_EQ(ReadFile(langFile), "lang=de");
  }
  fs::remove(GetAppDir() + "lang.cfg");
}

// A profile name that is or reads like the language file, in any letter
// case, with blanks around it or with the file's extension, is refused, and
// no such file is listed: with the settings extension "cfg", where "lang"
// itself names the language file, and with another one, where only
// "lang.cfg" does.
TEST_F(SettingsFiles, NamesLikeTheLanguageFileAreNoProfiles) {
  struct Case {
    std::string Name;
    bool RefusedWithCfg, RefusedWithOther;
  } cases[] = {
      {"lang.cfg", true, true}, {"LANG.CFG", true, true},  {"Lang.Cfg ", true, true}, {" lang.cfg", true, true},
      {"lang", true, false},    {"Lang", true, false},     {"LANG", true, false},     {"lang ", true, false},
      {" lang", true, false},   {"language", false, false}, {"lang.cfg.cfg", false, false}, {"langcfg", false, false},
  };
  for (const std::string& ext : {std::string("cfg"), FExt}) {
    SCOPED_TRACE(ext);
    fs::remove_all(UserDir());
    FSettings->SetProgFileExtSettings(ext);
    FSettings->SetSaveToAppDir(false);
    FSettings->SetLanguage(1);
    ASSERT_TRUE(FSettings->SaveLanguageFile());
    FSettings->SetLanguage(0);
    TStrArray saved;
    for (const auto& c : cases) {
      const bool refused = ext == "cfg" ? c.RefusedWithCfg : c.RefusedWithOther;
      FMessages.clear();
      UI().TextAnswer = c.Name;
      FSettings->SaveTabButtonClick("bt_save_save_profile");
      ASSERT_EQ(FMessages.size(), 1u) << '"' << c.Name << '"';
      EXPECT_EQ(FMessages[0].IsError, refused) << '"' << c.Name << '"';
      const std::string file = c.Name + "." + ext;
      if (file != "lang.cfg") {
        EXPECT_EQ(fs::exists(UserDir() + file), !refused) << '"' << c.Name << '"';
      }
      if (!refused) saved.push_back(c.Name);
    }
    EXPECT_EQ(ReadFile(UserDir() + "lang.cfg"), "lang=de");
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(FSettings->GetProfileNames(true, true), saved);

    // Files made some other way are not listed either.
    fs::remove_all(UserDir());
    ASSERT_TRUE(FSettings->SaveLanguageFile());
    for (const std::string name : {"Lang.cfg", "LANG.CFG", "lang.cfg", "lang ", "Lang", "mine"})
      WriteFile(UserDir() + name + "." + ext, "[general]\n");
    const TStrArray listed = ext == "cfg" ? TStrArray{"mine"} : TStrArray{"Lang", "lang ", "mine"};
    EXPECT_EQ(FSettings->GetProfileNames(true, true), listed);
    FMessages.clear();
    UI().ListAnswer = "mine";
    FSettings->SaveTabButtonClick("bt_save_load_profile");
    EXPECT_EQ(FOffered, listed);
  }
}

TEST_F(SettingsFiles, DirectoriesAndPaths) {
  EXPECT_EQ(FSettings->GetSettingsDirectories(), (TStrArray{UserDir(), GetAppDir()}));
  EXPECT_EQ(FSettings->GetSettingsFilePath("colors.txt"), UserDir() + "colors.txt");
  EXPECT_EQ(FSettings->GetSettingsFilePaths("c." + FExt, false),
            (TStrArray{UserDir() + "c." + FExt, GetAppDir() + "c." + FExt}));
  EXPECT_TRUE(FSettings->GetSettingsFilePaths("c." + FExt, true).empty());
  WriteFile(GetAppDir() + "c." + FExt, "x");
  EXPECT_EQ(FSettings->GetSettingsFilePaths("c." + FExt, true), (TStrArray{GetAppDir() + "c." + FExt}));
  FSettings->SetSaveToAppDir(true);
  EXPECT_EQ(FSettings->GetCurrentSettingsDirectory(), GetAppDir());
}

TEST_F(SettingsFiles, SaveTabControls) {
  int changes = 0;
  FSettings->OnSaveSettingsChange = [&](TSettingsObj*) { ++changes; };
  FSettings->SaveTabControlChange("rb_save_appdir", true);
  EXPECT_TRUE(FSettings->SaveToAppDir());
  FSettings->SaveTabControlChange("rb_save_system", false);  // the button that lost the check
  EXPECT_TRUE(FSettings->SaveToAppDir());
  FSettings->SaveTabControlChange("rb_save_system", true);
  EXPECT_FALSE(FSettings->SaveToAppDir());
  FSettings->SaveTabControlChange("cb_save_auto", true);
  FSettings->SaveTabControlChange("cb_save_windowsize", false);
  EXPECT_TRUE(FSettings->AutoSaveOnExit());
  EXPECT_FALSE(FSettings->SaveWindowSize());
  EXPECT_EQ(changes, 4);

  FSettings->SaveTabButtonClick("bt_save_save_start");
  EXPECT_TRUE(fs::exists(UserDir() + StartName()));
  FSettings->CustomControl(4)->Value = "0";
  FSettings->SaveTabButtonClick("bt_save_load_start");
  EXPECT_EQ(FSettings->GetSettingStr(4, ""), "2");
}

TEST_F(SettingsFiles, LanguageFileAndDeletion) {
  FSettings->SetLanguage(3);
  EXPECT_TRUE(FSettings->SaveLanguageFile());
  EXPECT_EQ(ReadFile(UserDir() + "lang.cfg"), "lang=ptbr");
  EXPECT_EQ(ReadConfigValue("Tintlet", "lang.cfg", "lang", true), "ptbr");
  FSettings->SetLanguage(0);

  WriteFile(FBase / "Quorlen" / "Other" / "start.cfg", "keep");
  int profileEvents = 0;
  FSettings->OnProfilesChange = [&](TSettingsObj*) { ++profileEvents; };
  FMessages.clear();
  EXPECT_TRUE(FSettings->DeleteSettings());
  EXPECT_FALSE(fs::exists(UserDir()));
  EXPECT_TRUE(fs::exists(FBase / "Quorlen" / "Other" / "start.cfg"));
  EXPECT_EQ(profileEvents, 1);
  EXPECT_EQ(FMessages.at(0).TextID, 181);

  FSettings->SetProgName("");  // would point at the maker's folder
  FMessages.clear();
  EXPECT_FALSE(FSettings->DeleteSettings());
  EXPECT_TRUE(fs::exists(FBase / "Quorlen" / "Other" / "start.cfg"));
  EXPECT_EQ(profileEvents, 1);
  EXPECT_EQ(FMessages.at(0).TextID, 182);
}

// The page's Delete asks first and names what goes, in the user's
// language: the settings, and what the program keeps beside them. Only Yes
// deletes.
TEST_F(SettingsFiles, DeleteButtonAsksFirst) {
  struct Case {
    const char* What;
    int32_t Language;
    int32_t Beside;  // catalogue text of the program's other files; 0: none
    bool Yes;
  };
  const Case cases[] = {
      {"No keeps everything", 0, 0, false},
      {"Yes deletes", 0, 0, true},
      {"German, with what the program keeps", 1, 191, false},
      {"Japanese, with what the program keeps, Yes", 10, 191, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    LoadLanguageTexts(c.Language);
    WriteFile(UserDir() + StartName(), "[general]\ncheck=0\n");
    WriteFile(UserDir() + "colors.txt", "x");
    FSettings->SetDeletedWithSettingsText(c.Beside);
    UI().Questions.clear();
    UI().YesAnswer = c.Yes;
    FMessages.clear();
    FSettings->SaveTabButtonClick("bt_save_delete");
    ASSERT_EQ(UI().Questions.size(), 1u);
    EXPECT_EQ(UI().Questions[0].first, 2);
    std::string expected = SprText(862);
    if (c.Beside) expected += "\n\n" + SprText(c.Beside);
    EXPECT_EQ(UI().Questions[0].second, expected);
    EXPECT_NE(SprText(862), "");
    EXPECT_EQ(fs::exists(UserDir() + "colors.txt"), !c.Yes);
    EXPECT_EQ(fs::exists(UserDir() + StartName()), !c.Yes);
    EXPECT_EQ(FMessages.size(), c.Yes ? 1u : 0u);
  }
  LoadLanguageTexts(0);
}

TEST_F(SettingsFiles, OpenWindowIsKeptUpToDate) {
  UI().Window = true;
  WriteFile(FBase / "w.ini", "[general]\ncheck=0\n");
  ASSERT_TRUE(FSettings->LoadSettings((FBase / "w.ini").string(), false));
  FSettings->ResetSettings();
  EXPECT_EQ(FUpdates, 2);
}

namespace {

// A registered component that writes one key and logs every call, with the
// flags it was given, into a journal shared with the program's events.
struct LoggingComponent : TSettingsObjComponent {
  std::string Name;
  std::vector<std::string>* Journal;
  std::string Value = "default";
  LoggingComponent(std::string AName, std::vector<std::string>* AJournal) : Name(std::move(AName)), Journal(AJournal) {}
  void SettingsObjSave(TConfigSaver& ADoc, const std::string& ASection, bool ASaveWindowSize,
                       bool ASaveNoDefaultValues) override {
    Journal->push_back(Name + " save " + ASection + " " + std::to_string(ASaveWindowSize) +
                       std::to_string(ASaveNoDefaultValues));
    ADoc.WriteString(ASection, "value", Value);
  }
  void SettingsObjLoad(const TConfigSaver& ADoc, const std::string& ASection, bool ALoadDefault,
                       bool AStartUp) override {
    Journal->push_back(Name + " load " + ASection + " " + std::to_string(ALoadDefault) + std::to_string(AStartUp));
    Value = ADoc.ReadString(ASection, "value", "default");
  }
  void SettingsObjReset() override {
    Journal->push_back(Name + " reset");
    Value = "default";
  }
  void SettingsObjLanguage() override { Journal->push_back(Name + " language"); }
};

}  // namespace

TEST_F(SettingsFiles, RegisteredComponentsAreDrivenWithTheirSectionsBeforeTheProgram) {
  std::vector<std::string> journal;
  LoggingComponent list("list", &journal), other("other", &journal);
  FSettings->RegisterComponent(&list, "filelist");
  FSettings->RegisterComponent(&other, "x");
  FSettings->RegisterComponent(&other, "second");  // again: the new section
  EXPECT_EQ(FSettings->ComponentCount(), 2u);
  EXPECT_EQ(FSettings->ComponentSection(&other), "second");
  FSettings->OnSaveSettings = [&](TConfigSaver& ADoc) {
    journal.push_back("program save");
    EXPECT_EQ(ADoc.ReadString("filelist", "value", ""), "mine") << "the program sees the list's keys";
  };
  FSettings->OnLoadSettings = [&](TConfigSaver&) {
    journal.push_back("program load " + list.Value);
  };
  FSettings->OnResetSettings = [&](TSettingsObj*) { journal.push_back("program reset"); };

  list.Value = "mine";
  FSettings->SetSaveWindowSize(false);
  const std::string file = (FBase / "c.ini").string();
  ASSERT_TRUE(FSettings->SaveSettings(2, file, false));
  list.Value = other.Value = "lost";
  ASSERT_TRUE(FSettings->LoadSettings(file, false));  // before start-up has finished
  FSettings->SetProgObjInitialized(true);
  FSettings->SetLoadDefaultValueIfNoKey(false);
  ASSERT_TRUE(FSettings->LoadSettings(file, false));
  FSettings->ResetSettings();
  FSettings->SetLanguage(1);
  const std::vector<std::string> expected = {
      "list save filelist 01", "other save second 01", "program save",
      "list load filelist 11", "other load second 11", "program load mine",
      "list load filelist 00", "other load second 00", "program load mine",
      "list reset",            "other reset",          "program reset",
      "list language",         "other language"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(list.Value, "default");
  FSettings->SetLanguage(0);
}

TEST_F(SettingsFiles, ComponentsAndSettingsObjectMayGoInEitherOrder) {
  std::vector<std::string> journal;
  {
    LoggingComponent gone("gone", &journal);
    FSettings->RegisterComponent(&gone, "a");
    EXPECT_EQ(gone.RegisteredWith(), FSettings.get());
  }
  EXPECT_EQ(FSettings->ComponentCount(), 0u) << "a component that goes unregisters";
  FSettings->ResetSettings();
  EXPECT_TRUE(journal.empty());

  LoggingComponent moving("moving", &journal);
  auto second = std::make_unique<TSettingsObj>();
  FSettings->RegisterComponent(&moving, "a");
  second->RegisterComponent(&moving, "b");  // moves over
  EXPECT_EQ(FSettings->ComponentCount(), 0u);
  EXPECT_EQ(moving.RegisteredWith(), second.get());
  second.reset();  // the settings object goes first
  EXPECT_EQ(moving.RegisteredWith(), nullptr);

  FSettings->RegisterComponent(&moving, "c");
  FSettings->UnregisterComponent(&moving);
  FSettings->UnregisterComponent(&moving);  // twice is harmless
  EXPECT_EQ(moving.RegisteredWith(), nullptr);
  FSettings->ResetSettings();
  EXPECT_TRUE(journal.empty());
}

// ---- Settings files that cannot be read, or not whole ----

namespace {

std::string Utf16(const std::string& AAscii, bool ABigEndian, bool AMark) {
  std::string out;
  if (AMark) out += ABigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : AAscii) {
    if (ABigEndian) out += '\0';
    out += c;
    if (!ABigEndian) out += '\0';
  }
  return out;
}

// Bytes no settings text holds, the same every run.
std::string RandomBytes(std::size_t ASize, uint32_t ASeed) {
  std::string out(ASize, '\0');
  for (char& c : out) {
    ASeed = ASeed * 1664525u + 1013904223u;
    c = static_cast<char>(ASeed >> 24);
  }
  return out;
}

TStrArray KeptFilesBeside(const std::string& APath) {
  TStrArray out;
  const fs::path p(APath);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
    if (e.path().filename().string().starts_with(p.stem().string() + "-kept-")) out.push_back(e.path().string());
  return out;
}

const std::string kUserSettings = "[general]\ncheck=0\n[settings]\nautosave=1\n";

}  // namespace

// Every form of a start settings file that cannot be read: said, kept
// aside byte for byte where it holds bytes, the defaults with every save
// on (the program's own load runs, so it reads the data it keeps), and the
// exit's save then writes a readable file while the kept one stays. Wide
// text is read.
TEST_F(SettingsFiles, StartSettingsInEveryUnreadableForm) {
  struct TForm {
    const char* What;
    std::function<void(const std::string& APath)> Make;
    TSettingsReadProblem::TKind Kind;
    bool Kept;        // a copy of its bytes can be kept
    bool Rewritten;   // the exit's save writes a settings file there
    std::string Bytes;  // what a kept copy holds
  };
  const std::string big = kUserSettings + "# " + std::string(4u * 1024u * 1024u, 'x') + "\n";
  const TForm forms[] = {
      {"UTF-16 LE with its mark", [&](const std::string& p) { WriteFile(p, Utf16(kUserSettings, false, true)); },
       TSettingsReadProblem::Read, false, true, ""},
      {"UTF-16 BE without a mark", [&](const std::string& p) { WriteFile(p, Utf16(kUserSettings, true, false)); },
       TSettingsReadProblem::Read, false, true, ""},
      {"UTF-16 LE without a mark", [&](const std::string& p) { WriteFile(p, Utf16(kUserSettings, false, false)); },
       TSettingsReadProblem::Read, false, true, ""},
      {"over 4 MiB", [&](const std::string& p) { WriteFile(p, big); }, TSettingsReadProblem::NotRead, true, true, big},
      {"random bytes", [&](const std::string& p) { WriteFile(p, RandomBytes(3000, 7)); },
       TSettingsReadProblem::NotRead, true, true, RandomBytes(3000, 7)},
      {"mode 000", [&](const std::string& p) {
         WriteFile(p, kUserSettings);
         fs::permissions(p, fs::perms::none);
       }, TSettingsReadProblem::NotRead, true, false, kUserSettings},
      {"a FIFO", [&](const std::string& p) {
         fs::create_directories(fs::path(p).parent_path());
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }, TSettingsReadProblem::NotRead, false, false, ""},
      {"a folder", [&](const std::string& p) { fs::create_directories(p); }, TSettingsReadProblem::NotRead, false,
       false, ""},
      {"a loop of links", [&](const std::string& p) {
         fs::create_directories(fs::path(p).parent_path());
         fs::create_symlink(p + ".other", p);
         fs::create_symlink(p, p + ".other");
       }, TSettingsReadProblem::NotRead, false, false, ""},
  };
  // Said in the user's language.
  LoadLanguageTexts(LANG_DE);
  for (const TForm& form : forms) {
    SCOPED_TRACE(form.What);
    if (std::string(form.What) == "mode 000" && ::geteuid() == 0) continue;  // root reads it
    std::error_code ec;
    fs::remove_all(UserDir(), ec);
    const std::string path = UserDir() + StartName();
    form.Make(path);
    FSettings = MakeSettings();
    FMessages.clear();
    bool colorListOnAtLoad = false;
    FSettings->OnLoadSettings = [&](TConfigSaver&) { colorListOnAtLoad = FSettings->GetSettingBool(93, false); };
    FSettings->LoadStartSettings();
    const TSettingsReadProblem problem = FSettings->StartSettingsProblem();
    EXPECT_EQ(problem.Kind, form.Kind);
    if (form.Kind == TSettingsReadProblem::Read) {
      // Read as it is: the user's values.
      EXPECT_TRUE(FSettings->AutoSaveOnExit());
      EXPECT_FALSE(FSettings->GetSettingBool(1, true));
      EXPECT_TRUE(KeptFilesBeside(path).empty());
      continue;
    }
    // The program's own load ran, with saving on.
    EXPECT_TRUE(colorListOnAtLoad);
    EXPECT_TRUE(FSettings->AutoSaveOnExit());
    EXPECT_TRUE(FSettings->GetSettingBool(93, false));
    EXPECT_EQ(problem.File, path);
    // Said in the user's language, naming the file and where it is kept.
    FSettings->TellStartSettingsProblem();
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_TRUE(FMessages[0].IsError);
    EXPECT_TRUE(FMessages[0].Text.starts_with("Die Einstellungsdatei konnte nicht gelesen werden")) << FMessages[0].Text;
    EXPECT_NE(FMessages[0].Text.find(path), std::string::npos);
    EXPECT_EQ(FMessages[0].Text.find("<X>"), std::string::npos);
    // Nothing is promised that the exit's save cannot keep.
    EXPECT_EQ(problem.ReplacedAtExit, form.Rewritten);
    EXPECT_EQ(FMessages[0].Text.ends_with(SprText(873)), form.Rewritten) << FMessages[0].Text;
    EXPECT_EQ(FMessages[0].Text.ends_with(SprText(875)), !form.Rewritten) << FMessages[0].Text;
    const TStrArray kept = KeptFilesBeside(path);
    if (form.Kept) {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(problem.Kept, kept[0]);
      EXPECT_NE(FMessages[0].Text.find(kept[0]), std::string::npos);
    } else {
      EXPECT_TRUE(problem.Kept.empty());
      EXPECT_TRUE(kept.empty());
    }
    // A second start keeps it no more.
    FSettings = MakeSettings();
    FSettings->LoadStartSettings();
    EXPECT_EQ(KeptFilesBeside(path).size(), kept.size());
    // The exit saves, and what was kept stays as it was.
    const TSettingsSaveResult saved = FSettings->SaveOnExit();
    EXPECT_TRUE(saved.Saved);
    EXPECT_EQ(saved.SettingsWritten, form.Rewritten);
    if (form.Kept) {
      fs::permissions(kept[0], fs::perms::owner_read, fs::perm_options::add, ec);
      EXPECT_TRUE(ReadFile(kept[0]) == form.Bytes);
    }
    if (form.Rewritten) {
      auto next = MakeSettings();
      next->LoadStartSettings();
      EXPECT_FALSE(next->StartSettingsProblem());
      EXPECT_TRUE(next->AutoSaveOnExit());
      EXPECT_TRUE(next->GetSettingBool(93, false));
    }
    fs::remove(path + ".other", ec);
  }
  LoadLanguageTexts(LANG_EN);
}

namespace {

// Runs ABody as a user without rights on other users' files and returns
// what it reports (empty: all held). Run as root, the body runs in a child
// process as the user nobody, the folders given handed to that user first.
std::string AsNormalUser(const std::vector<fs::path>& AFolders, const std::function<std::string()>& ABody) {
  if (::geteuid() != 0) return ABody();
  constexpr uid_t kNobody = 65534;
  for (const fs::path& folder : AFolders) {
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return "cannot hand " + folder.string() + " over";
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (::lchown(e.path().c_str(), kNobody, kNobody) != 0) return "cannot hand " + e.path().string() + " over";
  }
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    std::string report;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      report = "cannot become nobody";
    else
      report = ABody();
    const ssize_t written = ::write(out[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child process failed)";
  return report;
}

}  // namespace

// As a user without rights on the file or its folder: the start says what
// the exit's save will do, and the run that follows finds it so. A file
// the save may not replace is not promised to be kept; one it replaces
// with a file the next start reads is.
TEST_F(SettingsFiles, StartFileWithoutRightsIsPromisedOnlyWhatTheExitKeeps) {
  using P = fs::perms;
  const struct {
    const char* What;
    std::string Bytes;
    P File, Folder;
    bool Kept;
  } cases[] = {
      {"mode 000", kUserSettings, P::none, P::owner_all, false},
      {"write-only", kUserSettings, P::owner_write, P::owner_all, false},
      {"no settings text, in a read-only folder", RandomBytes(300, 5), P::owner_read | P::owner_write,
       P::owner_read | P::owner_exec, false},
      {"no settings text", RandomBytes(300, 5), P::owner_read | P::owner_write, P::owner_all, true},
  };
  LoadLanguageTexts(LANG_EN);
  ASSERT_NE(SprText(873), SprText(875));
  fs::create_directories(UserDir());
  const std::string report = AsNormalUser({FBase, FAppDir.Path()}, [&] {
    std::string failed;
    auto check = [&](const char* AWhat, bool AHeld, const std::string& AText = {}) {
      if (!AHeld) failed += std::string(AWhat) + " " + AText + "\n";
    };
    for (const auto& c : cases) {
      const std::string path = UserDir() + StartName();
      std::error_code ec;
      fs::permissions(UserDir(), P::owner_all, ec);
      fs::remove_all(UserDir(), ec);
      fs::create_directories(UserDir());
      WriteFile(path, c.Bytes);
      fs::permissions(path, c.File);
      fs::permissions(UserDir(), c.Folder);
      const std::string what = std::string(c.What) + ":";
      FSettings = MakeSettings();
      FMessages.clear();
      FSettings->LoadStartSettings();
      const TSettingsReadProblem problem = FSettings->StartSettingsProblem();
      check((what + " not read").c_str(), problem.Kind == TSettingsReadProblem::NotRead);
      FSettings->TellStartSettingsProblem();
      const std::string said = FMessages.empty() ? std::string() : FMessages[0].Text;
      check((what + " promised").c_str(), said.ends_with(SprText(c.Kept ? 873 : 875)), said);
      FSettings->SaveOnExit();
      auto next = MakeSettings();
      next->LoadStartSettings();
      check((what + " the next start").c_str(), static_cast<bool>(next->StartSettingsProblem()) != c.Kept);
      if (c.Kept) check((what + " the saved settings").c_str(), next->AutoSaveOnExit());
      fs::permissions(UserDir(), P::owner_all, ec);
    }
    return failed;
  });
  EXPECT_EQ(report, "");
}

// A save keeps what another version wrote: sections and keys this program
// never asks for, whatever their size; what it knows is its own, a value
// back at its default is not brought back from the file. Lines that are
// no settings (a binary tail, a cut last line) cannot be written again:
// the file is kept aside as it was, and that is said.
TEST_F(SettingsFiles, SaveKeepsWhatThisVersionDoesNotKnow) {
  std::string many;
  for (int i = 0; i < 60000; ++i) many += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\n";
  struct TCase {
    const char* What;
    std::string Text;
    bool NotWhole;
    TStrArray Kept;  // lines the save writes again
  };
  const TCase cases[] = {
      {"unknown keys and sections",
       "[general]\ncheck=0\nfuture=7\n[settings]\nautosave=1\n[future]\na=1\nb|0=x\nb|1=y\n", false,
       {"future=7", "[future]", "a=1", "b|0=x", "b|1=y"}},
      {"a 3.4 MB section of another version", kUserSettings + "[later]\n" + many, false,
       {"[later]", "key0=" + std::string(40, 'v'), "key59999=" + std::string(40, 'v')}},
      {"a binary tail", kUserSettings + "[later]\nz=1\n" + RandomBytes(500, 3), true, {"[later]", "z=1"}},
      {"a cut last line", kUserSettings + "[later]\nz=1\n[lat", true, {"[later]", "z=1"}},
      {"values with control bytes, Latin-1 and cut UTF-8",
       kUserSettings + "[later]\ndir=/tmp/\x1B" "d\nsoh=\x01\ndel=a\x7F\ncut=ab\xC3\nlatin=/home/j\xF6rg\n", false,
       {"[later]", "dir=/tmp/\x1B" "d", "soh=\x01", "del=a\x7F", "cut=ab\xC3", "latin=/home/j\xF6rg"}},
      {"comments", "# made by 2.1\n[general]\n#why\ncheck=0\n; after check\n[settings]\nautosave=1\n[future]\n#c \xF6\nx=1\n",
       false, {"# made by 2.1", "#why", "; after check", "#c \xF6"}},
  };
  LoadLanguageTexts(LANG_EN);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::error_code ec;
    fs::remove_all(UserDir(), ec);
    const std::string path = UserDir() + StartName();
    WriteFile(path, c.Text);
    FSettings = MakeSettings();
    FMessages.clear();
    FSettings->LoadStartSettings();
    EXPECT_FALSE(FSettings->GetSettingBool(1, true));
    EXPECT_TRUE(FSettings->AutoSaveOnExit());
    const TSettingsReadProblem problem = FSettings->StartSettingsProblem();
    EXPECT_EQ(problem.Kind, c.NotWhole ? TSettingsReadProblem::NotWhole : TSettingsReadProblem::Read);
    if (c.NotWhole) {
      const TStrArray kept = KeptFilesBeside(path);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(problem.Kept, kept[0]);
      FSettings->TellStartSettingsProblem();
      ASSERT_EQ(FMessages.size(), 1u);
      EXPECT_NE(FMessages[0].Text.find(kept[0]), std::string::npos);
    }
    ASSERT_TRUE(FSettings->SaveOnExit().Ok());
    const std::string saved = "\n" + ReadFile(path);
    for (const std::string& line : c.Kept) EXPECT_NE(saved.find("\n" + line + "\n"), std::string::npos) << line;
    if (!c.NotWhole) {
      // Every line of a whole file is written again.
      TStrArray in, out;
      SplitLines(in, c.Text);
      SplitLines(out, saved);
      const std::set<std::string> written(out.begin(), out.end());
      for (const std::string& line : in) EXPECT_TRUE(line.empty() || written.contains(line)) << line;
    }
    EXPECT_NE(saved.find("\ncheck=0\n"), std::string::npos);
    if (c.NotWhole) {
      EXPECT_TRUE(ReadFile(problem.Kept) == c.Text);
    }
    // Back at its default, a known key goes; the unknown ones stay.
    auto next = MakeSettings();
    next->LoadStartSettings();
    EXPECT_FALSE(next->StartSettingsProblem());
    next->ResetControlToDefault(1);
    ASSERT_TRUE(next->SaveOnExit().Ok());
    const std::string again = "\n" + ReadFile(path);
    EXPECT_EQ(again.find("check="), std::string::npos);
    for (const std::string& line : c.Kept) EXPECT_NE(again.find("\n" + line + "\n"), std::string::npos) << line;
  }
}

// What the program writes into its settings reads back at the next start,
// byte for byte, and the start does not call the file damaged for it; a
// later save that does not write it again keeps it. A value the file
// cannot carry is not written: the save fails and the earlier file stays.
TEST_F(SettingsFiles, WhatTheProgramWritesReadsBackAtTheNextStart) {
  const std::string path = UserDir() + StartName();
  struct TCase {
    const char* What;
    std::string Value;
    bool Stored;
  };
  const TCase cases[] = {
      {"ESC in a folder", "/tmp/\x1B[1mdir", true},
      {"0x01 and DEL", "\x01x\x7F", true},
      {"cut UTF-8", "Farbe \xE2\x82", true},
      {"a Latin-1 path", "/home/j\xF6rg/bunt", true},
      {"a long Big5 folder name", [] {
         std::string v = "/srv/";
         for (int i = 0; i < 30; ++i) v += "\xA4\xA4\xA4\xE5";
         return v;
       }(), true},
      {"line breaks and their escapes", "a\r\nb\\n\rc\n", true},
      {"every byte but NUL and line breaks", [] {
         std::string v;
         for (int b = 1; b < 256; ++b)
           if (b != '\r' && b != '\n') v += static_cast<char>(b);
         return v;
       }(), true},
      {"a long value", std::string(300000, 'q'), true},
      {"a NUL", std::string("a\0b", 3), false},
      {"a backslash before a line break", "c:\\\n", false},
      {"a memo's lines, one ending in a backslash", "C:\\data\\\r\nD:\\more\r\n", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::error_code ec;
    fs::remove_all(UserDir(), ec);
    WriteFile(path, kUserSettings);
    FSettings = MakeSettings();
    FSettings->LoadStartSettings();
    FSettings->OnSaveSettings = [&](TConfigSaver& ADoc) {
      ADoc.WriteString("picker", "initialdir", c.Value);
      ADoc.WriteInteger("picker", "width", 640);
    };
    const TSettingsSaveResult saved = FSettings->SaveOnExit();
    EXPECT_EQ(saved.Ok(), c.Stored);
    EXPECT_TRUE(saved.SettingsWritten);
    EXPECT_TRUE(saved.FailedFiles.empty());
    if (!c.Stored) {
      // The value alone is named; everything beside it is written.
      ASSERT_EQ(saved.UnstoredValues.size(), 1u);
      EXPECT_TRUE(saved.UnstoredValues[0].starts_with("[picker] initialdir: ")) << saved.UnstoredValues[0];
      auto next = MakeSettings();
      int32_t width = 0;
      next->OnLoadSettings = [&](TConfigSaver& ADoc) { ADoc.TryReadInteger("picker", "width", width); };
      next->LoadStartSettings();
      EXPECT_FALSE(next->StartSettingsProblem());
      EXPECT_EQ(width, 640);
      EXPECT_FALSE(next->GetSettingBool(1, true));
      continue;
    }
    // Two starts: the second reads what the first one's save kept unread.
    for (int start = 0; start < 2; ++start) {
      auto next = MakeSettings();
      std::string read = "?";
      next->OnLoadSettings = [&](TConfigSaver& ADoc) { read = ADoc.ReadString("picker", "initialdir", "?"); };
      next->LoadStartSettings();
      EXPECT_FALSE(next->StartSettingsProblem());
      EXPECT_TRUE(KeptFilesBeside(path).empty());
      EXPECT_TRUE(read == c.Value) << start;
      EXPECT_FALSE(next->GetSettingBool(1, true));
      auto quiet = MakeSettings();
      quiet->LoadStartSettings();
      ASSERT_TRUE(quiet->SaveOnExit().Ok());
    }
  }
}
