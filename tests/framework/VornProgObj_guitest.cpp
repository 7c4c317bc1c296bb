#include "framework/VornProgObj.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "framework/QelConfig.h"
#include "framework/QelDialogObjects.h"
#include "framework/QelInstanceManager.h"
#include "framework/QelSplashScreen.h"
#include "framework/SharedMenus.h"
#include "framework/TrayIcon.h"
#include "lang/SprResGlobal.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace fs = std::filesystem;

namespace {

// A main window like the program's: a File menu and a designed, empty
// Settings menu, two custom tabs, a donation label; a private settings
// folder, no command-line arguments and a fake desktop.
class ProgObjFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    FBase = fs::temp_directory_path() / ("vornprog_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(FBase);
    fs::create_directories(FBase / "runtime");
    fs::permissions(FBase / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_CONFIG_HOME", FBase.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (FBase / "runtime").c_str(), 1);
    FProgName = "VornTest" + std::to_string(::getpid()) + name;
    FSavedCmdLine = GetCmdLineItems();
    fs::create_directories(FBase / "bin");  // the program folder, private too
    SetCmdLineItems({ProgPath()});

    Frame = new wxFrame(nullptr, wxID_ANY, "designed", wxPoint(50, 60), wxSize(500, 400));
    auto* bar = new wxMenuBar;
    FileMenu = new wxMenu;
    FileMenu->Append(wxID_EXIT, "Quit");
    SettingsMenu = new wxMenu;
    bar->Append(FileMenu, "File");
    bar->Append(SettingsMenu, "Settings");
    Frame->SetMenuBar(bar);
    DonateLabel = new wxStaticText(Frame, wxID_ANY, "la_donate", wxPoint(10, 10));

    VP = std::make_unique<TVornProgObj>(Frame);
    VP->SetProgID("TL");
    VP->SetProgName(FProgName);
    VP->SetProgFileExtSettings("tlx");
    VP->Platform.GetEnv = [this](const std::string& AName) {
      const auto it = Env.find(AName);
      return it == Env.end() ? std::string() : it->second;
    };
    VP->Platform.OpenURL = [this](const std::string& AURL) { Opened.push_back(AURL); };
    VP->Platform.ShowWarning = [this](const std::string&, const std::string&) { ++Warnings; };
    VP->Platform.TerminateApplication = [this] { ++Terminations; };
    VP->Platform.Sleep = [this](int32_t AMs) { Slept += AMs; };
    VP->RegisterMenu("m_settings", SettingsMenu);
    VP->AddSettingsTab(14, "general");
    VP->AddSettingsTab(546, "clipboard");
    VP->AddSettingsCheckBox(0, 743, false, "alwaysontop", false, -1, false, 0);
    VP->RegisterLinkLabel(DonateLabel);
  }

  void TearDown() override {
    VP.reset();
    Frame->Destroy();
    testutil::Pump(20);
    SetCmdLineItems(FSavedCmdLine);
    LoadLanguageTexts(0);
    fs::remove_all(FBase);
  }

  std::string SettingsDir() const { return GetSettingsDirectory(FProgName); }
  std::string ProgPath() const { return (FBase / "bin" / "vorntest").string(); }
  void WriteSettingsFile(const std::string& AName, const std::string& AText) {
    fs::create_directories(SettingsDir());
    std::ofstream(SettingsDir() + AName) << AText;
  }
  int32_t BarIndex(const std::string& ALabelText) const {
    wxMenuBar* bar = Frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
      if (bar->GetMenuLabelText(i).utf8_string() == ALabelText) return static_cast<int32_t>(i);
    return -1;
  }
  // Clicks a shared menu item by its name.
  void Click(const std::string& AName) {
    wxMenuItem* item = VP->FindMenuItem(AName);
    ASSERT_NE(item, nullptr) << AName;
    wxCommandEvent ev(wxEVT_MENU, item->GetId());
    ev.SetEventObject(Frame);
    Frame->GetEventHandler()->ProcessEvent(ev);
  }

  fs::path FBase;
  std::string FProgName;
  TStrArray FSavedCmdLine;
  wxFrame* Frame = nullptr;
  wxMenu* FileMenu = nullptr;
  wxMenu* SettingsMenu = nullptr;
  wxStaticText* DonateLabel = nullptr;
  std::unique_ptr<TVornProgObj> VP;
  std::map<std::string, std::string> Env;
  TStrArray Opened;
  int Warnings = 0, Terminations = 0, Slept = 0;
};

}  // namespace

