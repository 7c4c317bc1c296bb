/*
 * Drives the file list's dialogs, clipboard text and command bindings through a real display, then
 * compares the list model, the written files or the callbacks with what is expected. Tests with a
 * modal dialog hand testutil::InModalLoop two functions: the first opens the dialog and returns
 * once it is closed, the second works on it meanwhile. Results leave the loop through locals
 * captured by reference, so those locals must be declared before it. The ListDialogs fixture
 * supplies three files on disk and a list holding them in a fixed order, which the expected rows
 * and texts rely on.
 */
#include "files/FileListViewDialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "controls/QelFontManager.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "framework/ScreenScale.h"
#include "settingspages/MessageAnswers.h"
#include "support/GdkKeys.h"
#include "support/TempDir.h"
#include "support/TextScale.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

const testutil::TPrivateUserFolders kPrivateUserFolders{"userdirs"};

void Xdo(const std::string& AArgs) { testutil::Xdo(AArgs, 200); }
void Click(wxWindow* AWindow) { testutil::Click(AWindow, -1, 200); }

// The text of the shown file chooser's name or location field.
std::string ChooserEntryText() {
  // Stays empty when no mapped entry is found. If there are several, the one visited last wins,
  // because each overwrites the text.
  std::string text;
  // A std::function, because the lambda calls itself by name to go down the widget tree.
  std::function<void(GtkWidget*)> visit = [&](GtkWidget* AWidget) {
    if (GTK_IS_ENTRY(AWidget) && gtk_widget_get_mapped(AWidget)) text = gtk_entry_get_text(GTK_ENTRY(AWidget));
    if (GTK_IS_CONTAINER(AWidget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(AWidget));
      for (GList* l = children; l; l = l->next) visit(GTK_WIDGET(l->data));
      // GTK hands over the list but not the widgets in it, so the links alone are freed.
      g_list_free(children);
    }
  };
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) visit(GTK_WIDGET(l->data));
  g_list_free(all);
  return text;
}

// A dialog a step found, shown and placed, so that clicks land where its
// controls are.
[[nodiscard]] testing::AssertionResult WaitShown(const std::function<wxWindow*()>& AWindow) {
  // AWindow is asked again on each try, so it may return null until the window exists.
  // IsShownOnScreen also takes the parents into account, which lets a caller pass a control inside
  // the dialog. The pause for settling is skipped on failure, and the result goes back for the
  // caller to assert on.
  auto r = testutil::WaitFor("the dialog on screen", [&] {
    wxWindow* w = AWindow();
    return w && w->IsShownOnScreen();
  });
  if (r) testutil::Settle();
  return r;
}

// The list exported through the save dialog into ATarget, typed as the user
// types it; ABeforeSaving runs just before the name is confirmed.
bool ExportThroughDialog(TFileListViewModel& AList, const std::string& ATarget,
                         const std::function<void()>& ABeforeSaving = {}) {
  bool exported = false;
  testutil::InModalLoop([&] { exported = ExportFileListWithDialog(nullptr, AList, {}); },
                        [&] {
                          // A failed ASSERT leaves this inner function only; the caller still gets
                          // the value of exported.
                          ASSERT_TRUE(testutil::WaitForFileChooser());
                          // Selects the name already in the field, so that the typed path replaces
                          // it instead of being added to it.
                          Xdo("key --clearmodifiers ctrl+a");
                          // The path stands between single quotes, so ATarget must not contain one
                          // itself.
                          Xdo("type --delay 15 '" + ATarget + "'");
                          if (ABeforeSaving) ABeforeSaving();
                          Xdo("key --clearmodifiers Return");
                        });
  return exported;
}

