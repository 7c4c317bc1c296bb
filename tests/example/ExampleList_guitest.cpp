// The example program's file list used as its user uses it, in English,
// German and Arabic: one right-click opens one menu, at the pointer, with
// the commands for the row clicked, and the window still closes while it is
// open; the columns dialog confirmed unchanged changes nothing; the
// program's own column sorts; its mirrored button row is mirrored at every
// start. Real input throughout; any GTK complaint fails.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/weakref.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ExampleProgram.h"
#include "files/FileListViewSpr.h"
#include "files/FileListViewTexts.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileListViewColumnsDialog.h"
#include "core/QelBasic.h"
#include "framework/MessageBox.h"
#include "framework/ModalDriver.h"
#include "framework/QelConfig.h"
#include "framework/QelSettingsObject.h"
#include "framework/QelControlHelpers.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
#include "framework/ScreenScale.h"

namespace {

// The window manager's close of a window, as its close button or a task
// bar asks for it; with no window manager, what one sends to the window
// (defined at the end, away from the X headers' macros).
void AskToClose(wxWindow* AFrame);

testutil::TPrivateUserFolders Folders("example_list_user");

const int32_t kLanguages[] = {LANG_EN, LANG_DE, LANG_AR};

std::string ReadAll(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every popup menu the list opens: its entries, where it showed, and what
// the test does while it is open (it must close it).
struct TMenuWatch {
  struct TOpening {
    std::vector<std::string> Captions;
    wxRect Place;  // on the screen; empty when it never showed
    bool RightToLeft = false;
    int ItemHeight = 0;  // of its first command
    wxRect Screen;  // the work area of the monitor it showed on
  };
  std::vector<TOpening> Openings;
  wxPoint Pointer;  // where the right-click was
  std::function<void(wxMenu*)> Act;
  // The menu closes after Act, in its own loop; Escape only when it stays.
  bool ClosesLater = false;
};

class ExampleList : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(GetSettingsDirectory("FrameworkExample"));
    SetCmdLineItems({ProgDir.File("example")});
    for (const char* name : {"b_20230105.txt", "c_20211231.txt", "a_20220620.txt"}) {
      std::ofstream(Files.File(name)) << name;
    }
    Fallback.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (Open) testutil::Xdo("key Escape", 200);
    });
  }
  void TearDown() override {
    Stop();
    SetCmdLineItems({});
    LoadLanguageTexts(0);
    EXPECT_TRUE(Complaints.Messages().empty()) << Complaints.Messages().front();
  }
  // A start in ALanguage, as the language page leaves it for the next start.
  void Start(int32_t ALanguage) {
    const std::string dir = GetSettingsDirectory("FrameworkExample");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "lang.cfg") << "lang=" << ASCIILowerCase(LanguageCode(ALanguage));
    Frame = new TExampleFrame();
    Gone = false;
    Frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
      if (e.GetEventObject() == Frame) Gone = true;
      e.Skip();
    });
    Frame->Show();
    ASSERT_TRUE(testutil::PumpUntil([&] { return Frame->IsShownOnScreen(); }));
    testutil::Settle();
    ASSERT_EQ(Frame->VP().Language(), ALanguage);
  }
  void Stop() {
    if (!Frame) return;
    if (!Gone) {
      Frame->Close();
      ASSERT_TRUE(Closed());
    }
    Frame = nullptr;
  }
  // The window is destroyed once idle: true when it is gone.
  bool Closed() {
    return testutil::PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return Gone;
    });
  }
  TFileListViewSpr* List() { return Frame->List(); }
  void AddFiles() {
    List()->AddFolder(Files.Path());
    ASSERT_TRUE(testutil::PumpUntil([&] { return List()->GetItemCount() == 3; }));
    testutil::Settle();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& it : List()->Items) out.push_back(it.FileName.substr(0, 1));
    return out;
  }
  std::vector<std::string> Headers() {
    std::vector<std::string> out;
    for (int i = 0; i < List()->GetColumnCount(); ++i) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      List()->GetColumn(i, item);
      out.push_back(item.GetText().utf8_string());
    }
    return out;
  }
  bool RightToLeft() { return List()->BiDiMode() == bdRightToLeft; }
  // The header row: the list's other window beside the rows.
  wxWindow* Header() {
    for (wxWindow* c : List()->GetChildren())
      if (c != List()->ItemArea() && c->IsShown() && c->GetPosition().y == 0) return c;
    return nullptr;
  }
  // A click on the header of the column shown at APosition, where it is
  // drawn (right to left, the first column is at the right).
  void ClickHeader(int APosition) {
    wxWindow* header = Header();
    ASSERT_NE(header, nullptr);
    int x = List()->GetColumnWidth(APosition) / 2;
    for (int i = 0; i < APosition; ++i) x += List()->GetColumnWidth(i);
    if (RightToLeft()) x = header->GetClientSize().x - x;
    const wxPoint p = testutil::ScreenOrigin(header) + wxPoint(x, header->GetSize().y / 2);
    testutil::Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1", 200);
  }
  // The middle of the first row on the screen.
  wxPoint FirstRow() {
    wxRect r;
    EXPECT_TRUE(List()->GetItemRect(0, r));
    return testutil::ScreenOrigin(List()) + wxPoint(List()->GetClientSize().x / 2, r.y + r.height / 2);
  }
  // A right-click at AAt; returns once every menu it opened is closed.
  void RightClick(const wxPoint& AAt) {
    Watch.Pointer = AAt;
    testutil::Xdo("mousemove " + std::to_string(AAt.x) + " " + std::to_string(AAt.y) + " click 3", 200);
    testutil::Settle();
  }
  // Records each menu as it opens, then runs Watch.Act on it once GTK
  // shows it.
  void WatchMenus() {
    List()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
      e.Skip();
      wxMenu* menu = e.GetMenu();
      if (!menu || !e.IsPopup()) return;
      TMenuWatch::TOpening opening;
      for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator()) opening.Captions.push_back(item->GetItemLabelText().utf8_string());
      Watch.Openings.push_back(opening);
      const size_t index = Watch.Openings.size() - 1;
      Open = menu;
      wxTheApp->CallAfter([this, menu, index] {
        if (Open != menu) return;
        GtkWidget* widget = menu->m_menu;
        if (!testutil::PumpUntil([&] { return Open != menu || gtk_widget_get_mapped(widget); })) return;
        if (Open != menu) return;
        testutil::Settle();
        GdkWindow* w = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
        int x = 0, y = 0;
        gdk_window_get_origin(w, &x, &y);
        TMenuWatch::TOpening& opening = Watch.Openings[index];
        opening.Place = wxRect(x, y, gdk_window_get_width(w), gdk_window_get_height(w));
        opening.RightToLeft = gtk_widget_get_direction(widget) == GTK_TEXT_DIR_RTL;
        GList* items = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* i = items; i && !opening.ItemHeight; i = i->next)
          if (!GTK_IS_SEPARATOR_MENU_ITEM(i->data)) opening.ItemHeight = gtk_widget_get_allocated_height(GTK_WIDGET(i->data));
        g_list_free(items);
        GdkRectangle area{};
        gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_window_get_display(w), w), &area);
        opening.Screen = wxRect(area.x, area.y, area.width, area.height);
        if (Watch.Act) Watch.Act(menu);
        // A step that failed leaves the menu open: closed, so nothing hangs.
        if (Open == menu && Watch.ClosesLater)
          Fallback.StartOnce(static_cast<int>(testutil::WaitLimit().count()));
        else if (Open == menu)
          testutil::Xdo("key Escape", 200);
      });
    });
    List()->Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& e) {
      e.Skip();
      if (e.GetMenu() == Open) Open = nullptr;
      Fallback.Stop();
    });
  }
  // GTK opens a menu at the pointer with its top left corner there, its
  // top right corner for a right-to-left menu; without room on that side it
  // opens to the other side, without room below it opens upwards (the
  // bottom corner at the pointer), and without room either way it is moved
  // onto the screen with the pointer on it. Within one item's height.
  void ExpectAtThePointer(const TMenuWatch::TOpening& AMenu) {
    const wxRect& r = AMenu.Place;
    ASSERT_FALSE(r.IsEmpty());
    ASSERT_GT(AMenu.ItemHeight, 0);
    const wxPoint p = Watch.Pointer;
    const wxRect& s = AMenu.Screen;
    const bool leftwards = AMenu.RightToLeft ? p.x - r.width >= s.GetLeft() : p.x + r.width > s.GetRight() + 1;
    const int x = leftwards ? r.GetRight() + 1 : r.GetLeft();
    EXPECT_LE(std::abs(x - p.x), AMenu.ItemHeight)
        << "menu " << r.x << ".." << r.GetRight() << (AMenu.RightToLeft ? " right to left" : "") << ", pointer " << p.x;
    if (p.y + r.height <= s.GetBottom() + 1 || p.y - r.height >= s.GetTop()) {
      const int y = p.y + r.height <= s.GetBottom() + 1 ? r.GetTop() : r.GetBottom() + 1;
      EXPECT_LE(std::abs(y - p.y), AMenu.ItemHeight) << "menu " << r.y << ".." << r.GetBottom() << ", pointer " << p.y;
    } else {
      EXPECT_TRUE(r.Contains(p)) << "menu " << r.y << ".." << r.GetBottom() << ", pointer " << p.y;
    }
  }
  std::string Caption(int32_t ATag) { return FileListViewPopupCaption(ATag, List()->Texts); }
  static bool Has(const std::vector<std::string>& ACaptions, const std::string& ACaption) {
    return std::find(ACaptions.begin(), ACaptions.end(), ACaption) != ACaptions.end();
  }

  testutil::GtkComplaints Complaints;
  TempDir ProgDir{"example_list_prog"};
  TempDir Files{"example_list_files"};
  TExampleFrame* Frame = nullptr;
  bool Gone = false;
  TMenuWatch Watch;
  wxMenu* Open = nullptr;
  wxTimer Fallback;
};