TEST_F(ProgObjFrame, InitProgramRunsTheStartUpAndBuildsTheMenus) {
  Env["LANG"] = "de_DE.UTF-8";
  WriteSettingsFile("start.tlx", "[windowsize]\ntop=70\nleft=80\nwidth=420\nheight=310\n");
  int loads = 0;
  VP->OnSettingsLoad = [&](TConfigSaver& ADoc) {
    ++loads;
    EXPECT_EQ(ADoc.ReadString("windowsize", "width", ""), "420");
  };
  VP->SetSettingsTabAutoStart(true);  // start-up overrides it
  VP->SetSplashScreenAutoShow(false);

  ASSERT_TRUE(VP->InitProgram());
  EXPECT_TRUE(VP->Initialized());
  EXPECT_TRUE(VP->Settings().ProgObjInitialized());
  EXPECT_TRUE(VP->ShowMainForm());
  EXPECT_EQ(Terminations, 0);
  EXPECT_EQ(VP->Language(), 1);
  EXPECT_EQ(VP->Settings().Language(), 1);
  EXPECT_FALSE(VP->SettingsTabAutoStart());
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(VP->WindowSizeLoaded());
  EXPECT_EQ(Frame->GetClientSize(), wxSize(420, 310));
  EXPECT_EQ(Frame->GetTitle().utf8_string(), FProgName + " - Quorlen");
  EXPECT_EQ(VP->Settings().ProgURLRef(), "&rf=tlelde230613");
  EXPECT_EQ(VP->InstanceManager(), nullptr);  // several instances are allowed
  EXPECT_FALSE(VP->TrayIconCreated());

  // The designed settings menu is filled in place; the other two follow.
  EXPECT_EQ(VP->MenuItemNames("m_settings"),
            (TStrArray{"m_settings_tab0", "m_settings_tab1", "m_settings_divider1", "m_settings_language",
                       "m_settings_divider3", "m_settings_save", "m_settings_reset"}));
  wxMenuBar* bar = Frame->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 4u);
  EXPECT_EQ(bar->GetMenu(1), SettingsMenu);
  EXPECT_EQ(bar->GetMenuLabelText(1).utf8_string(), SprText(11));
  EXPECT_EQ(bar->GetMenu(3), VP->FindMenu("m_info"));
  EXPECT_EQ(VP->FindMenuItem("m_settings_tab1")->GetItemLabelText().utf8_string(),
            VP->Settings().GetCustomTabCaption(1));
  EXPECT_EQ(DonateLabel->GetLabel().utf8_string(), VP->GetWebLink(0) + " - " + SprText(787));
  EXPECT_EQ(VP->GetWebLink(0), "quorlen-de.example/spenden");
}

