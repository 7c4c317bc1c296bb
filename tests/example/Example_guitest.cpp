// The example program driven with real input: its settings window with a
// declared page of number fields, its file list registered with the settings
// object across a restart, captions after a language switch, and the
// save-settings page beside the standard pages. Any GTK complaint fails.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExampleFixture.h"
#include "ExampleProgram.h"
#include "controls/EditWithButton.h"
#include "controls/NumberComboBox.h"
#include "controls/VirtualListView.h"
#include "files/FileListViewSpr.h"
#include "files/FileListViewTexts.h"
#include "files/QelFileFilterObjects.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelFileListViewColumnsDialog.h"
#include "framework/SettingsWindow.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SaveSettingsContainerSpr.h"
#include "settingspages/SettingsContainerSpr.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
#include "framework/ScreenScale.h"

namespace {

// The toolkit's file dialogs and the program's settings stay in here.
testutil::TPrivateUserFolders Folders("example_user");

class ExampleProgram : public ExampleFixture {
 protected:
  void SetUp() override {
    ExampleFixture::SetUp();
    Start();
  }
  void Start() {
    Frame = new TExampleFrame();
    Frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the example's main window to show", [&] { return Frame->IsShownOnScreen(); }));
    testutil::Pump(200);
  }

  // A click on the tab of the page that holds AContent, found where GTK put
  // the tab's label (right to left, the strip runs the other way).
  void ClickTab(wxWindow* AContent) {
    wxNotebook* nb = Window()->PageControl();
    wxWindow* page = AContent;
    while (page && page->GetParent() != nb) page = page->GetParent();
    ASSERT_NE(page, nullptr);
    const int index = nb->FindPage(page);
    ASSERT_NE(index, wxNOT_FOUND);
    ClickTabOf(nb, index);
  }
  void ExpectNothingCut(const std::string& AWhere) {
    const std::vector<std::string> cut = testutil::CutCaptions(Window());
    EXPECT_TRUE(cut.empty()) << AWhere << ": " << cut.size() << " cut, the first " << cut.front();
  }
  std::string TabText(wxWindow* AContent) {
    wxNotebook* nb = Window()->PageControl();
    wxWindow* page = AContent;
    while (page && page->GetParent() != nb) page = page->GetParent();
    return page ? nb->GetPageText(static_cast<size_t>(nb->FindPage(page))).utf8_string() : std::string();
  }
  // A named control of the settings window, clicked.
  void ClickControl(const std::string& AName) {
    wxWindow* c = Window()->FindControl(AName);
    ASSERT_NE(c, nullptr) << AName;
    testutil::Click(c, 8, 300);
  }
  void PickLanguage(int32_t ALanguage) {
    ClickTab(Window()->FindControl("la_languagesettings"));
    ClickControl("rb_language_" + std::to_string(ALanguage));
    ASSERT_TRUE(testutil::WaitFor("language " + std::to_string(ALanguage) + " to be picked",
                                  [&] { return S().Language() == ALanguage; }));
    testutil::Pump(200);
  }
  std::string ColumnHeader(int AIndex) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    return Frame->List()->GetColumn(AIndex, item) ? item.GetText().utf8_string() : std::string();
  }

};