// After a click on a column header (or none), a right-click on a row opens
// one menu, at the pointer, with the commands for that row; the window stands
// away from the screen's left edge, where an offset counted twice shows. In
// Arabic the list and its menu read right to left.
TEST_F(ExampleList, OneRightClickOpensOneMenuAtThePointerWithTheRowCommands) {
  for (int32_t language : kLanguages) {
    for (bool headerFirst : {true, false}) {
      const int left = headerFirst ? 201 : 61;
      SCOPED_TRACE(std::to_string(language) + " at x " + std::to_string(left) + (headerFirst ? " after a header click" : ""));
      Start(language);
      // Designed at 96 dpi, the window still fits a dense screen.
      const wxRect area = wxDisplay(0u).GetClientArea();
      EXPECT_LE(Frame->GetSize().x, area.width);
      EXPECT_LE(Frame->GetSize().y, area.height);
      // Whole on the screen at its place, where the clicks land.
      if (Frame->GetSize().x > area.GetRight() + 1 - left)
        Frame->SetSize(wxSize(area.GetRight() + 1 - left, Frame->GetSize().y));
      Frame->Move(left, 60);
      ASSERT_TRUE(testutil::PumpUntil([&] { return Frame->GetPosition().x != 0; }));
      testutil::Settle();
      AddFiles();
      EXPECT_EQ(RightToLeft(), language == LANG_AR);
      EXPECT_EQ(List()->GetLayoutDirection() == wxLayout_RightToLeft, language == LANG_AR);
      WatchMenus();
      Watch.Act = [](wxMenu*) { testutil::Xdo("key Escape", 200); };
      if (headerFirst) {
        ClickHeader(0);
        ASSERT_TRUE(testutil::PumpUntil([&] { return Names() == std::vector<std::string>{"a", "b", "c"}; }));
      }
      RightClick(FirstRow());
      ASSERT_TRUE(testutil::PumpUntil([&] { return !Watch.Openings.empty() && !Open; }));
      testutil::Settle();
      EXPECT_EQ(Watch.Openings.size(), 1u);
      const TMenuWatch::TOpening& menu = Watch.Openings.front();
      EXPECT_TRUE(Has(menu.Captions, Caption(flvPopOpen))) << Caption(flvPopOpen);
      EXPECT_TRUE(Has(menu.Captions, Caption(flvPopRemoveSelected))) << Caption(flvPopRemoveSelected);
      EXPECT_TRUE(Has(menu.Captions, Caption(flvPopListProperties)));
      EXPECT_EQ(menu.RightToLeft, language == LANG_AR);
      ExpectAtThePointer(menu);
      // The row clicked is the row the commands are for.
      EXPECT_EQ(List()->GetSelectedItemCount(), 1);
      EXPECT_EQ(List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);

      // Below the rows, after another header click: one menu as well.
      Watch.Openings.clear();
      ClickHeader(1);
      RightClick(testutil::ScreenOrigin(List()) + wxPoint(List()->GetClientSize().x / 3, List()->GetClientSize().y - 10));
      ASSERT_TRUE(testutil::PumpUntil([&] { return !Watch.Openings.empty() && !Open; }));
      testutil::Settle();
      EXPECT_EQ(Watch.Openings.size(), 1u);
      ExpectAtThePointer(Watch.Openings.front());
      Watch = TMenuWatch();
      Stop();
    }
  }
}