TEST_F(ProgObjFrame, MenusFollowTheLanguage) {
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  ASSERT_EQ(VP->Language(), 0);
  std::vector<int32_t> raised;
  VP->OnLanguageChange = [&](int32_t L) { raised.push_back(L); };

  for (int32_t lang : {0, 1, 13, 0}) {
    SCOPED_TRACE(lang);
    VP->SettingsLanguageChange(lang);  // what the settings window's language tab raises
    EXPECT_EQ(raised.back(), lang);
    wxMenuBar* bar = Frame->GetMenuBar();
    const std::string infoCaption = SprText(785);
    EXPECT_EQ(bar->GetMenuLabelText(3).utf8_string(), infoCaption);  // one visible "&"
    EXPECT_EQ(bar->GetMenuLabelText(1).utf8_string(), SprText(11));
    EXPECT_EQ(VP->FindMenuItem("m_settings_language")->GetItemLabelText().utf8_string(), SprText(788));
    EXPECT_EQ(VP->FindMenuItem("m_info0")->GetItemLabelText().utf8_string(), SprText(811));
    EXPECT_EQ(VP->FindMenuItem("m_info0")->GetItemLabel().AfterFirst('\t'), "F1");
    EXPECT_EQ(VP->FindMenuItem("m_info16")->GetItemLabelText().utf8_string(),
              VP->GetWebLink(0) + " - " + SprText(836));
    EXPECT_EQ(VP->FormRightToLeft(), lang == 13);
    EXPECT_EQ(bar->GetLayoutDirection(), lang == 13 ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  }
  EXPECT_EQ(Frame->GetMenuBar()->GetMenuLabelText(3).utf8_string(), "Info & Help");
  EXPECT_EQ(Frame->GetMenuBar()->GetMenuLabelText(0).utf8_string(), "File");  // the program's own
}

// A language pass can give the titles more width than the window has until
// the window manager grants the window's resize; a raise or move notice that
// comes first makes GTK lay the bar out at the old width. That must hold,
// and the window then grows to show the titles whole.
TEST_F(ProgObjFrame, MenuBarTitlesThatOutgrowTheWindowHoldUntilItGrows) {
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  Frame->Show();
  ASSERT_TRUE(testutil::WaitFor("the window on screen", [&] { return Frame->IsShownOnScreen(); }));
  testutil::Settle();
  auto* bar = static_cast<GtkWidget*>(Frame->GetMenuBar()->GetHandle());
  GtkAllocation before;
  gtk_widget_get_allocation(bar, &before);
  auto natural = [bar] {
    int minimum = 0, width = 0;
    gtk_widget_get_preferred_width(bar, &minimum, &width);
    return width;
  };
  ASSERT_LT(natural() + 400, wxGetDisplaySize().x) << "the screen holds the longer titles";

  testutil::GtkComplaints complaints;
  const int file = BarIndex("File");
  ASSERT_GE(file, 0);
  Frame->GetMenuBar()->SetMenuLabel(static_cast<size_t>(file), "&File, in a language of much longer words");
  Frame->GetMenuBar()->SetMenuLabel(1, "&Settings, in a language of much longer words");
  ASSERT_GT(natural(), before.width);
  gtk_widget_size_allocate(bar, &before);  // what GTK does on the early notice
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});

  EXPECT_TRUE(testutil::WaitFor("the window as wide as the titles", [&] {
    wxTheApp->ProcessIdle();  // as the main loop does when it falls idle
    GtkAllocation now;
    gtk_widget_get_allocation(bar, &now);
    return now.width >= natural();
  }));
  EXPECT_GE(Frame->GetMinSize().x, natural()) << "the window keeps the titles whole";
  GList* items = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* i = items; i; i = i->next) {
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(i->data));
    EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(label))))
        << gtk_label_get_text(GTK_LABEL(label));
  }
  g_list_free(items);
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
}

TEST_F(ProgObjFrame, ProfileItemsAreRebuiltWhenProfilesChange) {
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  const size_t base = VP->MenuItemNames("m_settings").size();
  EXPECT_EQ(VP->FindMenuItem("m_settings_profiles_divider"), nullptr);

  WriteSettingsFile("b&w.tlx", "[general]\nalwaysontop=1\n");
  WriteSettingsFile("alpha.tlx", "[general]\n");
  WriteSettingsFile("start.tlx", "[general]\n");  // the start file is no profile
  VP->SettingsProfilesChange();
  TStrArray names = VP->MenuItemNames("m_settings");
  ASSERT_EQ(names.size(), base + 3);
  EXPECT_EQ(names[base], "m_settings_profiles_divider");
  EXPECT_EQ(VP->FindMenuItem("m_settings_profiles_0")->GetItemLabelText().utf8_string(), "alpha");
  EXPECT_EQ(VP->FindMenuItem("m_settings_profiles_1")->GetItemLabelText().utf8_string(), "b&w");

  // Loading a profile from the menu (its message goes to a silent window layer).
  VP->Settings().SetUI(std::make_unique<TSettingsObjUI>());
  EXPECT_FALSE(VP->GetSettingBool(0, true));
  Click("m_settings_profiles_1");
  EXPECT_TRUE(VP->GetSettingBool(0, false));

  fs::remove(SettingsDir() + "b&w.tlx");
  fs::remove(SettingsDir() + "alpha.tlx");
  VP->SettingsProfilesChange();
  EXPECT_EQ(VP->MenuItemNames("m_settings").size(), base);
  EXPECT_EQ(VP->FindMenuItem("m_settings_profiles_0"), nullptr);
}

