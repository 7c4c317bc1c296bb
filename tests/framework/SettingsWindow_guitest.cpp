#include "framework/SettingsWindow.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"
#include "support/LayoutCheck.h"
#include "support/XInput.h"
#include "support/ScreenSweep.h"
#include "support/wx_test_util.h"
#include "framework/ScreenScale.h"
#include "framework/SettingsWindowModel.h"

namespace fs = std::filesystem;

namespace {

// The German catalogue is still mostly English; these few words stand in
// for its translations so that a switch shows in the captions.
void GermanWords(int32_t ALanguage) {
  if (ALanguage != LANG_DE) return;
  SprTexts[11] = "Einstellungen";
  SprTexts[12] = "Sprache";
  SprTexts[26] = "Optionen";
  SprTexts[203] = "Speichern";
  SprTexts[222] = "Laden";
  SprTexts[788] = "Spracheinstellungen";
  SprTexts[791] = "Starteinstellungen";
  SprTexts[795] = "Sprache speichern";
}

struct Change {
  int32_t id;
  std::string text;
  int32_t value;
  bool operator==(const Change&) const = default;
};

// Answers message boxes with OK and runs an action on any other dialog.
class DialogAnswerer : public wxModalDialogHook {
 public:
  explicit DialogAnswerer(std::function<void(wxDialog*)> AAction) : FAction(std::move(AAction)) { Register(); }
  ~DialogAnswerer() override { Unregister(); }
  std::vector<std::string> Messages;
  int Others = 0;

 protected:
  int Enter(wxDialog* ADialog) override {
    if (auto* m = dynamic_cast<wxMessageDialogBase*>(ADialog)) {
      Messages.push_back(m->GetMessage().utf8_string());
      return wxID_OK;
    }
    ++Others;
    wxTheApp->CallAfter([this, ADialog] {
      const testing::AssertionResult shown =
          testutil::WaitFor("the dialog on screen", [ADialog] { return ADialog->IsShownOnScreen(); });
      EXPECT_TRUE(shown);
      if (shown) FAction(ADialog);
      // A dialog the action left open would hang the test.
      wxTheApp->CallAfter([ADialog] {
        for (wxDialog* d : testutil::ModalDialogs())
          if (d == ADialog) {
            ADD_FAILURE() << "the dialog was left open";
            ADialog->EndModal(wxID_CANCEL);
          }
      });
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void(wxDialog*)> FAction;
};

void PressButton(wxWindow* AParent, const std::string& ALabel) {
  for (wxWindow* w : AParent->GetChildren()) {
    if (auto* b = dynamic_cast<wxButton*>(w); b && b->GetLabelText().utf8_string() == ALabel) {
      wxCommandEvent ev(wxEVT_BUTTON, b->GetId());
      ev.SetEventObject(b);
      b->ProcessWindowEvent(ev);
      return;
    }
  }
  std::string seen;
  for (wxWindow* w : AParent->GetChildren()) seen += " [" + w->GetName().utf8_string() + ":" + w->GetLabel().utf8_string() + "]";
  ADD_FAILURE() << "no button " << ALabel << " among" << seen;
  if (auto* d = dynamic_cast<wxDialog*>(AParent)) d->EndModal(wxID_CANCEL);
}

// Picture of the window as the screen shows it, to $TINTLET_SHOTS/<name>.png
// (a client DC cannot be read back under GTK 3, the screen can).
void Shot(wxWindow* AWindow, const std::string& AName) {
  const char* dir = std::getenv("TINTLET_SHOTS");
  if (!dir || !AWindow) return;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  AWindow->Raise();
  AWindow->Refresh();
  AWindow->Update();
  testutil::Pump(300);
  const wxRect r = AWindow->GetScreenRect();
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
  if (!pb) return;
  const int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
  const int stride = gdk_pixbuf_get_rowstride(pb), channels = gdk_pixbuf_get_n_channels(pb);
  const guchar* px = gdk_pixbuf_get_pixels(pb);
  wxImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const guchar* p = px + y * stride + x * channels;
      img.SetRGB(x, y, p[0], p[1], p[2]);
    }
  g_object_unref(pb);
  img.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + AName + ".png"), wxBITMAP_TYPE_PNG);
}

class SettingsWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Base = fs::temp_directory_path() / ("setwin_" + std::to_string(::getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Base);
    fs::create_directories(Base);
    setenv("XDG_CONFIG_HOME", Base.c_str(), 1);
    OnLoadAppTexts = GermanWords;
    LoadLanguageTexts(0);

    S.SetProgName("SetWinTest");
    S.SetProgFileExtSettings("tlx");
    S.SetLanguages({langEN, langDE, langES, langFR, langIT, langNL});
    S.AddCustomTab(26, "main");  // "Options"
    S.AddCustomTab(12, "more");
    Heading = S.AddLabel(0, 229, true, false, 0, 0, -1);
    Check = S.AddCheckBox(0, 804, false, "check", true, -1, false, 0);
    Beside = S.AddCheckBox(0, 794, false, "beside", false, -1, true, 0);
    Edit = S.AddEdit(0, "edit", "7", -1, false, 0, 0);
    ComboTop = S.AddComboBox(0, 315, false, "combo", {"1", "2", "3"}, "2", -1, false, 0, 0);
    ComboRight = S.AddComboBox(0, 228, true, "combor", {"a", "b"}, "a", -1, false, 0, 0);
    Group = S.AddRadioGroup(0, "group", 20, -1);
    ItemA = S.AddRadioGroupButton(0, Group, 10, "ten", 360, false, 0, 0, -1);
    ItemB = S.AddRadioGroupButton(0, Group, 20, "twenty", 361, false, 0, 0, -1);
    Defaults = S.AddDefaultsButton(0, 230, {Check, Edit, ComboTop}, false, 0, -1);
    Label = S.AddLabel(1, 790, false, false, 0, 0, -1);
    SaveCheck = S.AddSaveCheckBox(505, "savecheck", true, -1);
    S.OnCustomControlChange = [this](int32_t id, const std::string& text, int32_t value) {
      Changes.push_back({id, text, value});
    };
    S.OnLanguageChange = [this](int32_t lang) { LanguageChanges.push_back(lang); };
    InstallSettingsWindow(S);
  }

