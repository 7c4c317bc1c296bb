#include "settingspages/SaveSettingsContainerSpr.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "controls/CheckBoxML.h"
#include "controls/RadioButtonML.h"
#include "files/QelDirSelectDialog.h"
#include "framework/QelConfig.h"
#include "framework/SettingsWindow.h"
#include "lang/SprResGlobal.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace {

std::string U8(const wxString& s) { return s.utf8_string(); }

TStrArray Lines(wxComboBox* ABox) {
  TStrArray r;
  for (unsigned i = 0; i < ABox->GetCount(); ++i) r.push_back(U8(ABox->GetString(i)));
  return r;
}

// The value a box shows: its text, cut at " - " for the format box.
void ExpectBoxesShowValues(TSaveSettingsContainer& C, const std::string& AWhere) {
  EXPECT_EQ(U8(C.FolderBox()->GetValue()), C.ValFolder()) << AWhere;
  EXPECT_EQ(U8(C.NameBox()->GetValue()), C.ValName()) << AWhere;
  EXPECT_EQ(FormatValueFromBoxText(U8(C.FormatBox()->GetValue())), C.ValFormat()) << AWhere;
}

// A real click in the middle of a window, through the X server.
void Click(wxWindow* AWindow) {
  const wxPoint p = AWindow->GetScreenPosition() + wxPoint(8, AWindow->GetSize().y / 2);
  const std::string cmd = "xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  testutil::Pump(150);
}

// Types into a combo box's field the way the user does: the text event runs.
void Type(wxComboBox* ABox, const std::string& AText) { ABox->SetValue(wxString::FromUTF8(AText)); }

class SaveSettingsContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", Dir.Path().c_str(), 1);
    // Pictures of what the tests show go into the test's own folder.
    if (const char* shots = std::getenv("TINTLET_SHOTS")) FShots = shots;
    setenv("TINTLET_SHOTS", Dir.Path().c_str(), 1);
    LoadLanguageTexts(0);
    Host = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(500, 400));
  }
  void TearDown() override {
    Host->Destroy();
    testutil::Pump(50);
    LoadLanguageTexts(0);
    if (FShots)
      setenv("TINTLET_SHOTS", FShots->c_str(), 1);
    else
      unsetenv("TINTLET_SHOTS");
  }
  // A container alone in a shown window.
  TSaveSettingsContainerSpr* Shown() {
    auto* c = new TSaveSettingsContainerSpr(Host);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(c, 1, wxEXPAND);
    Host->SetSizer(box);
    Host->Show();
    Host->Layout();
    testutil::Pump(150);
    return c;
  }
  TempDir Dir;
  wxFrame* Host = nullptr;
  std::optional<std::string> FShots;
};

TEST_F(SaveSettingsContainerTest, FreshContainerShowsItsValuesAndUserChangesReachThem) {
  auto* c = Shown();
  EXPECT_TRUE(c->NewFileChoice()->GetValue());
  EXPECT_FALSE(c->OverwriteChoice()->GetValue());
  for (wxComboBox* box : {c->FolderBox(), c->NameBox(), c->FormatBox()}) EXPECT_EQ(Lines(box), TStrArray{KeepToken});
  EXPECT_EQ(c->ValName(), "%name%-1");
  ExpectBoxesShowValues(*c, "fresh");

  // Loading a section without keys keeps box and value together, and the
  // value saved is the one shown.
  TConfigSaver doc;
  c->LoadSettings(doc, "out", true);
  ExpectBoxesShowValues(*c, "loaded empty");
  c->SaveSettings(doc, "out", true);
  EXPECT_EQ(doc.ReadString("out", "name", ""), U8(c->NameBox()->GetValue()));

  int changes = 0;
  c->OnChange = [&](wxObject* ASender) {
    EXPECT_EQ(ASender, c);
    ++changes;
  };
  Type(c->NameBox(), "%num%");
  EXPECT_EQ(c->ValName(), "%num%");
  EXPECT_EQ(changes, 1);
  Type(c->FormatBox(), " PNG - Portable Network Graphics");
  EXPECT_EQ(c->ValFormat(), "PNG");
  EXPECT_EQ(changes, 2);
  Click(c->OverwriteChoice());
  EXPECT_TRUE(c->OptOverwriteFile());
  Click(c->OptionBox(soKeepDateOfOriginalFile));
  EXPECT_TRUE(c->OptKeepDateOfOriginalFile());
  EXPECT_EQ(changes, 4);

  // Values set by code show in the boxes and raise no change.
  c->SetValName("%yyyy%");
  c->SetOptOverwriteFile(false);
  EXPECT_EQ(U8(c->NameBox()->GetValue()), "%yyyy%");
  EXPECT_TRUE(c->NewFileChoice()->GetValue());
  EXPECT_TRUE(c->SetValuesFromPath("/data/out/pic.v2.jpg"));
  EXPECT_EQ(c->ValFolder(), "/data/out");
  EXPECT_EQ(c->ValName(), "pic.v2");
  EXPECT_EQ(c->ValFormat(), "jpg");
  ExpectBoxesShowValues(*c, "from path");
  EXPECT_EQ(changes, 4);
}