// A program whose settings files end in "cfg", with its language saved:
// the Settings menu, opened and used with real clicks, offers the profiles
// and never the language file or a profile that reads like it.
TEST_F(ProgObjFrame, SettingsMenuNeverOffersTheLanguageFileAsAProfile) {
  testutil::GtkComplaints complaints;
  VP->SetProgFileExtSettings("cfg");
  VP->SetSplashScreenAutoShow(false);
  WriteSettingsFile("lang.cfg", "lang=en");  // what "Save Language" writes
  WriteSettingsFile("mine.cfg", "[general]\nalwaysontop=1\n");
  // Profiles that read like the language file, as older versions saved them.
  WriteSettingsFile("lang.cfg.cfg", "[general]\n");
  WriteSettingsFile("Lang.cfg", "[general]\n");
  WriteSettingsFile("lang .cfg", "[general]\n");
  ASSERT_TRUE(VP->InitProgram());
  VP->Settings().SetUI(std::make_unique<TSettingsObjUI>());  // no message boxes
  Frame->Show();
  ASSERT_TRUE(testutil::WaitFor("the window on screen", [&] { return Frame->IsShownOnScreen(); }));
  testutil::Settle();

  const int32_t index = BarIndex(SprText(11));
  ASSERT_GE(index, 0);
  GList* titles = gtk_container_get_children(GTK_CONTAINER(Frame->GetMenuBar()->GetHandle()));
  auto* title = static_cast<GtkWidget*>(g_list_nth_data(titles, static_cast<guint>(index)));
  g_list_free(titles);
  ASSERT_NE(title, nullptr);
  testutil::ClickGtk(title);
  wxMenuItem* reset = VP->FindMenuItem("m_settings_reset");
  ASSERT_NE(reset, nullptr);
  ASSERT_TRUE(testutil::WaitFor("the settings menu to open", [&] { return gtk_widget_get_mapped(reset->GetMenuItem()); }));

  // What the open menu shows after the profiles' divider.
  TStrArray profiles;
  wxMenuItem* mine = nullptr;
  bool afterDivider = false;
  for (wxMenuItem* item : SettingsMenu->GetMenuItems()) {
    if (!gtk_widget_get_mapped(item->GetMenuItem())) continue;
    if (afterDivider) {
      profiles.push_back(item->GetItemLabelText().utf8_string());
      if (profiles.back() == "mine") mine = item;
    }
    if (item == VP->FindMenuItem("m_settings_profiles_divider")) afterDivider = true;
  }
  EXPECT_EQ(profiles, TStrArray{"mine"});
  ASSERT_NE(mine, nullptr);

  EXPECT_FALSE(VP->GetSettingBool(0, true));
  testutil::ClickGtk(mine->GetMenuItem());
  EXPECT_TRUE(testutil::WaitFor("the profile to load", [&] { return VP->GetSettingBool(0, false); }));
  EXPECT_TRUE(testutil::WaitFor("the menu to close", [&] { return !gtk_widget_get_mapped(reset->GetMenuItem()); }));
  EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

TEST_F(ProgObjFrame, LinksOpenWithTheirReferral) {
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  Click("m_info9");
  Click("m_info16");
  Click("m_software0");
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetEventObject(DonateLabel);
  DonateLabel->GetEventHandler()->ProcessEvent(up);
  ASSERT_EQ(Opened.size(), 4u);
  EXPECT_EQ(Opened[0], "http://www.quorlen.example/software&rf=tlmlen230613");
  EXPECT_EQ(Opened[1], "http://www.quorlen.example/donate&rf=tlmlen230613");
  EXPECT_EQ(Opened[2], "http://www.quorlen.example/filerenamer&rf=tlmlen230613");
  EXPECT_EQ(Opened[3], "http://www.quorlen.example/donate&rf=tlslen230613");
  // A menu item the program owns is left to the program.
  bool programSawQuit = false;
  Frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { programSawQuit = true; }, wxID_EXIT);
  wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
  Frame->GetEventHandler()->ProcessEvent(quit);
  EXPECT_TRUE(programSawQuit);
  EXPECT_EQ(Opened.size(), 4u);
}