// The window closes when the user closes it while the menu is open.
TEST_F(ExampleList, ClosingTheWindowWhileTheMenuIsOpenClosesIt) {
  for (int32_t language : kLanguages) {
    SCOPED_TRACE(language);
    Start(language);
    AddFiles();
    WatchMenus();
    // The request reaches the program through the menu's loop, as the
    // user's does.
    Watch.Act = [this](wxMenu*) { AskToClose(Frame); };
    Watch.ClosesLater = true;
    ClickHeader(1);
    RightClick(FirstRow());
    EXPECT_TRUE(Closed()) << "the window stayed";
    EXPECT_EQ(Watch.Openings.size(), 1u);
    Watch = TMenuWatch();
    Stop();
  }
}

// With fresh settings, Columns... from the menu and OK at once: the columns
// stay as they were, and what is saved shows them so.
TEST_F(ExampleList, ColumnsDialogConfirmedUnchangedChangesNothing) {
  for (int32_t language : kLanguages) {
    SCOPED_TRACE(language);
    std::filesystem::remove_all(GetSettingsDirectory("FrameworkExample"));
    Start(language);
    const std::vector<std::string> before = Headers();
    ASSERT_EQ(before.size(), 10u);
    std::string shownBefore;
    for (int32_t i : List()->VisibleColumns)
      shownBefore += ColumnTypeToKey(List()->ColumnInfos()[i].ColumnType, List()->ColumnInfos()[i].ColumnID) + "|";
    const std::string savedBefore = ProgDir.File("before.fex"), savedAfter = ProgDir.File("after.fex");
    ASSERT_TRUE(Frame->VP().Settings().SaveSettings(2, savedBefore, false));
    WatchMenus();
    bool confirmed = false;
    Watch.Act = [&](wxMenu* AMenu) {
      wxMenuItem* columns = nullptr;
      for (wxMenuItem* item : AMenu->GetMenuItems())
        if (item->GetItemLabelText().utf8_string() == Caption(flvPopColumns)) columns = item;
      ASSERT_NE(columns, nullptr);
      testutil::ClickGtk(columns->GetMenuItem(), 200);
    };
    // OK as soon as the dialog shows (it runs a modal loop of its own,
    // which the timer's checks reach).
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      auto* d = List()->RunningColumnsDialog();
      if (!d || !d->Form() || !d->Form()->IsShownOnScreen()) return;
      poll.Stop();
      testutil::Settle();
      testutil::Click(d->OkButton());
      confirmed = true;
      // A step that failed leaves the dialog open: cancelled, so nothing hangs.
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    poll.Start(50);
    const wxPoint inList = testutil::ScreenOrigin(List()) + List()->GetClientSize() / 2;
    RightClick(inList);
    ASSERT_TRUE(testutil::PumpUntil([&] { return confirmed && !List()->RunningColumnsDialog(); }));
    testutil::Settle();
    EXPECT_EQ(Headers(), before);
    ASSERT_TRUE(Frame->VP().Settings().SaveSettings(2, savedAfter, false));
    // Saved now: the user's arrangement, which shows the same columns in the
    // same order; nothing else changed.
    std::string after = ReadAll(savedAfter), shown;
    const size_t at = after.find("\ncolumns=");
    ASSERT_NE(at, std::string::npos);
    const size_t end = after.find('\n', at + 1);
    std::stringstream entries(after.substr(at + 9, end - at - 9));
    for (std::string entry; std::getline(entries, entry, '|');)
      if (entry.size() > 2 && entry.substr(entry.size() - 2) == "=1") shown += entry.substr(0, entry.size() - 2) + "|";
    EXPECT_EQ(shown, shownBefore);
    after.erase(at, end - at);
    EXPECT_EQ(after, ReadAll(savedBefore));
    Watch = TMenuWatch();
    Stop();
  }
}