  void TearDown() override {
    if (TSOWindow* w = Window()) w->Close(true);
    testutil::Pump(50);
    OnLoadAppTexts = nullptr;
    LoadLanguageTexts(0);
    fs::remove_all(Base);
  }

  TSOWindow* Window() { return SettingsWindowOf(S); }
  template <class T>
  T* Get(const std::string& AName) {
    wxWindow* w = Window() ? Window()->FindControl(AName) : nullptr;
    EXPECT_NE(w, nullptr) << AName;
    T* t = dynamic_cast<T*>(w);
    EXPECT_NE(t, nullptr) << AName << " has another class";
    return t;
  }
  static void Click(wxCheckBox* c) {
    c->SetValue(!c->GetValue());
    wxCommandEvent ev(wxEVT_CHECKBOX, c->GetId());
    ev.SetEventObject(c);
    ev.SetInt(c->GetValue());
    c->ProcessWindowEvent(ev);
  }
  static void Click(wxRadioButton* r) {
    r->SetValue(true);
    wxCommandEvent ev(wxEVT_RADIOBUTTON, r->GetId());
    ev.SetEventObject(r);
    ev.SetInt(1);
    r->ProcessWindowEvent(ev);
  }
  static void Click(wxButton* b) {
    wxCommandEvent ev(wxEVT_BUTTON, b->GetId());
    ev.SetEventObject(b);
    b->ProcessWindowEvent(ev);
  }
  std::string PageText(const std::string& AName) {
    wxNotebook* nb = Window()->PageControl();
    for (std::size_t i = 0; i < nb->GetPageCount(); ++i)
      if (nb->GetPage(i)->GetName() == AName) return nb->GetPageText(i).utf8_string();
    return "<missing>";
  }