TEST_F(ProgObjFrame, WindowSizeRoundTripOnARealWindow) {
  // The display's own dpi (run the binary under Xvfb at 96 and at 144) and
  // injected ones: the window keeps its size at every start.
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  Frame->Show();
  testutil::Pump(100);
  for (int32_t ppi : {0, 96, 144}) {
    SCOPED_TRACE(ppi);
    if (ppi) VP->Platform.ScreenPPI = [ppi] { return ppi; };
    Frame->SetClientSize(611, 433);
    testutil::Pump(100);
    const wxSize before = Frame->GetClientSize();
    TConfigSaver doc;
    VP->SaveWindowSize(doc);
    EXPECT_EQ(doc.ReadString("windowsize", "width", ""), std::to_string(before.x));
    Frame->SetClientSize(300, 200);
    testutil::Pump(100);
    VP->LoadWindowSize(doc);
    testutil::Pump(100);
    EXPECT_EQ(Frame->GetClientSize(), before);
    TConfigSaver again;
    VP->SaveWindowSize(again);
    EXPECT_EQ(again.SaveToText(), doc.SaveToText());
  }
}

TEST_F(ProgObjFrame, SettingsAreSavedWhenTheWindowCloses) {
  VP->SetSplashScreenAutoShow(false);
  VP->SetSettingsAutoSaveOnExit(true);
  // The program's own close handler, bound before start-up as the main
  // window does; it keeps the fixture's frame alive.
  int programCloses = 0;
  Frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
    ++programCloses;
    EXPECT_TRUE(fs::exists(SettingsDir() + "start.tlx"));  // saved before the program's handler runs
    e.Veto();
  });
  ASSERT_TRUE(VP->InitProgram());
  VP->SetTrayCloseToTrayIcon(true);  // on, but no tray icon was created
  ASSERT_FALSE(VP->TrayIconCreated());
  Frame->Close();
  EXPECT_EQ(programCloses, 1);  // closing went on normally
  EXPECT_TRUE(fs::exists(SettingsDir() + "start.tlx"));
}

TEST_F(ProgObjFrame, CloseToTrayHidesTheWindowAndExitCloses) {
  VP->SetSplashScreenAutoShow(false);
  VP->SetTrayCloseToTrayIcon(true);
  int programCloses = 0;
  Frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
    ++programCloses;
    e.Veto();
  });
  ASSERT_TRUE(VP->InitProgram());
  ASSERT_TRUE(VP->TrayIconCreated());
  Frame->Show();
  Frame->Close();
  EXPECT_EQ(programCloses, 0);
  EXPECT_FALSE(Frame->IsShown());
  EXPECT_TRUE(VP->TrayIcon()->Visible());
  VP->TrayOpenClick();
  EXPECT_TRUE(Frame->IsShown());
  EXPECT_FALSE(VP->TrayIcon()->Visible());
  // The program refuses this close (the user went back, as at a question
  // about files not saved): the close box goes to the tray as before.
  VP->TrayExitClick();
  EXPECT_EQ(programCloses, 1);
  Frame->Close();
  EXPECT_EQ(programCloses, 1);
  EXPECT_FALSE(Frame->IsShown());
  EXPECT_TRUE(VP->TrayIcon()->Visible());
  VP->TrayExitClick();
  EXPECT_EQ(programCloses, 2);
}