// The user's arrangement survives a run in which the program offered two of
// its columns no more: MD5 after Name, Width shown, Video Width hidden, Date
// shown; then Width (shown) and Ext (hidden) not available, and the exit's
// save. At the next start the program offers them again: Width shows where
// the user left it and Ext stays hidden at its place.
TEST_F(ExampleList, ColumnArrangementSurvivesASaveWhileColumnsAreNotAvailable) {
  Start(LANG_EN);
  auto index = [&](TFileListViewColumnType AType) {
    return AType == flvColCustomDynamicContent ? List()->FindColumnInfo(AType, 1, false)
                                                : List()->FindColumnInfo(AType, 0, false);
  };
  const std::pair<TFileListViewColumnType, bool> user[] = {
      {flvColName, true},          {flvColCheckSumMD5, true},   {flvColCustomDynamicContent, true},
      {flvColSize, true},          {flvColAudioArtist, true},   {flvColAudioDuration, true},
      {flvColImageWidth, true},    {flvColVideoWidth, false},   {flvColDocumentTitle, true},
      {flvColTextLineCount, true}, {flvColExt, false},          {flvColDate, true}};
  TFileListViewColumnVisInfoArray arrangement;
  std::vector<std::string> shownHeaders;
  for (const auto& [type, shown] : user) {
    arrangement.push_back({index(type), shown});
    if (shown) shownHeaders.push_back(List()->ColumnInfos()[index(type)].Caption);
  }
  // As the columns dialog applies it.
  List()->ApplyColumnArrangement(arrangement, true, true);
  ASSERT_EQ(List()->GetColumnArrangement(), arrangement);
  ASSERT_EQ(Headers(), shownHeaders);
  // The program offers Width and Ext no more.
  for (TFileListViewColumnType type : {flvColImageWidth, flvColExt}) {
    const int32_t i = index(type);
    const TFileListViewColumnInfo c = List()->ColumnInfos()[i];
    List()->SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems,
                          false, c.Visible);
  }
  List()->UpdateColumns(true, true, true);
  Frame->VP().Settings().SetAutoSaveOnExit(true);
  Stop();
  const std::string saved = ReadAll(GetSettingsDirectory("FrameworkExample") + "start.fex");
  EXPECT_NE(saved.find("|image_width=1|video_width=0|"), std::string::npos) << saved;
  EXPECT_NE(saved.find("|ext=0|date=1"), std::string::npos) << saved;
  Start(LANG_EN);
  EXPECT_EQ(List()->GetColumnArrangement(), arrangement);
  EXPECT_EQ(Headers(), shownHeaders);
  Stop();
}

