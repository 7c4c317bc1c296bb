// The example program's window place, its number fields loaded from a
// settings file, its settings window made narrow again and the events a
// language switch and a reset raise, in English, German and Arabic, driven
// with real input. Any GTK complaint fails.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExampleFixture.h"
#include "ExampleProgram.h"
#include "controls/NumberComboBox.h"
#include "framework/SettingsWindow.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SettingsContainerSpr.h"
#include "support/DropDowns.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
#include "framework/ScreenScale.h"

namespace {

testutil::TPrivateUserFolders Folders("example_settings_user");

struct TLanguageCase {
  int32_t Number;
  const char* Code;  // as lang.cfg names it
};
const TLanguageCase kLanguages[] = {{0, "en"}, {LANG_DE, "de"}, {LANG_AR, "ar"}};

class ExampleSettings : public ExampleFixture {
 protected:
  // The program starts in ALanguage (its lang.cfg beside it) with AStart as
  // its start settings.
  void Start(const TLanguageCase& ALanguage, const TConfigSaver* AStart = nullptr) {
    {
      std::ofstream cfg(ProgDir.File("lang.cfg"), std::ios::binary | std::ios::trunc);
      cfg << "lang=" << ALanguage.Code;
    }
    std::filesystem::remove(ProgDir.File("start.fex"));
    if (AStart) {
      ASSERT_TRUE(AStart->SaveToFile(ProgDir.File("start.fex")));
    }
    Frame = new TExampleFrame();
    ASSERT_EQ(Frame->VP().Language(), ALanguage.Number);
    Frame->Show();
    ASSERT_TRUE(testutil::PumpUntil([&] { return Frame->IsShownOnScreen(); }, 5000));
    testutil::Settle();
  }
  void ClickTab(int AIndex) { ClickTabOf(Window()->PageControl(), AIndex); }
  // Where the window manager (or, without one, the X server) put the
  // window: its frame's top left corner on the screen.
  static wxPoint FramePlace(wxWindow* AWindow) {
    GdkRectangle r{};
    gdk_window_get_frame_extents(gtk_widget_get_window(static_cast<GtkWidget*>(AWindow->GetHandle())), &r);
    return {r.x, r.y};
  }
  // The X id of a top-level window (the window manager's frame is its parent).
  static std::string XId(wxWindow* AWindow) {
    return std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(static_cast<GtkWidget*>(AWindow->GetHandle()))));
  }
};

// A window saved at the screen's corner, or on one of its edges, comes back
// exactly there, and is saved there again.
TEST_F(ExampleSettings, MainWindowComesBackWhereItWasSavedCornerAndEdgesIncluded) {
  const wxPoint places[] = {{0, 0}, {1, 1}, {0, 140}, {230, 0}};
  for (const TLanguageCase& language : kLanguages) {
    for (const wxPoint& place : places) {
      SCOPED_TRACE(std::string(language.Code) + " at " + std::to_string(place.x) + "," + std::to_string(place.y));
      TConfigSaver start;
      start.WriteInteger("windowsize", "top", place.y);
      start.WriteInteger("windowsize", "left", place.x);
      start.WriteInteger("windowsize", "width", 700);
      start.WriteInteger("windowsize", "height", 420);
      start.WriteBool("settings", "autosave", true);
      Start(language, &start);
      ASSERT_TRUE(testutil::PumpUntil([&] { return FramePlace(Frame) == place; }, 5000))
          << "at " << FramePlace(Frame).x << "," << FramePlace(Frame).y;
      EXPECT_EQ(Frame->GetPosition(), place);

      // Saved on closing and read by the next start: the same place.
      Stop();
      TConfigSaver saved;
      ASSERT_TRUE(saved.LoadFromFile(GetSettingsDirectory("FrameworkExample") + "start.fex"));
      EXPECT_EQ(saved.ReadString("windowsize", "top", ""), std::to_string(place.y));
      EXPECT_EQ(saved.ReadString("windowsize", "left", ""), std::to_string(place.x));
      std::filesystem::remove_all(GetSettingsDirectory("FrameworkExample"));
    }
  }
}