TEST_F(ExampleProgram, NumberFieldsOpenAtOnceShowTheirValueAndTakeTypedNumbers) {
  ASSERT_NE(OpenSettings(), nullptr);
  TSettingsContainerSpr* page = Frame->Page();
  ClickTab(page);
  auto* number = dynamic_cast<TNumberComboBox*>(page->GetControl(Frame->NumberID));
  auto* large = dynamic_cast<TNumberComboBox*>(page->GetControl(Frame->LargeNumberID));
  ASSERT_NE(number, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(number->IsShownOnScreen());
  EXPECT_EQ(number->Lines().size(), 101u);
  EXPECT_EQ(number->Text(), "0") << "the value that is the first line shows";
  EXPECT_TRUE(number->Inner()->HasFlag(wxCB_READONLY));
  testutil::Screenshot(Window(), "example_number_page");

  // Too many numbers to list: the box takes typing instead.
  EXPECT_TRUE(large->Lines().empty());
  EXPECT_FALSE(large->Inner()->HasFlag(wxCB_READONLY));
  EXPECT_EQ(large->Text(), "0");
  testutil::Click(large->Inner(), 20, 200);
  testutil::Xdo("key ctrl+a", 100);
  testutil::Xdo("type --delay 40 1234567", 300);
  EXPECT_TRUE(testutil::WaitFor("the typed 1234567 to reach the box", [&] { return large->Value() == 1234567; }));
  // The program reads its settings from the declarations, which follow the
  // user at once.
  EXPECT_EQ(page->Decl(Frame->LargeNumberID).ValueInt, 1234567);

  // A number beyond the range is its maximum, shown once the field is left,
  // and that is what is saved; a text that is no number gives way to the value.
  struct Typed {
    const char* text;
    const char* kept;
  };
  for (const Typed& t : {Typed{"2500000000", "2000000000"}, Typed{"99999999999", "2000000000"},
                         Typed{"-7", "0"}, Typed{"4711", "4711"}, Typed{"abc", "4711"}}) {
    testutil::Click(large->Inner(), 20, 200);
    testutil::Xdo("key ctrl+a", 100);
    testutil::Xdo(std::string("type --delay 40 -- ") + t.text, 300);
    EXPECT_TRUE(testutil::WaitFor(std::string("the typed ") + t.text + " to show",
                                  [&] { return large->Text() == t.text; }));
    testutil::Xdo("key Tab", 200);
    ASSERT_TRUE(testutil::WaitFor(std::string("Tab to leave the box after ") + t.text,
                                  [&] { return wxWindow::FindFocus() != large->Inner(); }));
    testutil::Pump(50);
    EXPECT_EQ(large->Text(), t.kept) << t.text;
    EXPECT_EQ(page->Decl(Frame->LargeNumberID).Value, t.kept) << t.text;
  }
  testutil::Click(large->Inner(), 20, 200);
  testutil::Xdo("key ctrl+a", 100);
  testutil::Xdo("type --delay 40 2500000000", 300);
  ASSERT_TRUE(testutil::WaitFor("the typed 2500000000 to show", [&] { return large->Text() == "2500000000"; }));
  testutil::Xdo("key Tab", 200);
  ASSERT_TRUE(testutil::WaitFor("Tab to leave the box", [&] { return wxWindow::FindFocus() != large->Inner(); }));
  const std::string saved = ProgDir.File("typed.fex");
  ASSERT_TRUE(S().SaveSettings(2, saved, false));
  TConfigSaver written;
  ASSERT_TRUE(written.LoadFromFile(saved));
  EXPECT_EQ(written.ReadString("general", "bytes", ""), "2000000000");
  EXPECT_EQ(large->Text(), "2000000000");

  // A value the program sets shows, the same value again too.
  number->SetValue(5000);
  EXPECT_EQ(number->Text(), "5000");
  number->SetValue(5000);
  EXPECT_EQ(number->Text(), "5000");

  // Reset, a language switch and a load each leave the value on show.
  S().ResetSettings();
  EXPECT_EQ(number->Text(), "0");
  EXPECT_EQ(large->Text(), "0");
  PickLanguage(1);
  EXPECT_EQ(number->Text(), "0");
  // A settings file loaded through the settings object reaches every
  // registered page: the tab's key is the section, the declaration's key
  // the key.
  TConfigSaver doc;
  doc.WriteString("general", "limit", "0");
  doc.WriteString("general", "bytes", "77");
  const std::string file = ProgDir.File("numbers.fex");
  ASSERT_TRUE(doc.SaveToFile(file));
  ASSERT_TRUE(S().LoadSettings(file, false));
  EXPECT_EQ(number->Text(), "0");
  EXPECT_EQ(large->Text(), "77");
}

TEST_F(ExampleProgram, RegisteredFileListComesBackAfterARestartAndFollowsTheLanguage) {
  TFileListViewSpr* list = Frame->List();
  // The user's columns: in the columns dialog Size is unticked and Ext ticked.
  const std::string sizeCaption = FileListViewColumnCaption(flvColSize);
  const std::string extCaption = FileListViewColumnCaption(flvColExt);
  testutil::InModalLoop([&] { list->ShowColumnsDialog(); }, [&] {
    ASSERT_TRUE(testutil::WaitFor("the columns dialog to show", [&] {
      auto* d = list->RunningColumnsDialog();
      return d && d->Form() && d->Form()->IsShownOnScreen();
    }));
    // A window manager may still be placing the dialog.
    testutil::Settle();
    TFileListViewColumnsDialog& dialog = *list->RunningColumnsDialog();
    TVirtualListView& rows = *dialog.ListView();
    for (const std::string& caption : {sizeCaption, extCaption}) {
      int row = -1;
      for (int i = 0; i < rows.GetItemCount(); ++i)
        if (rows.GetCellText(i, 0) == caption) row = i;
      ASSERT_GE(row, 0) << caption;
      const bool before = dialog.GetArrangement()[static_cast<size_t>(row)].Visible;
      wxRect r;
      rows.GetItemRect(row, r);
      const wxPoint box = rows.ClientToScreen(wxPoint(8, r.y + r.height / 2));
      testutil::Xdo("mousemove " + std::to_string(box.x) + " " + std::to_string(box.y) + " click 1");
      ASSERT_TRUE(testutil::WaitFor("the box of " + caption + " to change",
                                    [&] { return dialog.GetArrangement()[static_cast<size_t>(row)].Visible != before; }));
    }
    testutil::Click(dialog.OkButton());
  });
  auto headers = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetColumnCount(); ++i) out.push_back(ColumnHeader(i));
    return out;
  };
  std::vector<std::string> chosen = headers();
  ASSERT_EQ(chosen.size(), 10u);
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), sizeCaption), 0);
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), extCaption), 1);
  list->SetColumnWidth(0, 233);
  // And its filters.
  list->FileNameFilter->SetFilter("holiday", false, false);
  list->FileExtensionFilter->SetCurrentExtensions("ogg,mkv");
  list->AddHiddenFiles = true;

  // Saved as the user saves: automatic saving on, then the program closes.
  ASSERT_NE(OpenSettings(), nullptr);
  ClickControl("cb_save_auto");
  ASSERT_TRUE(S().AutoSaveOnExit());
  Stop();
  ASSERT_TRUE(std::filesystem::exists(GetSettingsDirectory("FrameworkExample") + "start.fex"));

  Start();
  list = Frame->List();
  EXPECT_EQ(headers(), chosen);
  EXPECT_EQ(list->GetColumnWidth(0), 233);
  EXPECT_EQ(list->FileNameFilter->FilterStr(), "holiday");
  EXPECT_FALSE(list->FileNameFilter->FilterStrMatchCase());
  EXPECT_EQ(list->FileExtensionFilter->GetCurrentExtensionsText(","), "OGG,MKV");
  EXPECT_TRUE(list->AddHiddenFiles);

  // A language picked in the settings window re-captions the list.
  const std::string english = FileListViewColumnCaption(flvColAudioArtist);
  ASSERT_NE(OpenSettings(), nullptr);
  PickLanguage(1);
  const std::string german = FileListViewColumnCaption(flvColAudioArtist);
  ASSERT_NE(german, english);
  chosen = headers();
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), german), 1);
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), english), 0);
  EXPECT_EQ(list->FileExtensionFilter->StrAllFiles, SprText(591));

  // Reset through the settings object reaches the list too.
  S().ResetSettings();
  EXPECT_EQ(list->FileNameFilter->FilterStr(), "");
  EXPECT_FALSE(list->AddHiddenFiles);
  S().SetAutoSaveOnExit(false);
}