std::string ReadAll(const std::string& APath) {
  // Binary mode keeps the byte-order mark and line ends as they are on disk. A file that cannot be
  // opened reads as an empty string.
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ListDialogs : public ::testing::Test {
 protected:
  // Each file contains its own name, and the rows are 0 alpha.txt, 1 beta.log and 2 gamma.txt. The
  // tests below count on that order.
  void SetUp() override {
    for (const char* n : {"alpha.txt", "beta.log", "gamma.txt"}) {
      std::ofstream(T.File(n)) << n;
      ASSERT_EQ(List.AddFile(T.File(n)), flvAddOK);
    }
  }
  // Members are destroyed in reverse order: first Ops, which was built on List, then List, and the
  // folder last.
  TempDir T{"listdlg"};
  TFileListViewModel List;
  TFileListViewOps Ops{List};
};

TEST_F(ListDialogs, ExportThroughTheSaveDialogAndImportTheFileAgain) {
  const std::string target = T.File("saved.filelist");
  ASSERT_TRUE(ExportThroughDialog(List, target));
  // The export starts with the UTF-8 byte-order mark and ends every path, the last one too, with a
  // line feed.
  EXPECT_EQ(ReadAll(target), "\xEF\xBB\xBF" + T.File("alpha.txt") + "\n" + T.File("beta.log") + "\n" +
                                 T.File("gamma.txt") + "\n");

  // A second, empty list, so that its rows can only come from the exported file.
  TFileListViewModel again;
  bool imported = false;
  testutil::InModalLoop([&] { imported = ImportFileListWithDialog(nullptr, again, {}); },
                        [&] {
                          ASSERT_TRUE(testutil::WaitForFileChooser());
                          // A leading "/" opens the dialog's location field.
                          Xdo("type --delay 15 '" + target + "'");
                          // Keys arrive one by one; Return sent before the whole path is in the
                          // field would confirm a shortened name.
                          ASSERT_TRUE(testutil::WaitFor("the typed name in the chooser's location field",
                                                        [&] { return ChooserEntryText() == target; }));
                          Xdo("key --clearmodifiers Return");
                        });
  ASSERT_TRUE(imported);
  ASSERT_EQ(again.Items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again.Items[i].FilePath, List.Items[i].FilePath);
}

TEST_F(ListDialogs, ExportReportsNamesThatCannotBeOneLine) {
  // A line feed is legal in a Linux file name, but in a list with one path per line it would read
  // back as two paths.
  const std::string lf = T.File("two\nlines.txt");
  std::ofstream(lf) << "x";
  ASSERT_EQ(List.AddFile(lf), flvAddOK);
  const std::string target = T.File("lf.filelist");
  // Created only in the hook before saving, when the chooser is already up, and kept out here so
  // that the recorded texts can be read after the loop.
  std::unique_ptr<MessageAnswers> answers;
  // The file dialog is answered; the next box is the report.
  ASSERT_TRUE(ExportThroughDialog(
      List, target, [&] { answers = std::make_unique<MessageAnswers>(std::deque<int>{wxID_OK}); }));
  // Still null if the hook never ran, for instance because the chooser did not appear.
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->Texts.size(), 1u);
  EXPECT_NE(answers->Texts[0].find(lf), std::string::npos);
  answers.reset();
  // The three other paths are written as usual: the name with the line feed is left out, and the
  // export still counts as done.
  EXPECT_EQ(ReadAll(target), "\xEF\xBB\xBF" + T.File("alpha.txt") + "\n" + T.File("beta.log") + "\n" +
                                 T.File("gamma.txt") + "\n");
}

TEST_F(ListDialogs, DialogFiltersAndClipboardText) {
  TFileListCommandTexts texts;
  EXPECT_EQ(ExportDialogFilter(texts, "filelist"), "File List|*.filelist|Text File|*.txt");
  EXPECT_EQ(ImportDialogFilter(texts, "filelist"), "File Lists|*.filelist|Text Files|*.txt|All Files|*.*");

  std::set<int32_t> selected{0, 2};
  // The selection is asked for through this callback. It refers to a local while Ops belongs to
  // the fixture, so it must not be called after the test body ends.
  Ops.IsPositionSelected = [&](int32_t p) { return selected.count(p) > 0; };
  ASSERT_TRUE(SetClipboardText(Ops.SelectedPathsText()));
  wxTextDataObject data;
  {
    // The clipboard is open only inside this block; the lock's destructor closes it again.
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    ASSERT_TRUE(wxTheClipboard->GetData(data));
  }
  // Positions 0 and 2 give alpha and gamma, joined by a line feed with none at the end, unlike the
  // exported file.
  EXPECT_EQ(data.GetText().utf8_string(), T.File("alpha.txt") + "\n" + T.File("gamma.txt"));
}