  fs::path Base;
  TSettingsObj S;
  int32_t Heading, Check, Beside, Edit, ComboTop, ComboRight, Group, ItemA, ItemB, Defaults, Label, SaveCheck;
  std::vector<Change> Changes;
  std::vector<int32_t> LanguageChanges;
};

TEST_F(SettingsWindowTest, BuildsPagesAndControlsFromTheRegistry) {
  S.ShowSettingsWindow(SOTabSave);
  ASSERT_NE(Window(), nullptr);
  testutil::Pump(100);
  EXPECT_EQ(Window()->GetTitle(), "Settings");
  EXPECT_EQ(Window()->ActivePageTag(), SOTabSave);
  wxNotebook* nb = Window()->PageControl();
  std::vector<std::string> pages;
  for (std::size_t i = 0; i < nb->GetPageCount(); ++i) pages.push_back(nb->GetPage(i)->GetName().utf8_string());
  EXPECT_EQ(pages, (std::vector<std::string>{"tab0", "tab1", "tab_lang", "tab_save"}));
  EXPECT_EQ(PageText("tab0"), "Options");
  EXPECT_EQ(PageText("tab_save"), "Save");

  auto n = [](const char* p, int32_t i) { return p + std::to_string(i); };
  EXPECT_TRUE(Get<wxCheckBox>(n("cb", Check))->GetValue());
  EXPECT_FALSE(Get<wxCheckBox>(n("cb", Beside))->GetValue());
  EXPECT_EQ(Get<wxTextCtrl>(n("ed", Edit))->GetValue(), "7");
  EXPECT_EQ(Get<wxComboBox>(n("co", ComboTop))->GetValue(), "2");
  EXPECT_EQ(Get<wxComboBox>(n("co", ComboTop))->GetCount(), 3u);
  EXPECT_TRUE(Get<wxRadioButton>(n("rb", ItemB))->GetValue());
  EXPECT_FALSE(Get<wxRadioButton>(n("rb", ItemA))->GetValue());
  Get<wxButton>(n("bt", Defaults));
  Get<wxStaticText>(n("la", Heading));
  Get<wxStaticText>(n("la", ComboRight));
  // The save tab's own check box sits with the storage options.
  auto* saveCheck = Get<wxCheckBox>(n("cb", SaveCheck));
  EXPECT_TRUE(saveCheck->GetValue());
  EXPECT_GT(saveCheck->GetPosition().y, Get<wxCheckBox>("cb_save_windowsize")->GetPosition().y);
  EXPECT_EQ(Window()->TagOf(saveCheck), SaveCheck);

  // A second call reuses the window; an unknown tab keeps the page.
  TSOWindow* first = Window();
  S.ShowSettingsWindow(5);
  EXPECT_EQ(Window(), first);
  EXPECT_EQ(Window()->ActivePageTag(), SOTabSave);
  S.ShowSettingsWindow(1);
  EXPECT_EQ(Window()->ActivePageTag(), 1);
}

TEST_F(SettingsWindowTest, CustomPageLayout) {
  S.ShowSettingsWindow(0);
  testutil::Pump(100);
  auto n = [](const char* p, int32_t i) { return p + std::to_string(i); };
  // Positions and widths are given at 96 dpi.
  const int32_t left = ScaleFrom96(S.ControlArrangementStartPositionLeft());
  wxWindow* heading = Get<wxStaticText>(n("la", Heading));
  wxWindow* check = Get<wxCheckBox>(n("cb", Check));
  wxWindow* beside = Get<wxCheckBox>(n("cb", Beside));
  wxWindow* comboTop = Get<wxComboBox>(n("co", ComboTop));
  wxWindow* labelTop = Get<wxStaticText>(n("la", ComboTop));
  wxWindow* comboRight = Get<wxComboBox>(n("co", ComboRight));
  wxWindow* labelRight = Get<wxStaticText>(n("la", ComboRight));
  EXPECT_EQ(heading->GetPosition(), wxPoint(left, ScaleFrom96(S.ControlArrangementStartPositionTop())));
  EXPECT_EQ(check->GetPosition().x, left);
  // Beside: right of the previous control, same row.
  EXPECT_GT(beside->GetPosition().x, check->GetPosition().x + check->GetSize().x);
  EXPECT_NEAR(beside->GetPosition().y + beside->GetSize().y / 2, check->GetPosition().y + check->GetSize().y / 2, 1);
  // Caption above the combo box for one kind, right of it for the other.
  EXPECT_EQ(labelTop->GetPosition().x, comboTop->GetPosition().x);
  EXPECT_LT(labelTop->GetPosition().y, comboTop->GetPosition().y);
  EXPECT_EQ(comboTop->GetSize().x, std::max(ScaleFrom96(100), comboTop->GetBestSize().x));
  EXPECT_GT(labelRight->GetPosition().x, comboRight->GetPosition().x + comboRight->GetSize().x);
  EXPECT_EQ(labelRight->GetLabel(), "Storage Options");
  EXPECT_EQ(Get<wxCheckBox>(n("cb", Check))->GetLabel(), "Save automatically on closing");
}