// The user's columns come from the start settings; Settings, Reset Settings
// (clicked where GTK put the menu and its item) brings back the columns the
// program set up, in its order.
TEST_F(ExampleProgram, ResetSettingsBringsBackTheProgramsColumns) {
  auto headers = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < Frame->List()->GetColumnCount(); ++i) out.push_back(ColumnHeader(i));
    return out;
  };
  const std::vector<std::string> program = headers();
  ASSERT_EQ(program.size(), 10u);
  ASSERT_EQ(program.front(), FileListViewColumnCaption(flvColName));
  Stop();
  TConfigSaver start;
  start.WriteString("filelist", "columns", "ext=1|name=1|size=0");
  std::filesystem::create_directories(GetSettingsDirectory("FrameworkExample"));
  ASSERT_TRUE(start.SaveToFile(GetSettingsDirectory("FrameworkExample") + "start.fex"));
  Start();
  const std::vector<std::string> user = {FileListViewColumnCaption(flvColExt), FileListViewColumnCaption(flvColName)};
  ASSERT_EQ(headers(), user);

  wxMenuBar* bar = Frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  int index = -1;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    if (bar->GetMenu(i) == Frame->VP().FindMenu("m_settings")) index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  GList* items = gtk_container_get_children(GTK_CONTAINER(bar->GetHandle()));
  auto* settings = static_cast<GtkWidget*>(g_list_nth_data(items, static_cast<guint>(index)));
  g_list_free(items);
  ASSERT_NE(settings, nullptr);
  testutil::ClickGtk(settings);
  wxMenuItem* reset = Frame->VP().FindMenuItem("m_settings_reset");
  ASSERT_NE(reset, nullptr);
  ASSERT_TRUE(testutil::WaitFor("the settings menu to open", [&] { return gtk_widget_get_mapped(reset->GetMenuItem()); }));
  testutil::Pump(200);
  testutil::ClickGtk(reset->GetMenuItem());
  EXPECT_TRUE(testutil::WaitFor("the reset to change the columns", [&] { return headers() != user; }));
  EXPECT_EQ(headers(), program);
  testutil::Screenshot(Frame, "example_columns_after_reset");
}