// What the filter dialog's OK does to the rows, per clean-up choice and answer.
TEST_F(ListDialogs, FilterChangeCleansUpPerChoice) {
  // RowsLeft follows from the filter "txt": 2 when beta.log is removed, 3 when it stays. Questions
  // counts how often the confirmation callback ran, which is once for "ask" and not at all for the
  // fixed choices.
  struct Case {
    const char* Name;
    TAlwaysNeverAskOption Choice;
    bool Answer;
    size_t RowsLeft;
    int32_t Questions;
  };
  const Case cases[] = {
      {"always", anaOptAlways, false, 2, 0},
      {"never", anaOptNever, false, 3, 0},
      {"ask, yes", anaOptAsk, true, 2, 1},
      {"ask, no", anaOptAsk, false, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own list, because the filter and the removal change it.
    TFileListViewModel list;
    for (const char* n : {"alpha.txt", "beta.log", "gamma.txt"}) list.AddFile(T.File(n));
    TFileListViewOps ops(list);
    ops.UpdateFileListAfterFilterChange = c.Choice;
    std::vector<int32_t> notified;
    int32_t asked = 0;
    list.OnFilterChange = [&](TFileListViewModel*, int32_t n) { notified.push_back(n); };
    TFileFilterOptionsDialog dlg;
    bool changed = false;
    testutil::InModalLoop(
        [&] {
          changed = RunFilterDialog(ops, dlg, {}, [&] {
            ++asked;
            return c.Answer;
          });
        },
        [&] {
          // The edit field stands for the dialog here: once it is on screen, clicks can reach it.
          ASSERT_TRUE(WaitShown([&]() -> wxWindow* { return dlg.ExtensionEdit(); }));
          Click(dlg.ExtensionEdit());
          Xdo("type --delay 15 'txt'");
          Click(dlg.OkButton());
        });
    ASSERT_TRUE(changed);
    // Typed in lower case, held in upper case.
    EXPECT_EQ(list.FileExtensionFilter->GetCurrentExtensionsText(","), "TXT");
    // The owner hears the number of active filters first (a removal that
    // follows refreshes the row filter and reports again).
    ASSERT_FALSE(notified.empty());
    EXPECT_EQ(notified.front(), 1);
    EXPECT_EQ(asked, c.Questions);
    EXPECT_EQ(list.Items.size(), c.RowsLeft);
  }
}

TEST_F(ListDialogs, FolderDialogSearchesEveryChosenFolderOrReportsAMissingOne) {
  for (const char* d : {"one", "two"}) {
    std::filesystem::create_directories(T.File(d));
    for (const char* f : {"a.txt", "b.txt"}) std::ofstream(T.File(std::string(d) + "/" + f)) << f;
  }
  // Rows starts from the three already in the list: two folders of two files each make 3 + 4 = 7,
  // while a case that finds nothing stays at 3.
  struct Case {
    const char* Name;
    std::string Typed;
    bool Search;
    size_t Rows;
    int32_t Errors;
  };
  const Case cases[] = {
      {"two folders searched", T.File("one") + "|" + T.File("two"), true, 7, 0},
      {"no search: options only", T.File("one"), false, 3, 0},
      {"missing folder", T.File("nowhere"), true, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFileListViewModel list;
    for (const char* n : {"alpha.txt", "beta.log", "gamma.txt"}) list.AddFile(T.File(n));
    list.SearchSubDirectories = true;
    TFileListViewOps ops(list);
    TDirSelectDialog dlg(c.Search);
    int32_t errors = 0;
    bool ran = false;
    testutil::InModalLoop(
        [&] { ran = RunSearchFolderDialog(nullptr, ops, dlg, c.Search, true, {}, [&] { ++errors; }); },
        [&] {
          ASSERT_TRUE(WaitShown([&]() -> wxWindow* { return dlg.Form(); }));
          // Set directly instead of typed; several folders are separated by "|".
          dlg.Form()->PathEdit->SetValue(wxString::FromUTF8(c.Typed));
          Click(dlg.Form()->OkButton);
        });
    // The dialog counts as run even when the folder is missing; that is told through the error
    // callback alone.
    EXPECT_TRUE(ran);
    EXPECT_EQ(list.Items.size(), c.Rows);
    EXPECT_EQ(errors, c.Errors);
    // The first folder is remembered, even without a search or when it is missing. Without a "|"
    // find gives npos, and substr then takes the whole text.
    EXPECT_EQ(list.InitialDirSearch, c.Typed.substr(0, c.Typed.find('|')));
  }
}

// The list's information window is as large as its text in a monospace
// font, with room around it designed at 96 dpi that grows as the text does;
// without such a font it has its designed size, grown as much. At the
// resolution the tests run at and at half as much again.
TEST(ListInfoWindow, RoomAroundTheTextFollowsTheTextResolution) {
  // The longest of the three lines, so its width is that of the whole text.
  const std::string first = "Text Files       3      12 KiB     1.2 MiB";
  const std::string text = first + "\nTotal            4\nOther            1\n";
  const double own = testutil::TTextResolution::Own();
  for (double dpi : {own, own * 1.5}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    // Declared inside the loop, so it is gone before the next pass sets another resolution.
    testutil::TTextResolution resolution(dpi);
    wxSize client, textSize, border;
    wxRect area;
    double scale = 0;
    testutil::InModalLoop([&] { ShowListInfoWindow(nullptr, "List Properties", text); },
                          [&] {
                            const std::vector<wxDialog*> shown = testutil::ModalDialogs();
                            ASSERT_EQ(shown.size(), 1u);
                            for (wxWindow* c : shown[0]->GetChildren())
                              if (auto* memo = dynamic_cast<wxTextCtrl*>(c)) {
                                textSize = memo->GetTextExtent(wxString::FromUTF8(first));
                                // One line was measured; the text has three.
                                textSize.y *= 3;
                              }
                            client = shown[0]->GetClientSize();
                            // Title bar and frame: the screen's room limits the outer window,
                            // while the designed sizes are for the client area.
                            border = shown[0]->GetSize() - client;
                            area = ScreenWorkArea(shown[0]);
                            scale = testutil::TextScale(shown[0]);
                            // Everything is measured before this, as the dialog is not to be
                            // touched once it has been closed.
                            shown[0]->EndModal(wxID_OK);
                          });
    // Still zero if the text control was not found or the inner function stopped early.
    ASSERT_GT(textSize.x, 0);
    EXPECT_NEAR(scale, dpi / 96, 0.03);
    if (GetMonospaceFontName(std::string()).empty()) {
      // Grown with the text, unless that leaves no margin to the screen's
      // edges: then as large as the margin lets it be.
      const int margin = ScreenMarginAt(dpi);
      for (const auto& [got, design, room] : {std::tuple{client.x, 400, area.width - margin - border.x},
                                              std::tuple{client.y, 300, area.height - margin - border.y}}) {
        // At scale 1.5 a designed 400 becomes 600; with a room of only 580 the window must be
        // exactly 580 wide.
        if (design * scale <= room) EXPECT_TRUE(testutil::GrownFrom96(got, design, scale));
        else EXPECT_EQ(got, room);
      }
    } else {
      // What is left beside the text is 50 at 96 dpi, so about 75 at 144 dpi. Height follows the
      // same rule.
      EXPECT_TRUE(testutil::GrownFrom96(client.x - textSize.x, 50, scale));
      EXPECT_TRUE(testutil::GrownFrom96(client.y - textSize.y, 50, scale));
    }
  }
}

// The information window has no buttons: Escape typed in its text closes
// it, as it closes every other window of the desktop; other keys stay with
// the text.
TEST(ListInfoWindow, EscapeClosesItFromItsText) {
  // Both start false, so a step that is never reached fails the checks at the end.
  bool closed = false, openAfterOtherKey = false;
  testutil::InModalLoop(
      [&] {
        ShowListInfoWindow(nullptr, "List Properties", "Total 4\n");
        // Reached only when the modal window has returned.
        closed = true;
      },
      [&] {
        const std::vector<wxDialog*> shown = testutil::ModalDialogs();
        ASSERT_EQ(shown.size(), 1u);
        wxTextCtrl* memo = nullptr;
        for (wxWindow* c : shown[0]->GetChildren())
          if (auto* t = dynamic_cast<wxTextCtrl*>(c)) memo = t;
        ASSERT_NE(memo, nullptr);
        testutil::PressKeyThroughGtk(memo, GDK_KEY_Down);
        testutil::Settle();
        // Must be read before Escape is sent, since afterwards the window is expected to be
        // closed.
        openAfterOtherKey = shown[0]->IsModal();
        // The loop then fails the test if the window stays open.
        testutil::PressKeyThroughGtk(memo, GDK_KEY_Escape);
      });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(openAfterOtherKey);
}

TEST(FileListBindings, BoundComponentsRunTheListsCommandInsteadOfTheirOwn) {
  // Created with new and not deleted here: the frame owns its button and menu bar, and the bar
  // owns the menu.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
  auto* menu = new wxMenu;
  wxMenuItem* exportItem = menu->Append(wxID_ANY, "Export");
  auto* bar = new wxMenuBar;
  bar->Append(menu, "File");
  frame->SetMenuBar(bar);
  auto* button = new wxButton(frame, wxID_ANY, "Filter", wxPoint(20, 20), wxSize(120, 40));
  frame->SetSize(300, 200);
  frame->Show();
  testutil::Pump(300);

  int32_t ownClicks = 0;
  // Bound before the list's bindings exist, so the test can tell whether they keep the click from
  // this handler.
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++ownClicks; });
  std::vector<TFileListCommand> ran;
  {
    TFileListViewBindings bindings([&](TFileListCommand c) { ran.push_back(c); });
    bindings.SetButtonFilter(button);
    bindings.SetMenuItemExport(exportItem);
    Click(button);
    // Sends the menu event directly, without opening the menu on screen.
    menu->SendEvent(exportItem->GetId());
    EXPECT_EQ(ran, (std::vector<TFileListCommand>{flvCmdFilter, flvCmdExport}));
    EXPECT_EQ(ownClicks, 0);
    // Storing none keeps the earlier button bound to the list.
    bindings.SetButtonFilter(nullptr);
    EXPECT_EQ(bindings.ButtonFilter(), nullptr);
    Click(button);
    // Filter, export and filter again make three.
    EXPECT_EQ(ran.size(), 3u);
  }
  // With the list gone, the button's own handler answers again.
  Click(button);
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_EQ(ownClicks, 1);
  // Destroy only schedules a top-level window for deletion; the pump afterwards gives the event
  // loop time to carry it out.
  frame->Destroy();
  testutil::Pump(100);
}

}  // namespace