TEST_F(SettingsWindowTest, UserChangesReachTheRegistryAndCodeChangesStaySilent) {
  S.ShowSettingsWindow(0);
  testutil::Pump(50);
  auto n = [](const char* p, int32_t i) { return p + std::to_string(i); };
  Click(Get<wxCheckBox>(n("cb", Check)));
  Get<wxTextCtrl>(n("ed", Edit))->SetValue("12x");  // like typing: raises the text event
  Click(Get<wxRadioButton>(n("rb", ItemA)));
  Get<wxComboBox>(n("co", ComboTop))->SetValue("3");
  EXPECT_EQ(Changes, (std::vector<Change>{{Check, "0", 0}, {Edit, "12x", 7}, {Group, "ten", 10}, {ComboTop, "3", 3}}));
  EXPECT_FALSE(S.GetSettingBool(Check, true));
  EXPECT_EQ(S.GetSettingStr(Edit, ""), "12x");
  EXPECT_EQ(S.GetSettingInt(Group, 0), 10);

  // Resetting from code updates the controls and reports nothing.
  Changes.clear();
  S.ResetSettings();
  EXPECT_TRUE(Changes.empty());
  EXPECT_TRUE(Get<wxCheckBox>(n("cb", Check))->GetValue());
  EXPECT_EQ(Get<wxTextCtrl>(n("ed", Edit))->GetValue(), "7");
  EXPECT_EQ(Get<wxComboBox>(n("co", ComboTop))->GetValue(), "2");
  EXPECT_TRUE(Get<wxRadioButton>(n("rb", ItemB))->GetValue());

  // The defaults button resets its options, also silently.
  Get<wxTextCtrl>(n("ed", Edit))->SetValue("99");
  Changes.clear();
  Click(Get<wxButton>(n("bt", Defaults)));
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(S.GetSettingStr(Edit, ""), "7");
  EXPECT_EQ(Get<wxTextCtrl>(n("ed", Edit))->GetValue(), "7");
}