TEST_F(ExampleProgram, CaptionsTheProgramSetsOnALanguageSwitchShowAtOnce) {
  ASSERT_NE(OpenSettings(), nullptr);
  EXPECT_EQ(TabText(Frame->Page()), "Options");
  struct Case {
    int32_t language;
    const char* word;  // the program's caption, text 26
  };
  for (const Case& c : {Case{1, "Optionen"}, Case{LANG_AR, nullptr}, Case{0, "Options"}}) {
    PickLanguage(c.language);
    const std::string expected = c.word ? c.word : SprText(26);
    EXPECT_EQ(Frame->Page()->Caption, expected);
    EXPECT_EQ(TabText(Frame->Page()), expected) << "language " << c.language;
    EXPECT_EQ(TabText(Window()->FindControl("la_languagesettings")), SprText(12));
  }
}

TEST_F(ExampleProgram, SavePageLooksLikeTheOtherPages) {
  ASSERT_NE(OpenSettings(), nullptr);
  TSaveSettingsContainerSpr* save = Frame->SavePage();
  ClickTab(save);
  wxWindow* page = save->GetParent();
  ASSERT_TRUE(save->IsShownOnScreen());
  testutil::Screenshot(Window(), "example_save_page");

  // The standard margins on the left, top and right.
  const wxRect r = save->GetRect();
  EXPECT_EQ(r.x, ScaleFrom96(S().ControlArrangementStartPositionLeft()));
  EXPECT_EQ(r.y, ScaleFrom96(S().ControlArrangementStartPositionTop()));
  EXPECT_EQ(page->GetClientSize().x - r.GetRight() - 1, r.x);
  // Its folder button is the size of the declared page's "..." button.
  ClickTab(Frame->Page());
  auto* folderRow = dynamic_cast<TEditWithButton*>(Frame->Page()->GetControl(Frame->FolderID));
  ASSERT_NE(folderRow, nullptr);
  const int other = folderRow->Button()->GetSize().x;
  EXPECT_GE(other, 24);
  EXPECT_EQ(save->FolderButton()->GetSize().x, other);

  // Its caption is the catalogue's, never the standard save tab's.
  for (int32_t language : {0, 1, static_cast<int32_t>(LANG_AR)}) {
    PickLanguage(language);
    EXPECT_EQ(TabText(save), SprText(204)) << language;
    EXPECT_NE(TabText(save), TabText(Window()->FindControl("bt_save_save_start"))) << language;
  }
  ClickTab(save);
  testutil::Screenshot(Window(), "example_save_page_ar");
}

// A program's own check box keeps the width its layout gives it, before,
// while and after the settings window is open: what keeps that window's
// buttons whole acts on that window alone.
TEST_F(ExampleProgram, OwnCheckBoxKeepsItsWidthBesideTheSettingsWindow) {
  // The box is narrower than its caption, which GTK says each time the
  // program's window is laid out: the program's affair, not this test's.
  // A window manager lays it out again whenever the keyboard moves, so the
  // whole test expects it; the settings window's own silence is another
  // test's.
  testutil::GtkComplaints ownWindow(testutil::GtkComplaints::Expected);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "own", wxPoint(700, 60), wxDefaultSize);
  auto* panel = new wxPanel(frame);
  auto* box = new wxCheckBox(panel, wxID_ANY, "A check box of the program with a caption longer than its room",
                             wxPoint(10, 10), wxSize(120, -1));
  frame->SetClientSize(320, 200);
  frame->Show();
  ASSERT_TRUE(testutil::WaitFor("the program's window to show", [&] { return box->IsShownOnScreen(); }));
  // Laid out anew at client width AWidth: GTK has given the panel its room.
  auto laidOutAt = [&](int AWidth) {
    frame->SetClientSize(AWidth, 200);
    return testutil::WaitFor("the program's window laid out " + std::to_string(AWidth) + " px wide", [&] {
      return gtk_widget_get_allocated_width(static_cast<GtkWidget*>(panel->GetHandle())) == AWidth;
    });
  };
  auto expectWidth = [&](const char* AWhen) {
    EXPECT_EQ(box->GetSize().x, 120) << AWhen;
    EXPECT_EQ(gtk_widget_get_allocated_width(static_cast<GtkWidget*>(box->GetHandle())), 120) << AWhen;
  };
  ASSERT_TRUE(laidOutAt(330));
  expectWidth("before the settings window");

  ASSERT_NE(OpenSettings(), nullptr);
  ClickTab(Window()->FindControl("cb_save_auto"));
  ASSERT_TRUE(laidOutAt(320));
  expectWidth("while the settings window is open");

  Window()->Close(true);
  ASSERT_TRUE(testutil::WaitFor("the settings window to close", [&] { return Window() == nullptr; }));
  ASSERT_TRUE(laidOutAt(330));
  expectWidth("after the settings window");
  frame->Destroy();
  testutil::Pump(50);
}