// The size saved on closing is the size the start loaded: ten starts in a
// row, the window neither shrinks by its menu bar nor grows, whatever the
// language (also run in the layout matrix, at every resolution).
TEST_F(ExampleSettings, MainWindowSizeStaysTheSameOverRestarts) {
  for (const TLanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.Code);
    TConfigSaver start;
    start.WriteInteger("windowsize", "top", 40);
    start.WriteInteger("windowsize", "left", 60);
    start.WriteInteger("windowsize", "width", 700);
    start.WriteInteger("windowsize", "height", 420);
    start.WriteBool("settings", "autosave", true);
    wxSize shown;  // what the first start showed, each later one shows
    for (int round = 1; round <= 10; ++round) {
      SCOPED_TRACE("start " + std::to_string(round));
      Start(language, &start);
      ASSERT_NE(Frame->GetMenuBar(), nullptr);
      // Without any scaling the stored size is the size in pixels.
      const bool unscaled = gdk_screen_get_resolution(gdk_screen_get_default()) == 96.0 &&
                            gdk_window_get_scale_factor(gdk_get_default_root_window()) == 1;
      if (round == 1) shown = unscaled ? wxSize(700, 420) : Frame->GetClientSize();
      EXPECT_TRUE(testutil::PumpUntil([&] { return Frame->GetClientSize() == shown; }, 5000))
          << Frame->GetClientSize().x << "x" << Frame->GetClientSize().y << " after " << shown.x << "x" << shown.y;
      Stop();
      TConfigSaver saved;
      ASSERT_TRUE(saved.LoadFromFile(GetSettingsDirectory("FrameworkExample") + "start.fex"));
      EXPECT_EQ(saved.ReadString("windowsize", "width", ""), "700");
      EXPECT_EQ(saved.ReadString("windowsize", "height", ""), "420");
      std::filesystem::remove_all(GetSettingsDirectory("FrameworkExample"));
      // Once it has moved, later starts only repeat it.
      if (saved.ReadString("windowsize", "width", "") != "700" || saved.ReadString("windowsize", "height", "") != "420")
        break;
      start = saved;  // the next start reads what this one saved
    }
  }
}

// A settings file holding numbers outside their fields' ranges or between
// the steps of a list: each field shows the number the program then reads
// and saves back, the nearest the field offers; a number the field offers
// loads as it was stored, and text that is no number gives the default.
TEST_F(ExampleSettings, NumberFieldsShowTheLoadedValueThatIsUsedAndSaved) {
  struct Case {
    const char* limit;  // 0..100000 step 1000, a list
    const char* bytes;  // 0..2000000000, typed
    const char* limitShown;
    const char* bytesShown;
  };
  const Case cases[] = {
      {"250000", "-5", "100000", "0"},
      {"-1000", "99999999999", "0", "2000000000"},
      {"42000", "4711", "42000", "4711"},
      {"37500", "4711", "38000", "4711"},  // between steps: the nearer, a half to the even one
      {"36499", "4711", "36000", "4711"},
      {"abc", "37500.0", "0", "0"},  // no number: the default
      {"", " ", "0", "0"},
  };
  for (const TLanguageCase& language : kLanguages) {
    Start(language);
    OpenSettings();
    TSettingsContainerSpr* page = Frame->Page();
    wxNotebook* nb = Window()->PageControl();
    wxWindow* tab = page;
    while (tab && tab->GetParent() != nb) tab = tab->GetParent();
    ASSERT_NE(tab, nullptr);
    ClickTab(nb->FindPage(tab));
    auto* limit = dynamic_cast<TNumberComboBox*>(page->GetControl(Frame->NumberID));
    auto* bytes = dynamic_cast<TNumberComboBox*>(page->GetControl(Frame->LargeNumberID));
    ASSERT_NE(limit, nullptr);
    ASSERT_NE(bytes, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(language.Code) + ": " + c.limit + ", " + c.bytes);
      TConfigSaver doc;
      doc.WriteString("general", "limit", c.limit);
      doc.WriteString("general", "bytes", c.bytes);
      const std::string file = ProgDir.File("numbers.fex");
      ASSERT_TRUE(doc.SaveToFile(file));
      ASSERT_TRUE(S().LoadSettings(file, false));
      testutil::Settle();
      EXPECT_EQ(limit->Text(), c.limitShown);
      EXPECT_EQ(bytes->Text(), c.bytesShown);
      EXPECT_EQ(page->Decl(Frame->NumberID).Value, c.limitShown);
      EXPECT_EQ(std::to_string(page->Decl(Frame->NumberID).ValueInt), c.limitShown);
      EXPECT_EQ(page->Decl(Frame->LargeNumberID).Value, c.bytesShown);
      EXPECT_EQ(std::to_string(page->Decl(Frame->LargeNumberID).ValueInt), c.bytesShown);
      const std::string saved = ProgDir.File("saved.fex");
      ASSERT_TRUE(S().SaveSettings(2, saved, false));
      TConfigSaver written;
      ASSERT_TRUE(written.LoadFromFile(saved));
      EXPECT_EQ(written.ReadString("general", "limit", "0"), c.limitShown);
      EXPECT_EQ(written.ReadString("general", "bytes", "0"), c.bytesShown);
    }
    Stop();
  }
}