// The program object goes with its main window once the window's close went
// through (its saves made): the display lost from then to the process's end
// (the window's destruction, the main loop's last flush) ends the process
// with exit code 0, without saving again. Gone without such a close, it
// leaves the display's end to the toolkit, which ends with 1.
TEST_F(ProgObjFrame, ADisplayLostAfterTheClosedWindowWentEndsWithExitCodeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  VP->SetSettingsAutoSaveOnExit(true);
  VP->OnSettingsSave = [](TConfigSaver&) { std::fputs("saved\n", stderr); };
  const auto goThenLoseDisplay = [this](bool AClosed) {
    if (AClosed) Frame->Close();
    VP.reset();
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // As Xlib calls it when the connection breaks.
    XSetIOErrorHandler(nullptr)(display);
    std::_Exit(3);
  };
  EXPECT_EXIT(goThenLoseDisplay(true), ::testing::ExitedWithCode(0), "^saved\n$");
  EXPECT_EXIT(goThenLoseDisplay(false), ::testing::ExitedWithCode(1), "");
}

TEST_F(ProgObjFrame, SwitchesThisProgramDoesNotEnableChangeNothing) {
  SetCmdLineItems({ProgPath(), "-hide", "-tray", "-batch", "-cl", "-wait750"});
  VP->SetSplashScreenAutoShow(false);
  ASSERT_TRUE(VP->InitProgram());
  EXPECT_TRUE(VP->ShowMainForm());
  EXPECT_FALSE(VP->BatchMode());
  EXPECT_EQ(Slept, 0);
  EXPECT_EQ(VP->InstanceManager(), nullptr);
}

TEST_F(ProgObjFrame, BatchModeEndsAfterHandingOnTheArguments) {
  std::ofstream(FBase / "in.txt") << "x";
  SetCmdLineItems({ProgPath(), "-batch", (FBase / "in.txt").string(), "p", "k=v"});
  VP->SetEnableBatchProcessor(true);
  TStrArray files, params;
  std::string k;
  VP->OnBatchProcess = [&](const TStrArray& AFiles, const TStrArray&, const TStrArray& AParams,
                           TKeyValueArrayObj& AValues) {
    files = AFiles;
    params = AParams;
    k = AValues.GetValue("k", "");
    throw std::runtime_error("disk full");
  };
  EXPECT_FALSE(VP->InitProgram());
  EXPECT_TRUE(VP->BatchMode());
  EXPECT_FALSE(VP->ShowMainForm());
  EXPECT_TRUE(VP->ApplicationTerminated());
  EXPECT_EQ(Terminations, 1);
  EXPECT_EQ(files, (TStrArray{(FBase / "in.txt").string()}));
  EXPECT_EQ(params, (TStrArray{"p"}));
  EXPECT_EQ(k, "v");
  EXPECT_EQ(VP->BatchError(), "disk full");
  EXPECT_EQ(VP->FindMenu("m_info"), nullptr);  // no menus in batch mode
}

TEST_F(ProgObjFrame, SecondInstanceEndsAtOnce) {
  TInstanceManager first("TL", 0);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  SetCmdLineItems({ProgPath(), "-wait750"});
  VP->SetAllowMultipleInstances(false);
  EXPECT_FALSE(VP->InitProgram());
  EXPECT_TRUE(VP->InstanceWillBeClosed());
  EXPECT_FALSE(VP->ShowMainForm());
  EXPECT_EQ(Terminations, 1);
  EXPECT_EQ(Slept, 750);
}

TEST_F(ProgObjFrame, FirstInstanceIsActivatedByTheNextOne) {
  VP->SetAllowMultipleInstances(false);
  VP->SetSplashScreenAutoShow(false);
  TStrArray got;
  VP->OnNewInstance = [&](const TStrArray& AParams, bool) { got = AParams; };
  ASSERT_TRUE(VP->InitProgram());
  ASSERT_NE(VP->InstanceManager(), nullptr);
  ASSERT_TRUE(VP->InstanceManager()->IsListening());
  Frame->Hide();
  const int fd = InstanceChannel::Connect(VP->InstanceManager()->ChannelPath());
  ASSERT_TRUE(InstanceChannel::SendAndClose(fd, {"/tmp/x.tlx"}, true, false));
  // The object's timer answers from the event loop.
  EXPECT_TRUE(testutil::PumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, (TStrArray{"/tmp/x.tlx"}));
  EXPECT_TRUE(Frame->IsShown());
}