TEST_F(SettingsWindowTest, LanguageSwitchRecaptionsTheWindow) {
  S.ShowSettingsWindow(SOTabLanguage);
  testutil::Pump(100);
  Shot(Window(), "settings_lang_en");
  // Six languages: two columns of three; the save button below the first.
  wxWindow* b[6];
  const int32_t numbers[] = {LANG_EN, LANG_DE, LANG_ES, LANG_FR, LANG_IT, LANG_NL};
  for (int i = 0; i < 6; ++i) b[i] = Get<wxRadioButton>("rb_language_" + std::to_string(numbers[i]));
  const int column = SOLanguageColumnLeft(ScreenPixelsPerInch());
  EXPECT_EQ(b[3]->GetPosition(), wxPoint(column, b[0]->GetPosition().y));
  EXPECT_EQ(b[5]->GetPosition().x, column);
  EXPECT_EQ(b[2]->GetPosition().x, ScaleFrom96(S.ControlArrangementStartPositionLeft()));
  wxWindow* save = Get<wxButton>("bt_savelanguage");
  EXPECT_GT(save->GetPosition().y, b[2]->GetPosition().y + b[2]->GetSize().y - 1);
  EXPECT_EQ(Get<wxRadioButton>("rb_language_1")->GetLabel(), "Deutsch");

  Click(Get<wxRadioButton>("rb_language_1"));
  EXPECT_EQ(S.Language(), LANG_DE);
  EXPECT_EQ(LanguageChanges, (std::vector<int32_t>{LANG_DE}));
  EXPECT_EQ(Window()->GetTitle(), "Einstellungen");
  EXPECT_EQ(PageText("tab_lang"), "Sprache");
  EXPECT_EQ(PageText("tab_save"), "Speichern");
  EXPECT_EQ(PageText("tab0"), "Optionen");
  EXPECT_EQ(Get<wxStaticText>("la_languagesettings")->GetLabel(), "Spracheinstellungen");
  EXPECT_EQ(Get<wxButton>("bt_savelanguage")->GetLabelText(), "Sprache speichern");
  Shot(Window(), "settings_lang_de");
  // The save page is captioned when it is shown.
  S.ShowSettingsWindow(SOTabSave);
  EXPECT_EQ(Get<wxStaticText>("la_save_10")->GetLabel(), "Starteinstellungen");
  Shot(Window(), "settings_save_de");
  S.ShowSettingsWindow(0);
  Shot(Window(), "settings_tab0_de");
  // Picking a language does not store it; only the save button does.
  EXPECT_FALSE(fs::exists(Base / "Quorlen/SetWinTest/lang.cfg"));

  S.ShowSettingsWindow(SOTabLanguage);
  Click(Get<wxRadioButton>("rb_language_0"));
  EXPECT_EQ(S.Language(), LANG_EN);
  EXPECT_EQ(LanguageChanges, (std::vector<int32_t>{LANG_DE, LANG_EN}));
  EXPECT_EQ(Window()->GetTitle(), "Settings");
  EXPECT_EQ(PageText("tab_lang"), "Language");
  EXPECT_EQ(Get<wxStaticText>("la_languagesettings")->GetLabel(), "Language Settings");

  DialogAnswerer answers([](wxDialog*) {});
  Click(Get<wxButton>("bt_savelanguage"));
  EXPECT_EQ(answers.Messages.size(), 1u);
  std::string data;
  std::ifstream(Base / "Quorlen/SetWinTest/lang.cfg") >> data;
  EXPECT_EQ(data, "lang=en");
}

// Each standard page's buttons carry access keys as one set, by the
// desktop's rules, in every language, and are as wide as the caption they
// show with its key; Alt and the key pressed on the X server run the
// button's action.
TEST_F(SettingsWindowTest, ButtonsAnswerTheirAccessKeys) {
  S.SetTabContextMenu(true);
  S.SetTabAutoStart(true);
  const std::pair<int32_t, int> pages[] = {{0, 1}, {SOTabSave, 7}, {SOTabLanguage, 1}, {SOTabSystemIntegration, 2}};
  for (int32_t language = 0; language < LanguageCount; ++language) {
    SCOPED_TRACE(LanguageCode(language));
    S.SetLanguage(language);
    for (const auto& [tag, count] : pages) {
      S.ShowSettingsWindow(tag);
      testutil::Pump(20);
      std::vector<std::string> labels;
      std::function<void(wxWindow*)> collect = [&](wxWindow* AParent) {
        for (wxWindow* c : AParent->GetChildren()) {
          if (auto* b = dynamic_cast<wxButton*>(c); b && b->IsShown()) labels.push_back(b->GetLabel().utf8_string());
          collect(c);
        }
      };
      collect(Window()->PageControl()->GetCurrentPage());
      EXPECT_EQ(labels.size(), static_cast<size_t>(count)) << "page " << tag;
      EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{}) << "page " << tag;
      // A window manager frames and sizes the window at a time of its own.
      const std::string where = LanguageCode(language) + " page " + std::to_string(tag);
      (void)testutil::PumpUntil([&] { return bool(testutil::LayoutIsWhole(Window(), where)); }, 5000);
      EXPECT_LAYOUT_WHOLE(Window(), where);
    }
  }
  const fs::path stored = Base / "Quorlen/SetWinTest/lang.cfg";
  for (const int32_t language : {LANG_EN, LANG_JA}) {
    SCOPED_TRACE(LanguageCode(language));
    fs::remove(stored);
    S.SetLanguage(language);
    S.ShowSettingsWindow(SOTabLanguage);
    ASSERT_TRUE(testutil::WaitFor("the window on screen", [this] { return Window()->IsShownOnScreen(); }));
    auto* save = Get<wxButton>("bt_savelanguage");
    const gunichar key = testutil::ReadMarkedCaption(save->GetLabel().utf8_string()).Key;
    ASSERT_TRUE(key > 0 && key < 0x80) << save->GetLabel();
    DialogAnswerer answers([](wxDialog*) {});
    // Pointed at where the window manager has put the window.
    testutil::Settle();
    const wxRect r = Window()->GetScreenRect();
    testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2));
    testutil::Xdo(std::string("key alt+") + static_cast<char>(key));
    EXPECT_TRUE(testutil::PumpUntil([&] { return fs::exists(stored); }, 5000)) << "the key reached no button";
  }
}