// The program's own column sorts by its texts, both ways, on header clicks.
TEST_F(ExampleList, HeaderOfTheProgramsOwnColumnSortsBothWays) {
  for (int32_t language : kLanguages) {
    SCOPED_TRACE(language);
    Start(language);
    AddFiles();
    ASSERT_EQ(Headers().at(1), "Taken");
    ClickHeader(1);
    EXPECT_TRUE(testutil::PumpUntil([&] { return Names() == std::vector<std::string>{"c", "a", "b"}; }));
    // A second click of its own, not the second half of a double click.
    gint doubleClick = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &doubleClick, nullptr);
    testutil::Pump(doubleClick + 100);
    ClickHeader(1);
    EXPECT_TRUE(testutil::PumpUntil([&] { return Names() == std::vector<std::string>{"b", "a", "c"}; }));
    Stop();
  }
}

// The columns the program shows are filled: a text file's lines are
// counted and its MD5 sum read, as they are shown in the list.
TEST_F(ExampleList, ShownColumnsOfTextLinesAndCheckSumAreRead) {
  Start(LANG_EN);
  TempDir own{"example_read"};
  std::ofstream(own.File("three_lines.txt")) << "one\ntwo\nthree";
  List()->AddFolder(own.Path());
  ASSERT_TRUE(testutil::WaitFor("the file in the list", [&] { return List()->GetItemCount() == 1; }));
  auto shown = [&](TFileListViewColumnType AType) {
    const int32_t info = List()->FindColumnInfo(AType, 0, false);
    const auto& visible = List()->VisibleColumns;
    const auto at = std::find(visible.begin(), visible.end(), info);
    if (at == visible.end()) return std::string("(not shown)");
    return List()->GetItemText(List()->LineOfRow(0), static_cast<int>(at - visible.begin())).utf8_string();
  };
  // What md5sum gives for those bytes.
  const std::string sum = "af80be2e6d697f29a9d85b87a4999205";
  EXPECT_TRUE(testutil::WaitFor("the lines counted and the sum read", [&] {
    return shown(flvColTextLineCount) == "3" && ASCIILowerCase(shown(flvColCheckSumMD5)) == sum;
  })) << "lines \"" << shown(flvColTextLineCount) << "\", MD5 \"" << shown(flvColCheckSumMD5) << "\"";
  Stop();
}