TEST_F(SaveSettingsContainerTest, StorageProfilesFillTheBoxesWhichStillShowTheValues) {
  for (int32_t p = spImgDefFromFile; p <= spTextDocImgSpreadsheetDefNew; ++p) {
    const auto profile = static_cast<TSaveSettingsContainerStorageProfile>(p);
    auto* c = new TSaveSettingsContainerSpr(Host);
    const std::string where = "profile " + std::to_string(p);
    c->SetStorageProfile(profile);
    TSaveSettingsProfileLists lists;
    ASSERT_TRUE(GetStorageProfileLists(profile, lists));
    EXPECT_EQ(Lines(c->FolderBox()), lists.Folders) << where;
    EXPECT_EQ(Lines(c->NameBox()), lists.Names) << where;
    EXPECT_EQ(Lines(c->FormatBox()), lists.Formats) << where;
    EXPECT_EQ(c->AllowCustomFormat(), p >= spTextDefFromFile) << where;
    EXPECT_EQ(c->FormatBox()->HasFlag(wxCB_READONLY), p < spTextDefFromFile) << where;
    ExpectBoxesShowValues(*c, where);
    // The name default is a suggestion of every profile that starts from a file.
    if (p % 2 == 1) {
      EXPECT_EQ(c->NameBox()->GetSelection(), lists.NameIndex) << where;
    }

    // The same profile again refills nothing; the custom profile keeps the lists.
    c->NameBox()->Append("mine");
    c->SetStorageProfile(profile);
    c->SetStorageProfile(spCustom);
    EXPECT_EQ(Lines(c->NameBox()).back(), "mine") << where;
    c->Destroy();
  }
  // A pick-only box takes the format it shows, and a format set later that
  // it offers is selected.
  auto* c = new TSaveSettingsContainerSpr(Host);
  c->SetStorageProfile(spImgDefNew);
  EXPECT_EQ(c->ValFormat(), "JPG");
  c->SetValFormat("BMP");
  EXPECT_EQ(U8(c->FormatBox()->GetValue()), "BMP");
}