// The settings window, widened by the user and then shown another page, can
// be made as narrow as before: its minimum is its own least width or what
// the page shown needs, never the width it was given.
TEST_F(ExampleSettings, SettingsWindowCanBeMadeNarrowAgainAfterATabChange) {
  for (const TLanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.Code);
    Start(language);
    TSOWindow* w = OpenSettings();
    ASSERT_NE(w, nullptr);
    wxNotebook* nb = w->PageControl();
    const int first = nb->GetSelection();
    const int start = w->GetSize().x;
    EXPECT_GE(w->GetMinSize().x, ScaleFrom96(500));
    EXPECT_LT(w->GetMinSize().x, start) << "the window's first width is no minimum";
    // Each page's minimum before the window is widened.
    std::vector<int> least(nb->GetPageCount());
    for (int page = 0; page < static_cast<int>(nb->GetPageCount()); ++page) {
      if (page != nb->GetSelection()) ClickTab(page);
      least[static_cast<size_t>(page)] = w->GetMinSize().x;
      EXPECT_GE(least[static_cast<size_t>(page)], ScaleFrom96(500)) << "page " << page;
    }
    ClickTab(first);
    // Widened as the user does, by the window's edge (or, without a window
    // manager, as a resize request).
    const int wide = std::max(start, *std::max_element(least.begin(), least.end())) + ScaleFrom96(200);
    testutil::Xdo("windowsize " + XId(w) + " " + std::to_string(wide) + " " + std::to_string(w->GetSize().y));
    ASSERT_TRUE(testutil::PumpUntil([&] { return w->GetSize().x >= wide - 2; }, 5000)) << w->GetSize().x;
    for (int page = 0; page < static_cast<int>(nb->GetPageCount()); ++page) {
      if (page == nb->GetSelection()) continue;
      ClickTab(page);
      EXPECT_EQ(w->GetMinSize().x, least[static_cast<size_t>(page)]) << "page " << page;
    }
    // Made narrow again: to the minimum of the page shown.
    const int narrow = w->GetMinSize().x;
    testutil::Xdo("windowsize " + XId(w) + " " + std::to_string(narrow) + " " + std::to_string(w->GetSize().y));
    EXPECT_TRUE(testutil::PumpUntil([&] { return w->GetSize().x <= narrow + 2; }, 5000)) << w->GetSize().x;
    testutil::Screenshot(w, std::string("example_settings_narrow_") + language.Code);
    // Narrowed on one page, every other page still asks for its own least
    // width, whatever was shown before it. (Turned by the page control: in
    // a narrow window on a dense screen some tabs are scrolled out of view.)
    const int narrowedOn = nb->GetSelection();
    for (int page = 0; page < static_cast<int>(nb->GetPageCount()); ++page) {
      if (page == narrowedOn) continue;
      nb->SetSelection(static_cast<size_t>(page));
      testutil::Settle();
      EXPECT_EQ(w->GetMinSize().x, least[static_cast<size_t>(page)]) << "page " << page << " after narrowing on page "
                                                                      << narrowedOn;
    }
    Stop();
  }
}