// Whichever way a progress or modal window of the program goes, the
// control that had the keyboard has it again: a key typed then reaches it
// without a click.
TEST_F(ExampleList, KeysReachTheControlThatHadThemWhenAWindowCloses) {
  Start(LANG_EN);
  // A shortcut of the program's own, as a program on the framework adds it.
  const int kOwnCommand = wxWindow::NewControlId();
  wxAcceleratorEntry own(wxACCEL_CTRL | wxACCEL_SHIFT, 'D', kOwnCommand);
  Frame->SetAcceleratorTable(wxAcceleratorTable(1, &own));
  TempDir many{"example_focus"};
  for (int i = 0; i < 200; ++i) std::ofstream(many.File("f" + std::to_string(i) + ".txt")) << "x";
  // Each file takes a moment: the progress window is on the screen a while.
  bool slow = true;
  List()->OnCanAdd = [&slow](TFileListViewModel*, const std::string&, int32_t, bool, bool&) {
    if (slow) wxMilliSleep(3);
  };
  auto answer = [](std::function<void(wxDialog*)> AAct, std::function<void()> AShow) {
    return [AAct, AShow] {
      TModalDriver driver(AAct);
      AShow();
    };
  };
  auto escape = [](wxDialog* d) { dlgtest::PressKey(d, WXK_ESCAPE); };
  auto enter = [](wxDialog* d) { dlgtest::PressKey(d, WXK_RETURN); };
  auto closeBox = [](wxDialog* d) { d->Close(); };
  auto message = [] { ShowMessageBox(nullptr, SprText(1), SprText(181), mbInformation); };
  auto question = [] { AskYesNo(nullptr, SprText(2), SprText(709), true); };
  auto input = [] { InputText("Name", "A name:", SprText(191), SprText(199), "x"); };
  auto columns = [this] { List()->ShowColumnsDialog(); };
  auto filter = [this] { List()->ShowFilterDialog(); };
  auto info = [this] { List()->ShowListProperties(); };
  auto folder = [this] { List()->ShowSearchFolderDialog(); };
  auto files = [this] { List()->ShowAddFilesDialog(); };
  // The progress window's Cancel button, pressed while the search runs.
  auto cancelProgress = [&] {
    bool pressed = false;
    List()->OnCanAdd = [&](TFileListViewModel*, const std::string&, int32_t, bool, bool&) {
      wxMilliSleep(3);
      if (pressed) return;
      for (wxWindow* top : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(top); d && d != static_cast<wxWindow*>(Frame) && d->IsShownOnScreen())
          for (wxWindow* c : d->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(c); b && b->IsShown()) {
              pressed = true;
              wxCommandEvent click(wxEVT_BUTTON, b->GetId());
              click.SetEventObject(b);
              b->GetEventHandler()->AddPendingEvent(click);
            }
    };
    List()->AddFolder(many.Path());
    EXPECT_TRUE(pressed);
    List()->OnCanAdd = [&slow](TFileListViewModel*, const std::string&, int32_t, bool, bool&) {
      if (slow) wxMilliSleep(3);
    };
  };
  // The folder chooser confirmed with the folder in its path field, by
  // Return there or a click on OK; the search behind the progress window
  // then runs to its end.
  auto chosen = [&](bool AReturn) {
    return [&, AReturn](wxDialog* d) {
      auto* form = dynamic_cast<TDirSelectForm*>(d);
      ASSERT_NE(form, nullptr);
      testutil::Click(form->PathEdit);
      form->PathEdit->SetValue(wxString::FromUTF8(many.Path()));
      if (AReturn) testutil::Xdo("key End key Return");
      else testutil::Click(form->OkButton);
    };
  };
  auto folderButton = [this] {
    wxButton* b = Frame->FolderButton();
    wxCommandEvent press(wxEVT_BUTTON, b->GetId());
    press.SetEventObject(b);
    b->ProcessWindowEvent(press);
  };
  const struct {
    const char* Way;
    std::function<void()> Run;
  } ways[] = {
      {"search folder, OK, the search ends", answer(chosen(false), folder)},
      {"search folder, Return in the path, the search ends", answer(chosen(true), folder)},
      {"add folder button, Return in the path, the search ends", answer(chosen(true), folderButton)},
      {"add folder button, OK, the search ends", answer(chosen(false), folderButton)},
      {"progress window, the search ends", [&] { List()->AddFolder(many.Path()); }},
      {"progress window of a folder added as a file", [&] { List()->AddFile(many.Path(), true); }},
      {"progress window, Cancel", cancelProgress},
      {"message box, Enter", answer(enter, message)},
      {"message box, Escape", answer(escape, message)},
      {"message box, close box", answer(closeBox, message)},
      {"question, Enter", answer(enter, question)},
      {"question, Escape", answer(escape, question)},
      {"question, close box", answer(closeBox, question)},
      {"input, Enter", answer(enter, input)},
      {"input, Escape", answer(escape, input)},
      {"input, close box", answer(closeBox, input)},
      {"columns, Enter", answer(enter, columns)},
      {"columns, Escape", answer(escape, columns)},
      {"columns, close box", answer(closeBox, columns)},
      {"filter, Escape", answer(escape, filter)},
      {"filter, close box", answer(closeBox, filter)},
      {"list information, close box", answer(closeBox, info)},
      {"folder chooser, Escape", answer(escape, folder)},
      {"file chooser, Escape", answer(escape, files)},
  };
  const bool managed = std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'") == 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    slow = false;
    List()->RemoveAll();
    slow = true;
    testutil::Click(List()->ItemArea());
    ASSERT_TRUE(testutil::WaitFor("the list holding the keyboard", [&] {
      wxWindow* f = wxWindow::FindFocus();
      return f && (f == List() || List()->IsDescendant(f));
    }));
    wxWeakRef<wxWindow> had = wxWindow::FindFocus();
    way.Run();
    ASSERT_TRUE(testutil::WaitForOnlyWindow(Frame, managed));
    ASSERT_TRUE(had);
    EXPECT_TRUE(testutil::KeyReaches(had.get(), "Home"));
    EXPECT_TRUE(testutil::AcceleratorReaches(Frame, kOwnCommand, "ctrl+shift+d"));
  }
  List()->OnCanAdd = nullptr;
  Stop();
}