TEST_F(ProgObjFrame, SplashScreenPicture) {
  wxImage en(40, 30), de(20, 10);
  struct Case {
    int32_t Language;
    bool WithEN, WithDE;
    int Width;  // 0: no splash
  };
  const Case cases[] = {{1, true, false, 40}, {1, true, true, 20}, {0, false, true, 0}, {0, true, true, 40}};
  for (const Case& c : cases) {
    VP->SetImgSplashScreenEN(c.WithEN ? en : wxImage());
    VP->SetImgSplashScreenDE(c.WithDE ? de : wxImage());
    VP->SetSplashScreenDuration(100000);
    VP->ApplyLanguage(c.Language);
    VP->AutoShowSplashScreen();
    TSplashScreen* s = CurrentSplashScreen();
    if (c.Width == 0) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetClientSize().x, c.Width);
    s->ImageClick();
    testutil::Pump(20);
    EXPECT_EQ(CurrentSplashScreen(), nullptr);
  }
}

TEST(SplashScreenTest, PlacementTicksAndClick) {
  wxPoint p;
  ASSERT_TRUE(SplashScreenOrigin(300, 400, 200, 100, p));
  EXPECT_EQ(p, wxPoint(300, 250));
  EXPECT_TRUE(SplashScreenOrigin(0, 7, 3, 3, p));
  EXPECT_EQ(p, wxPoint(6, -1));
  EXPECT_FALSE(SplashScreenOrigin(0, 0, 200, 100, p));

  // Closes itself on the fifth tick.
  wxImage pic(200, 100);
  ShowSplashScreen(pic, 250, 300, 400);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Timer().GetInterval(), 50);
  EXPECT_EQ(s->GetPosition(), wxPoint(300, 250));
  EXPECT_EQ(s->GetClientSize(), wxSize(200, 100));
  // A second call only brings the open one forward.
  ShowSplashScreen(pic, 100000, 0, 0);
  EXPECT_EQ(CurrentSplashScreen(), s);
  EXPECT_EQ(s->Timer().GetInterval(), 50);
  EXPECT_TRUE(testutil::PumpUntil([] { return CurrentSplashScreen() == nullptr; }, 5000));

  // A click closes it before its time.
  ShowSplashScreen(pic, 100000, 0, 0);
  s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Timer().GetInterval(), 20000);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetEventObject(s->Image());
  s->Image()->GetEventHandler()->ProcessEvent(down);
  EXPECT_LT(s->Ticks(), 5);
  testutil::Pump(20);
  EXPECT_EQ(CurrentSplashScreen(), nullptr);
}

TEST_F(ProgObjFrame, SettersForwardOnlyChangedValues) {
  TSettingsObj& s = VP->Settings();
  s.SetProgName("untouched");
  VP->SetProgName(FProgName);  // the value it already holds
  EXPECT_EQ(s.ProgName(), "untouched");
  VP->SetProgName("Other");
  EXPECT_EQ(s.ProgName(), "Other");
  VP->SetSettingsTabCodePage(true);
  EXPECT_TRUE(s.TabCodePage());
  VP->SetSettingsSaveToAppDir(true);
  EXPECT_TRUE(s.SaveToAppDir());
  // The settings window changes a save option: the object's field follows.
  s.SetAutoSaveOnExit(true);
  EXPECT_TRUE(VP->SettingsAutoSaveOnExit());
  EXPECT_EQ(VP->ProgVersion(), "23.6.13");
  EXPECT_EQ(VP->ProgCompilationYear(), "2023");
}

TEST_F(ProgObjFrame, SettingsEventsReachTheProgram) {
  std::vector<std::string> log;
  VP->OnCodePageChange = [&](int32_t C, bool B) { log.push_back("cp " + std::to_string(C) + (B ? " bom" : "")); };
  VP->OnSettingsCustomInputChange = [&](int32_t AID, const std::string& AText, int32_t AInt) {
    log.push_back("input " + std::to_string(AID) + " " + AText + " " + std::to_string(AInt));
  };
  VP->OnSettingsButtonClick = [&](int32_t AID) { log.push_back("button " + std::to_string(AID)); };
  VP->OnSettingsReset = [&](TSettingsObj* ASender) { log.push_back(ASender ? "reset" : "reset?"); };
  VP->OnSettingsSave = [&](TConfigSaver& ADoc) {
    log.push_back("save " + ADoc.ReadString("windowsize", "width", "none"));
  };
  TSettingsObj& s = VP->Settings();
  s.OnCodePageChange(1252, true);
  s.OnCustomControlChange(3, "x", 0);
  s.OnButtonClick(7);
  s.ResetSettings();
  TConfigSaver doc;
  s.OnSaveSettings(doc);
  VP->SetSettingsSaveWindowSize(false);
  TConfigSaver doc2;
  s.OnSaveSettings(doc2);
  EXPECT_EQ(log, (std::vector<std::string>{"cp 1252 bom", "input 3 x 0", "button 7", "reset",
                                           "save " + std::to_string(Frame->GetClientSize().x), "save none"}));
  EXPECT_EQ(VP->CodePage(), 1252);
  EXPECT_TRUE(VP->CodePageWriteBOM());
}