// Every drop-down of every page, the program's declared ones and the save
// page's included, opens at the entry it shows, so Alt+Down and Return
// keep it; and Escape closes the window, not the program.
TEST_F(ExampleSettings, DropDownsOpenAtTheirEntryAndEscapeClosesTheWindow) {
  Start(kLanguages[0]);
  TSOWindow* w = OpenSettings();
  ASSERT_NE(w, nullptr);
  wxNotebook* nb = w->PageControl();
  int checked = 0;
  std::vector<std::string> wrong;
  for (size_t page = 0; page < nb->GetPageCount(); ++page) {
    nb->SetSelection(page);
    testutil::Settle();
    for (const std::string& one : testutil::DropDownsOpeningElsewhere(nb->GetPage(page), checked))
      wrong.push_back("page " + std::to_string(page) + ", " + one);
  }
  EXPECT_GE(checked, 4);
  EXPECT_TRUE(wrong.empty()) << [&] {
    std::string all;
    for (const std::string& one : wrong) all += "\n  " + one;
    return all;
  }();
  const wxPoint p = testutil::ScreenOrigin(w) + wxPoint(20, 20);
  testutil::Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " key Escape");
  EXPECT_TRUE(testutil::WaitFor("the settings window closed", [&] { return SettingsWindowOf(Frame->VP().Settings()) == nullptr; }));
  EXPECT_TRUE(Frame->IsShown() && !Frame->IsBeingDeleted());
  Stop();
}

// Settings().SetLanguage translates the settings object's part and raises
// nothing; the application object's relay switches the program whole. A
// reset raises the reset event and nothing else.
TEST_F(ExampleSettings, LanguageSwitchesAndResetRaiseWhatTheHeadersSay) {
  Start(kLanguages[0]);
  TVornProgObj& vp = Frame->VP();
  std::vector<std::string> raised;
  auto program = vp.OnLanguageChange;
  vp.OnLanguageChange = [&](int32_t L) {
    raised.push_back("language " + std::to_string(L));
    program(L);
  };
  vp.OnSettingsLoad = [&](TConfigSaver&) { raised.push_back("load"); };
  vp.OnSettingsSave = [&](TConfigSaver&) { raised.push_back("save"); };
  vp.OnSettingsReset = [&](TSettingsObj*) { raised.push_back("reset"); };
  vp.OnCodePageChange = [&](int32_t, bool) { raised.push_back("code page"); };
  vp.OnSettingsCustomInputChange = [&](int32_t, const std::string&, int32_t) { raised.push_back("input"); };
  OpenSettings();
  wxMenuBar* bar = Frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  int settingsMenu = -1;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    if (bar->GetMenu(i) == vp.FindMenu("m_settings")) settingsMenu = static_cast<int>(i);
  ASSERT_GE(settingsMenu, 0);

  for (const TLanguageCase& language : {kLanguages[1], kLanguages[2], kLanguages[0]}) {
    SCOPED_TRACE(language.Code);
    LoadLanguageTexts(language.Number);
    const std::string caption = SprText(26);
    LoadLanguageTexts(vp.Language());
    const wxString before = bar->GetMenuLabel(static_cast<size_t>(settingsMenu));
    const int32_t previous = vp.Language();
    raised.clear();
    S().SetLanguage(language.Number);
    EXPECT_TRUE(raised.empty()) << raised.front();
    EXPECT_EQ(bar->GetMenuLabel(static_cast<size_t>(settingsMenu)), before) << "the menus are not the settings object's";
    EXPECT_EQ(vp.Language(), previous);
    vp.SettingsLanguageChange(language.Number);
    testutil::Settle();
    EXPECT_EQ(raised, std::vector<std::string>{"language " + std::to_string(language.Number)});
    EXPECT_EQ(vp.Language(), language.Number);
    EXPECT_EQ(Frame->Page()->Caption, caption);
    EXPECT_NE(bar->GetMenuLabel(static_cast<size_t>(settingsMenu)), before);
    // The program's caption reaches the open window's tab at once.
    wxNotebook* nb = Window()->PageControl();
    wxWindow* tab = Frame->Page();
    while (tab && tab->GetParent() != nb) tab = tab->GetParent();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(nb->GetPageText(static_cast<size_t>(nb->FindPage(tab))).utf8_string(), caption);

    // A reset with values changed and the window open.
    Frame->Page()->StoreControlValue(Frame->NumberID, "3000", 3000, 0);
    S().SetCodePage(1252);
    raised.clear();
    S().ResetSettings();
    testutil::Settle();
    EXPECT_EQ(raised, std::vector<std::string>{"reset"});
  }
  vp.OnSettingsLoad = nullptr;
  vp.OnSettingsSave = nullptr;
  vp.OnSettingsReset = nullptr;
  vp.OnCodePageChange = nullptr;
  vp.OnSettingsCustomInputChange = nullptr;
}

}  // namespace