// GTK must not complain about a check or radio button given less room than
// it needs, whatever the language, the caption's length or the page the
// settings window first opens at; nor in the file list's filter dialog.
TEST_F(ExampleProgram, NoGtkComplaintInAnyLanguageOnAnyFirstPageOrInTheFilterDialog) {
  struct Case {
    int32_t language;
    int32_t firstPage;  // the tag the window opens at
  };
  for (const Case& c : {Case{0, SOTabSave}, Case{0, 0}, Case{1, SOTabSave}, Case{1, 0},
                        Case{static_cast<int32_t>(LANG_AR), SOTabSave},
                        Case{static_cast<int32_t>(LANG_AR), 0}}) {
    SCOPED_TRACE(std::to_string(c.language) + " at " + std::to_string(c.firstPage));
    // A fresh start in the language, so the window opens for the first time.
    Stop();
    Start();
    S().SetLanguage(c.language);
    if (c.firstPage == SOTabSave) {
      ASSERT_NE(OpenSettings(), nullptr);
    } else {
      S().ShowSettingsWindow(c.firstPage);
      ASSERT_TRUE(testutil::WaitFor("the settings window to open at the declared page",
                                    [&] { return Window() && Window()->IsShownOnScreen(); }));
    }
    ASSERT_NE(Window(), nullptr);
    testutil::Pump(300);
    wxWindow* longBox = Frame->Page()->GetControl(Frame->LongCheckID);
    ASSERT_NE(longBox, nullptr);
    ClickTab(longBox);
    EXPECT_TRUE(longBox->IsShownOnScreen());
    ExpectNothingCut("the declared page");
    ClickTab(Frame->SavePage());
    ExpectNothingCut("the save page");
    ClickTab(Window()->FindControl("cb_save_auto"));
    ExpectNothingCut("the page with automatic saving");

    // Closed and opened again: the declared page moves into the new window.
    Window()->Close(true);
    ASSERT_TRUE(testutil::WaitFor("the settings window to close", [&] { return Window() == nullptr; }));
    ASSERT_NE(OpenSettings(), nullptr);
    ClickTab(longBox);
    EXPECT_TRUE(longBox->IsShownOnScreen());

    // The filter dialog, both of its pages.
    TFileListViewSpr* list = Frame->List();
    testutil::InModalLoop([&] { list->ShowFilterDialog(); }, [&] {
      ASSERT_TRUE(testutil::WaitFor("the filter dialog to show", [&] {
        auto* d = list->RunningFilterDialog();
        return d && d->Form() && d->Form()->IsShownOnScreen();
      }));
      TFileFilterOptionsDialog& dialog = *list->RunningFilterDialog();
      testutil::Pump(300);
      const std::vector<std::string> first = testutil::CutCaptions(dialog.Form());
      EXPECT_TRUE(first.empty()) << "filter dialog: " << first.front();
      ClickTabOf(dialog.Pages(), 1);
      EXPECT_TRUE(dialog.SingleFilesRadio()->IsShownOnScreen());
      const std::vector<std::string> second = testutil::CutCaptions(dialog.Form());
      EXPECT_TRUE(second.empty()) << "filter dialog's second page: " << second.front();
      testutil::Click(dialog.CancelButton());
    });
    testutil::Pump(100);
    EXPECT_TRUE(Complaints.Messages().empty()) << Complaints.Messages().front();
  }
  S().SetLanguage(0);
}

}  // namespace