// Started again and again with a saved window size in Arabic, the button
// row reads right to left each time: the first button at the right end.
TEST_F(ExampleList, MirroredButtonRowAtEveryStartWithASavedSize) {
  Start(LANG_AR);
  Frame->SetClientSize(ScaleFrom96(wxSize(760, 420)));
  ASSERT_TRUE(testutil::PumpUntil([&] { return Frame->GetClientSize() == ScaleFrom96(wxSize(760, 420)); }));
  Frame->VP().Settings().SetAutoSaveOnExit(true);
  const wxSize saved = Frame->GetClientSize();
  Stop();
  for (int start = 0; start < 6; ++start) {
    SCOPED_TRACE(start);
    Start(LANG_AR);
    // The saved width is what places the row (the height at a start is
    // tested with the window's place).
    EXPECT_TRUE(testutil::PumpUntil([&] { return Frame->GetClientSize().x == saved.x; }))
        << Frame->GetClientSize().x << " for " << saved.x;
    testutil::Settle();
    wxWindow* row = Frame->ButtonRow();
    const wxRect settings = Frame->SettingsButton()->GetRect(), folder = Frame->FolderButton()->GetRect();
    EXPECT_EQ(settings.GetRight() + 1, row->GetClientSize().x);
    EXPECT_LT(folder.GetRight(), settings.GetLeft());
    testutil::Screenshot(Frame, "example_button_row_ar_" + std::to_string(start));
    Stop();
  }
}

}  // namespace

// X's own names clash with the program's; they stay down here.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {
void AskToClose(wxWindow* AFrame) {
  GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(AFrame->GetHandle()));
  Display* display = GDK_WINDOW_XDISPLAY(window);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = GDK_WINDOW_XID(window);
  e.xclient.format = 32;
  if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                          gdk_atom_intern_static_string("_NET_CLOSE_WINDOW"))) {
    // Asked of the window manager as a task bar does (source 2).
    e.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, e.xclient.window, False, NoEventMask, &e);
  }
  XFlush(display);
}
}  // namespace