TEST_F(ProgObjFrame, HeaderPictureByLanguage) {
  struct Case {
    int32_t Language;
    bool WithEN, WithDE;
    int Width;  // 0: the picture stays empty
  };
  const Case cases[] = {{1, true, false, 40}, {1, true, true, 20}, {0, false, true, 0}, {6, true, true, 40}};
  for (const Case& c : cases) {
    VP->SetImgHeaderEN(c.WithEN ? wxImage(40, 3) : wxImage());
    VP->SetImgHeaderDE(c.WithDE ? wxImage(20, 3) : wxImage());
    wxImage got;
    VP->FetchHeaderImage(c.Language, got);
    EXPECT_EQ(got.IsOk() ? got.GetWidth() : 0, c.Width);
  }
}

// A link that no browser opens shows nothing: no box of the toolkit's with
// an English message, nothing logged for one, whichever of the framework's
// links it is (the program object's, a message dialog's).
TEST(WebBrowser, ALinkThatCannotOpenShowsNothing) {
  struct TRecordingLog : wxLog {
    std::vector<std::string> Messages;
    void DoLogRecord(wxLogLevel, const wxString& AMessage, const wxLogRecordInfo&) override {
      Messages.push_back(AMessage.utf8_string());
    }
  };
  // A desktop without a browser: no program on the search path, no
  // application registered for web addresses.
  const fs::path empty = fs::temp_directory_path() / ("no_browser_" + std::to_string(::getpid()));
  fs::create_directories(empty);
  std::map<std::string, std::string> saved;
  for (const char* name : {"PATH", "XDG_DATA_DIRS", "XDG_DATA_HOME", "BROWSER"})
    if (const char* v = std::getenv(name)) saved[name] = v;
  for (const char* name : {"PATH", "XDG_DATA_DIRS", "XDG_DATA_HOME"}) setenv(name, empty.c_str(), 1);
  unsetenv("BROWSER");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "links");
  frame->Show();
  const size_t windows = wxTopLevelWindows.size();
  {
    // The toolkit's own start fails here, and says so.
    wxLogNull quiet;
    ASSERT_FALSE(wxLaunchDefaultBrowser("http://www.quorlen.example/"));
  }
  TVornProgObj vp(frame);
  TProgMessageDialog dialog("links");
  const struct {
    const char* Link;
    std::function<void()> Open;
  } links[] = {
      {"program object", [&] { vp.OpenWebLink("www.quorlen.example", "m"); }},
      {"message dialog", [&] { dialog.OnOpenURL("http://www.quorlen.example/"); }},
  };
  for (const auto& link : links) {
    SCOPED_TRACE(link.Link);
    TRecordingLog log;
    wxLog* before = wxLog::SetActiveTarget(&log);
    link.Open();
    testutil::Pump(200);
    wxLog::SetActiveTarget(before);
    EXPECT_TRUE(log.Messages.empty()) << log.Messages.front();
    EXPECT_EQ(wxTopLevelWindows.size(), windows);
  }
  for (const char* name : {"PATH", "XDG_DATA_DIRS", "XDG_DATA_HOME", "BROWSER"})
    if (saved.count(name)) setenv(name, saved[name].c_str(), 1);
    else unsetenv(name);
  frame->Destroy();
  testutil::Pump(20);
  fs::remove_all(empty);
}