TEST_F(SaveSettingsContainerTest, OnASettingsPageEveryControlRoundTripsAndSurvivesALanguageSwitch) {
  TSettingsObj S;
  S.SetProgName("SaveSettingsTest");
  S.SetProgFileExtSettings("tlx");
  InstallSettingsWindow(S, Host);
  auto* c = new TSaveSettingsContainerSpr(Host);
  c->SettingsSection = "output";
  c->Caption = "Output";
  c->SetStorageProfile(spTextAndImgDefFromFile);
  S.RegisterSettingsContainer(c);
  // The page is built small and grows with the window: GTK must never be
  // handed a control below its own minimum on the way.
  testutil::GtkComplaints complaints;
  S.ShowSettingsWindow(0);
  TSOWindow* w = SettingsWindowOf(S);
  ASSERT_NE(w, nullptr);
  wxNotebook* nb = w->PageControl();
  const int page = nb->FindPage(c->GetParent());
  ASSERT_NE(page, wxNOT_FOUND);
  EXPECT_EQ(nb->GetPageText(static_cast<size_t>(page)), "Output");
  nb->SetSelection(static_cast<size_t>(page));
  testutil::Pump(200);
  ASSERT_TRUE(c->IsShownOnScreen());
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});

  // Every control changed the way the user changes it.
  Type(c->FolderBox(), "%folder%/new");
  Type(c->NameBox(), "%name%_%yyyy%-%mm%-%tt%");
  Type(c->FormatBox(), "PNG");
  Click(c->OverwriteChoice());
  for (TSaveSettingsOption o : {soDeleteOriginalFile, soOpenFileAfterCreating, soSaveOnlyInCaseOfChange,
                                soKeepDateOfOriginalFile})
    Click(c->OptionBox(o));
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) {
    const auto o = static_cast<TSaveSettingsOption>(i);
    EXPECT_TRUE(c->Opt(o)) << SaveSettingsOptionKey(o);
  }
  testutil::Screenshot(w, "save_settings_page");
  EXPECT_TRUE(std::filesystem::exists(Dir.File("save_settings_page.png")));

  const std::string file = Dir.File("page.tlx");
  ASSERT_TRUE(S.SaveSettings(2, file, false));

  // A new program run: new settings object, new container, same file.
  {
    TSettingsObj S2;
    S2.SetProgName("SaveSettingsTest2");
    auto* q = new TSaveSettingsContainerSpr(Host);
    q->SettingsSection = "output";
    S2.RegisterSettingsContainer(q);
    S2.SetLanguage(0);
    ASSERT_TRUE(S2.LoadSettings(file, false));
    EXPECT_EQ(q->ValFolder(), "%folder%/new");
    EXPECT_EQ(q->ValName(), "%name%_%yyyy%-%mm%-%tt%");
    EXPECT_EQ(q->ValFormat(), "PNG");
    for (int32_t i = 0; i < SaveSettingsOptionCount; ++i)
      EXPECT_EQ(q->Opt(static_cast<TSaveSettingsOption>(i)), c->Opt(static_cast<TSaveSettingsOption>(i))) << i;
    ExpectBoxesShowValues(*q, "reloaded");
    EXPECT_TRUE(q->OverwriteChoice()->GetValue());
    EXPECT_TRUE(q->OptionBox(soKeepDateOfOriginalFile)->GetValue());
    S2.UnregisterSettingsContainer(q);
    q->Destroy();
  }

  // German: captions, the keep token and the date placeholders follow; the
  // values stay what the boxes show.
  S.SetLanguage(LANG_DE);
  testutil::Pump(50);
  EXPECT_EQ(U8(c->FolderLabel()->GetLabel()), "Ordner:");
  EXPECT_EQ(U8(c->NewFileChoice()->GetLabel()).substr(0, 9), "Als neue ");
  EXPECT_EQ(c->ValName(), "%name%_%jjjj%-%mm%-%tt%");
  EXPECT_EQ(Lines(c->FolderBox()).front(), "<beibehalten>");
  EXPECT_EQ(Lines(c->NameBox())[7], "%jjjj%-%mm%-%tt%");
  ExpectBoxesShowValues(*c, "de");
  testutil::Screenshot(w, "save_settings_page_de");
  S.SetLanguage(0);
  EXPECT_EQ(U8(c->FolderLabel()->GetLabel()), "Folder:");
  EXPECT_EQ(c->ValName(), "%name%_%yyyy%-%mm%-%dd%");
  EXPECT_EQ(c->ValFolder(), "%folder%/new");
  EXPECT_EQ(Lines(c->FolderBox()).front(), KeepToken);
  ExpectBoxesShowValues(*c, "back in en");

  // A reset puts the options back and leaves the three values.
  S.ResetSettings();
  EXPECT_FALSE(c->OptOverwriteFile());
  EXPECT_FALSE(c->OptionBox(soKeepDateOfOriginalFile)->GetValue());
  EXPECT_EQ(c->ValFolder(), "%folder%/new");

  w->Close(true);
  wxTheApp->ProcessIdle();
  testutil::Pump(50);
  S.UnregisterSettingsContainer(c);
}

TEST_F(SaveSettingsContainerTest, CaptionsFollowTheLanguageAndTheFormatCaptionKind) {
  struct Case {
    int32_t Language;
    TCaptionFormatSpr Kind;
    const char* Format;
  };
  const Case cases[] = {
      {0, capFormat, "Format:"},
      {0, capFileExtension, "File Extension:"},
      {0, capFormatAndFileExt, "Format/File Extension:"},
      {LANG_DE, capFileExtension, "Dateiendung:"},
      // The long word does not fit: the short one is taken.
      {LANG_RU, capFormatAndFileExt, "Формат/Расширение:"},
  };
  auto* c = Shown();
  for (const Case& k : cases) {
    LoadLanguageTexts(k.Language);
    c->CaptionFormatSpr = k.Kind;
    c->SetLanguage(k.Language);
    EXPECT_EQ(U8(c->FormatLabel()->GetLabel()), k.Format) << k.Language;
    EXPECT_EQ(c->CaptionFormat(), k.Format);
    EXPECT_EQ(U8(c->OptionBox(soOpenFileAfterCreating)->GetLabel()), SprText(187));
    // The three boxes line up below each other.
    testutil::Pump(50);
    EXPECT_EQ(c->NameBox()->GetPosition().x, c->FormatBox()->GetPosition().x) << k.Format;
    EXPECT_EQ(c->FolderBox()->GetPosition().x, c->FormatBox()->GetPosition().x) << k.Format;
  }
}