TEST_F(SettingsWindowTest, ScreenshotsOfTheOptionsPage) {
  S.ShowSettingsWindow(0);
  testutil::Pump(100);
  Shot(Window(), "settings_tab0_en");
  S.ShowSettingsWindow(SOTabSave);
  Shot(Window(), "settings_save_en");
}

TEST_F(SettingsWindowTest, SaveAndReloadAProfileThroughTheButtons) {
  S.ShowSettingsWindow(SOTabSave);
  testutil::Pump(50);
  auto* edit = Get<wxTextCtrl>("ed" + std::to_string(Edit));
  edit->SetValue("abc");
  {
    DialogAnswerer answers([](wxDialog* d) {
      for (wxWindow* w : d->GetChildren())
        if (auto* t = dynamic_cast<wxTextCtrl*>(w)) t->SetValue("myprofile");
      PressButton(d, "Save");
    });
    Click(Get<wxButton>("bt_save_save_profile"));
    EXPECT_EQ(answers.Others, 1);
    EXPECT_EQ(answers.Messages, (std::vector<std::string>{SprText(184)}));
  }
  EXPECT_TRUE(fs::exists(Base / "Quorlen/SetWinTest/myprofile.tlx"));

  edit->SetValue("zzz");
  Changes.clear();
  {
    DialogAnswerer answers([](wxDialog* d) { PressButton(d, "Load"); });
    Click(Get<wxButton>("bt_save_load_profile"));
    EXPECT_EQ(answers.Others, 1);
    EXPECT_EQ(answers.Messages.size(), 1u);
  }
  EXPECT_EQ(S.GetSettingStr(Edit, ""), "abc");
  EXPECT_EQ(edit->GetValue(), "abc");
  EXPECT_TRUE(Changes.empty());
}

TEST_F(SettingsWindowTest, ClosingForgetsTheWindowAndKeepsTheValues) {
  S.ShowSettingsWindow(0);
  Get<wxTextCtrl>("ed" + std::to_string(Edit))->SetValue("55");
  Window()->Close(true);
  testutil::Pump(50);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(S.UI().WindowExists());
  S.SetLanguage(LANG_DE);  // no window: only the catalogue changes
  S.SetLanguage(LANG_EN);
  S.ShowSettingsWindow(0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Get<wxTextCtrl>("ed" + std::to_string(Edit))->GetValue(), "55");
}

// Where each shown control of a page stands on the screen, from the left
// of the page's inside, by its name.
std::map<std::string, wxRect> PlacesOnScreen(wxWindow* APage) {
  std::map<std::string, wxRect> places;
  const wxPoint origin = testutil::InsideOnScreen(APage).GetPosition();
  for (wxWindow* c : APage->GetChildren())
    if (c->IsShown()) places[c->GetName().utf8_string()] = wxRect(testutil::ScreenOrigin(c) - origin, c->GetSize());
  return places;
}