TEST_F(SaveSettingsContainerTest, LayoutFollowsTheShownControlsAndTheReadingOrder) {
  auto* c = Shown();
  const int indent = c->GetTextExtent("wo").x;
  auto rowX = [&] { return c->NameBox()->GetParent()->GetPosition().x; };
  EXPECT_EQ(rowX(), indent);
  EXPECT_LT(c->NewFileChoice()->GetPosition().y, c->FolderBox()->GetParent()->GetPosition().y);

  c->SetShowOpt(soOverwriteFile, false);
  testutil::Pump(50);
  EXPECT_FALSE(c->OverwriteChoice()->IsShown());
  EXPECT_EQ(rowX(), 0);
  EXPECT_EQ(c->FolderBox()->GetParent()->GetPosition().y, 0);
  c->SetShowOpt(soOverwriteFile, true);

  // Hidden options are neither saved nor loaded.
  c->SetShowOpt(soDeleteOriginalFile, false);
  EXPECT_FALSE(c->OptionBox(soDeleteOriginalFile)->IsShown());
  TConfigSaver doc;
  c->SaveSettings(doc, "s", false);
  std::string s;
  EXPECT_FALSE(doc.TryReadString("s", "delete_original_file", s));
  EXPECT_TRUE(doc.TryReadString("s", "keep_file_date", s));

  // Right to left: the label sits right of its box.
  LoadLanguageTexts(LANG_AR);
  c->SetLanguage(LANG_AR);
  testutil::Pump(100);
  EXPECT_GT(c->NameLabel()->GetPosition().x, c->NameBox()->GetPosition().x);
  EXPECT_EQ(c->OptionBox(soOpenFileAfterCreating)->GetLayoutDirection(), wxLayout_RightToLeft);
  Host->SetSize(wxSize(640, 420));  // a new layout pass keeps the mirror image
  testutil::Pump(150);
  EXPECT_GT(c->NameLabel()->GetPosition().x, c->NameBox()->GetPosition().x);
  testutil::Screenshot(Host, "save_settings_rtl");
  LoadLanguageTexts(0);
  c->SetLanguage(0);
  testutil::Pump(100);
  EXPECT_LT(c->NameLabel()->GetPosition().x, c->NameBox()->GetPosition().x);
  EXPECT_EQ(c->OptionBox(soOpenFileAfterCreating)->GetLayoutDirection(), wxLayout_LeftToRight);

  // A pick-only format box keeps its lines and its value.
  c->SetAllowCustomFormat(false);
  EXPECT_TRUE(c->FormatBox()->HasFlag(wxCB_READONLY));
  EXPECT_EQ(Lines(c->FormatBox()), TStrArray{KeepToken});
  ExpectBoxesShowValues(*c, "pick only");
}

TEST_F(SaveSettingsContainerTest, FolderButtonOpensTheChooserAtAnExistingFolder) {
  namespace fs = std::filesystem;
  const std::string start = Dir.File("start"), chosen = Dir.File("chosen");
  fs::create_directories(start);
  fs::create_directories(chosen);
  auto* c = Shown();
  int changes = 0;
  c->OnChange = [&](wxObject*) { ++changes; };

  // Runs AAction in the chooser's modal loop, then presses the button.
  auto press = [&](const std::function<void(TDirSelectForm&)>& AAction) {
    testutil::InModalLoop(
        [&] {
          wxCommandEvent ev(wxEVT_BUTTON, c->FolderButton()->GetId());
          ev.SetEventObject(c->FolderButton());
          c->FolderButton()->ProcessWindowEvent(ev);
        },
        [&] {
          testutil::Pump(100);
          TDirSelectForm* form = nullptr;
          for (wxWindow* t : wxTopLevelWindows)
            if (auto* f = dynamic_cast<TDirSelectForm*>(t)) form = f;
          ASSERT_NE(form, nullptr);
          AAction(*form);
          if (form->IsModal()) form->EndModal(wxID_CANCEL);
        });
  };

  c->SetValFolder(start);
  press([&](TDirSelectForm& f) {
    EXPECT_EQ(U8(f.PathEdit->GetValue()), start);
    f.PathEdit->SetValue(wxString::FromUTF8(chosen));
    f.EndModal(wxID_OK);
  });
  EXPECT_EQ(c->ValFolder(), chosen);
  EXPECT_EQ(U8(c->FolderBox()->GetValue()), chosen);
  EXPECT_EQ(changes, 1);

  // A placeholder is no folder: the chooser starts at its own default, and
  // cancelling leaves the value.
  c->SetValFolder("%folder%/new");
  press([&](TDirSelectForm& f) { EXPECT_NE(U8(f.PathEdit->GetValue()), "%folder%/new"); });
  EXPECT_EQ(c->ValFolder(), "%folder%/new");
  EXPECT_EQ(changes, 1);
}

}  // namespace