// The shown controls of APage not standing where the screen should show
// them: at their own place, or at its mirror image in the page's inside.
std::string MisplacedControls(wxWindow* APage, bool AMirrored) {
  const std::map<std::string, wxRect> places = PlacesOnScreen(APage);
  const int width = testutil::InsideOnScreen(APage).width;
  std::string wrong;
  for (wxWindow* c : APage->GetChildren()) {
    if (!c->IsShown()) continue;
    const int x = AMirrored ? width - c->GetPosition().x - c->GetSize().x : c->GetPosition().x;
    const int seen = places.at(c->GetName().utf8_string()).x;
    if (seen != x)
      wrong += " " + c->GetName().utf8_string() + " at " + std::to_string(seen) + ", not " + std::to_string(x);
  }
  return wrong;
}

// The placed pages' contents read right to left in Arabic: every control at
// the mirror image of its place, after each language pass and resize, the
// controls side by side in the other order, each reading right to left;
// back in English every control stands where it first stood.
TEST_F(SettingsWindowTest, PagesReadRightToLeftInArabicAndBackInEnglish) {
  const int32_t pages[] = {0, SOTabLanguage, SOTabSave};
  std::map<int32_t, std::map<std::string, wxRect>> english;
  testutil::TRowOrders rows;
  const int32_t runs[] = {LANG_EN, LANG_AR, LANG_EN};
  for (size_t run = 0; run < std::size(runs); ++run) {
    const int32_t lang = runs[run];
    const bool mirrored = IsRightToLeftLanguage(lang);
    S.SetLanguage(lang);
    for (const int32_t tag : pages) {
      S.ShowSettingsWindow(tag);
      ASSERT_NE(Window(), nullptr);
      wxWindow* page = Window()->PageControl()->GetCurrentPage();
      const std::string where = LanguageCode(lang) + " run " + std::to_string(run) + ", page " +
                                page->GetName().utf8_string();
      EXPECT_TRUE(testutil::WaitFor(where + ": every control where the screen should show it",
                                    [&] { return MisplacedControls(page, mirrored).empty(); }))
          << MisplacedControls(page, mirrored);
      testutil::ExpectControlsReadInItsLanguagesDirection(page, mirrored, where);
      if (run != 2) rows.Expect(page, page->GetName().utf8_string(), mirrored, where, true);
      if (run == 0) english[tag] = PlacesOnScreen(page);
      if (run == 2) {
        for (const auto& [name, place] : PlacesOnScreen(page)) {
          auto first = english[tag].find(name);
          if (first != english[tag].end()) {
            EXPECT_EQ(place.x, first->second.x) << where << ", " << name;
          }
        }
      }
      if (mirrored) {
        Shot(Window(), "settings_" + page->GetName().utf8_string() + "_ar");
        // A wider window keeps the mirror image, the right margin with it.
        const wxSize before = Window()->GetSize();
        Window()->SetSize(before + wxSize(ScaleFrom96(120), 0));
        EXPECT_TRUE(testutil::WaitFor(where + ", widened: the page widened",
                                      [&] { return Window()->GetSize().x > before.x; }));
        EXPECT_TRUE(testutil::WaitFor(where + ", widened: every control at its mirror image",
                                      [&] { return MisplacedControls(page, true).empty(); }))
            << MisplacedControls(page, true);
      }
    }
  }
}

TEST_F(SettingsWindowTest, WindowGrowsForALongPageAndNeverShrinks) {
  for (int i = 0; i < 30; ++i) S.AddLabel(1, 790, false, false, 0, 0, -1);
  S.ShowSettingsWindow(0);
  testutil::Pump(50);
  const int before = Window()->GetClientSize().y;
  EXPECT_EQ(before, ScaleFrom96(480));
  S.ShowSettingsWindow(1);
  testutil::Pump(50);
  const int grown = Window()->GetClientSize().y;
  EXPECT_GT(grown, 600);
  S.ShowSettingsWindow(0);
  EXPECT_EQ(Window()->GetClientSize().y, grown);
}

}  // namespace
