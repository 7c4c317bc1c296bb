// The list control's own commands, chosen from its popup menu (as menu
// events: a real popup runs a modal loop of its own) and carried out by
// the dialogs and the shared operations.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <functional>
#include <sstream>

#include "controls/VirtualListView.h"
#include "files/FileListViewSpr.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelFileListViewColumnsDialog.h"
#include "framework/QelDocINI.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace fs = std::filesystem;

namespace {

const testutil::TPrivateUserFolders kPrivateUserFolders{"cmduserdirs"};

void Xdo(const std::string& AArgs) { testutil::Xdo(AArgs, 200); }
void Click(wxWindow* AWindow) { testutil::Click(AWindow, -1, 200); }

std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileListCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(langEN);
    for (const char* n : {"alpha.txt", "beta.log", "gamma.txt", "delta.txt"}) std::ofstream(T.File(n)) << n;
    loop = std::make_unique<wxGUIEventLoop>();
    activator = std::make_unique<wxEventLoopActivator>(loop.get());
    frame = new wxFrame(nullptr, wxID_ANY, "file list commands", wxPoint(40, 40), wxSize(760, 420));
    auto* panel = new wxPanel(frame);
    list = new TFileListViewSpr(panel, wxID_ANY, wxPoint(5, 5), wxSize(740, 380));
    list->SetLanguage();
    list->OpenFileOnDoubleClick = false;
    list->SetShowStandardPopUpMenu(true);
    list->SetVisibleColumns({flvColName, flvColSize, flvColExt});
    frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the list's frame on screen", [this] { return frame->IsShownOnScreen(); }));
    testutil::Pump(150);
  }
  void TearDown() override {
    frame->Destroy();
    testutil::Pump(20);
    activator.reset();
    loop.reset();
  }
  void Fill() {
    for (const char* n : {"alpha.txt", "beta.log", "gamma.txt", "delta.txt"})
      ASSERT_EQ(list->AddFile(T.File(n)), flvAddOK);
    list->FinishAdding();
    testutil::Pump(50);
  }
  TStrArray Shown() const {
    TStrArray out;
    for (long line = 0; line < list->wxListCtrl::GetItemCount(); ++line)
      out.push_back(list->GetItemText(line, 0).utf8_string());
    return out;
  }
  void SelectLines(std::initializer_list<long> lines) {
    list->ClearSelection();
    for (long l : lines) list->SetItemState(l, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    testutil::Pump(30);
  }
  // Chooses the entry of the freshly built popup menu with this caption;
  // AWhile runs inside the window the command opens.
  void Choose(const std::string& ACaption, const std::function<void()>& AWhile = nullptr) {
    auto menu = list->BuildStandardPopupMenu();
    ASSERT_TRUE(menu);
    wxMenuItem* item = nullptr;
    // A caption whose letters the menu's other keys took has its key
    // appended, "(B)".
    static const std::regex appendedKey(R"(\([A-Z0-9]\))");
    for (wxMenuItem* i : menu->GetMenuItems())
      if (std::regex_replace(i->GetItemLabelText().utf8_string(), appendedKey, "") == ACaption) item = i;
    ASSERT_TRUE(item) << ACaption;
    wxCommandEvent pick(wxEVT_MENU, item->GetId());
    // a window the steps leave open (a failed step) is ended, so a fault
    // cannot hang the run
    if (AWhile)
      testutil::InModalLoop([&] { list->ProcessWindowEvent(pick); }, AWhile);
    else
      list->ProcessWindowEvent(pick);
    testutil::Pump(50);
  }
  // The picture of a window, saved into the test's own folder.
  void SaveShot(wxWindow* AWindow, const std::string& AName) {
    AWindow->Refresh();
    AWindow->Update();
    testutil::Pump(100);
    GdkPixbuf* picture = testutil::GrabWindow(AWindow);
    ASSERT_TRUE(picture) << AName;
    const std::string path = T.File(AName + ".png");
    EXPECT_TRUE(gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(picture);
    EXPECT_GT(fs::file_size(path), 0u);
  }

  TempDir T{"listcmd"};
  std::unique_ptr<wxGUIEventLoop> loop;
  std::unique_ptr<wxEventLoopActivator> activator;
  wxFrame* frame = nullptr;
  TFileListViewSpr* list = nullptr;
};

TEST_F(FileListCommands, ExportThenImportThroughTheFileDialogs) {
  Fill();
  SaveShot(list, "list");
  const std::string target = T.File("saved.filelist");
  Choose("Export File List...", [&] {
    ASSERT_TRUE(testutil::WaitForFileChooser());
    Xdo("key --clearmodifiers ctrl+a");
    Xdo("type --delay 15 '" + target + "'");
    Xdo("key --clearmodifiers Return");
  });
  EXPECT_EQ(ReadAll(target), "\xEF\xBB\xBF" + T.File("alpha.txt") + "\n" + T.File("beta.log") + "\n" +
                                 T.File("gamma.txt") + "\n" +
                                 T.File("delta.txt") + "\n");

  Choose("Remove All Files");
  ASSERT_EQ(list->wxListCtrl::GetItemCount(), 0);
  Choose("Import File List...", [&] {
    ASSERT_TRUE(testutil::WaitForFileChooser());
    // a leading "/" opens the dialog's location field
    Xdo("type --delay 15 '" + target + "'");
    testutil::Pump(300);
    Xdo("key --clearmodifiers Return");
  });
  EXPECT_EQ(Shown(), (TStrArray{"alpha.txt", "beta.log", "gamma.txt", "delta.txt"}));
}

TEST_F(FileListCommands, FilterCommandWritesBackAndCleansUp) {
  Fill();
  list->UpdateFileListAfterFilterChange = anaOptAlways;
  std::vector<int32_t> notified;
  list->OnFilterChange = [&](TFileListViewModel*, int32_t n) { notified.push_back(n); };
  SelectLines({3});
  Choose("Filter...", [&] {
    ASSERT_TRUE(testutil::PumpUntil([&] {
      auto* d = list->RunningFilterDialog();
      return d && d->Form() && d->Form()->IsShownOnScreen();
    }, 3000));
    TFileFilterOptionsDialog& dlg = *list->RunningFilterDialog();
    EXPECT_EQ(dlg.Form()->GetTitle(), "Filter");
    Click(dlg.ExtensionEdit());
    Xdo("type --delay 15 'txt'");
    SaveShot(dlg.Form(), "filter_dialog");
    Click(dlg.OkButton());
  });
  EXPECT_EQ(list->RunningFilterDialog(), nullptr);
  EXPECT_EQ(list->FileExtensionFilter->GetCurrentExtensionsText(","), "TXT");
  ASSERT_FALSE(notified.empty());
  EXPECT_EQ(notified.front(), 1);
  // the row the new filter refuses went; the selection no longer points
  // at a row that moved up
  EXPECT_EQ(Shown(), (TStrArray{"alpha.txt", "gamma.txt", "delta.txt"}));
  EXPECT_EQ(list->SelectedCount(), 0);
}

TEST_F(FileListCommands, ColumnsCommandKeepsScreenWidthsAndRebuildsTheColumns) {
  Fill();
  list->AllowColumnCustomization = true;
  // the owner offers three columns, all shown
  TFileListViewColumnVisInfoArray offered;
  for (auto t : {flvColName, flvColSize, flvColExt}) {
    const int32_t i = list->FindColumnInfo(t, 0, true);
    const auto c = list->ColumnInfos()[i];
    list->SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, true,
                        true);
    offered.push_back({i, true});
  }
  list->ApplyColumnArrangement(offered, true, false);
  list->SetColumnWidth(0, 211);
  const int32_t name = list->FindColumnInfo(flvColName, 0, false);
  Choose("Columns...", [&] {
    ASSERT_TRUE(testutil::PumpUntil([&] {
      auto* d = list->RunningColumnsDialog();
      return d && d->Form() && d->Form()->IsShownOnScreen();
    }, 3000));
    TFileListViewColumnsDialog& dlg = *list->RunningColumnsDialog();
    TVirtualListView& rows = *dlg.ListView();
    ASSERT_GE(rows.GetItemCount(), 3);
    SaveShot(dlg.Form(), "columns_dialog");
    // untick the second row (size)
    wxRect r;
    rows.GetItemRect(1, r);
    const wxPoint box = rows.ClientToScreen(wxPoint(8, r.y + r.height / 2));
    Xdo("mousemove " + std::to_string(box.x) + " " + std::to_string(box.y) + " click 1");
    Click(dlg.OkButton());
  });
  EXPECT_EQ(list->RunningColumnsDialog(), nullptr);
  EXPECT_EQ(list->ColumnInfos()[name].Width, 211);
  ASSERT_EQ(list->GetColumnCount(), 2);
  EXPECT_EQ(list->GetColumnWidth(0), 211);
  wxListItem second;
  second.SetMask(wxLIST_MASK_TEXT);
  ASSERT_TRUE(list->GetColumn(1, second));
  EXPECT_EQ(second.GetText().utf8_string(), list->ColumnInfos()[list->FindColumnInfo(flvColExt, 0, false)].Caption);

  // Settings carry what the screen shows, and loading them rebuilds the
  // toolkit's columns, also when a caller holds the list as its model.
  list->SetColumnWidth(1, 99);
  TDocINI saved;
  TFileListViewModel& model = *list;
  model.SaveSettings(saved, true, "list", false);
  list->SetVisibleColumns({flvColName});
  ASSERT_EQ(list->GetColumnCount(), 1);
  model.LoadSettings(saved, "list", false);
  ASSERT_EQ(list->GetColumnCount(), 2);
  EXPECT_EQ(list->GetColumnWidth(1), 99);
}

TEST_F(FileListCommands, RemovalsAskTheOwnerAndReportTheirEnd) {
  Fill();
  fs::create_directory(T.File("folder"));
  list->AddFolders = true;
  list->AddFilesFromFolders = false;
  ASSERT_EQ(list->AddFile(T.File("folder")), flvAddOK);
  list->FinishAdding();
  list->CollectFilesRemoved = true;
  TStrArray vetoed, removedSeen;
  int32_t done = 0;
  list->OnDeleteItem = [&](TFileListView*, long, int32_t row, int32_t, bool& can) {
    if (list->Items[row].FileName == "beta.log") {
      can = false;
      vetoed.push_back("beta.log");
    }
  };
  list->OnDeletionDone = [&](TFileListViewModel*) {
    ++done;
    for (const auto& p : list->FilesRemoved) removedSeen.push_back(fs::path(p).filename().string());
  };

  // each selected row is asked; the removed paths are there for the end
  // event and emptied after it
  SelectLines({0, 1, 2, 4});
  Choose("Remove Selected Files");
  EXPECT_EQ(Shown(), (TStrArray{"beta.log", "delta.txt"}));
  EXPECT_EQ(vetoed, (TStrArray{"beta.log"}));
  EXPECT_EQ(removedSeen, (TStrArray{"alpha.txt", "gamma.txt", "folder"}));
  EXPECT_TRUE(list->FilesRemoved.empty());
  EXPECT_EQ(list->SelectedCount(), 0);

  // nothing removable: the end is still reported
  SelectLines({0});
  Choose("Remove Selected Files");
  EXPECT_EQ(Shown(), (TStrArray{"beta.log", "delta.txt"}));
  EXPECT_EQ(done, 2);

  // a folder that became a file is gone as a folder
  list->OnDeleteItem = nullptr;
  ASSERT_EQ(list->AddFile(T.File("folder")), flvAddOK);
  list->FinishAdding();
  fs::remove(T.File("folder"));
  std::ofstream(T.File("folder")) << "now a file";
  Choose("Remove nonexistent Files");
  EXPECT_EQ(Shown(), (TStrArray{"beta.log", "delta.txt"}));
  EXPECT_EQ(done, 3);
}

// The folder command searches the chosen folder with and without the
// progress window.
TEST_F(FileListCommands, SearchFolderCommandAddsTheChosenFolder) {
  fs::create_directories(T.File("tree/sub"));
  for (const char* n : {"tree/one.txt", "tree/sub/two.txt"}) std::ofstream(T.File(n)) << n;
  list->SearchSubDirectories = true;
  for (bool progress : {true, false}) {
    SCOPED_TRACE(progress ? "with progress window" : "without");
    list->RemoveAll();
    list->ShowFileSearchProgressDialog = progress;
    Choose("Search Folder...", [&] {
      ASSERT_TRUE(testutil::PumpUntil([&] {
        auto* d = list->RunningDirDialog();
        return d && d->Form() && d->Form()->IsShownOnScreen();
      }, 3000));
      TDirSelectDialog& dlg = *list->RunningDirDialog();
      // files only: the caption says so
      EXPECT_EQ(dlg.Form()->GetTitle(), "Add Files from Folder");
      dlg.Form()->PathEdit->SetValue(wxString::FromUTF8(T.File("tree")));
      Click(dlg.Form()->OkButton);
    });
    EXPECT_EQ(list->RunningDirDialog(), nullptr);
    TStrArray names = Shown();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (TStrArray{"one.txt", "two.txt"}));
    EXPECT_EQ(list->InitialDirSearch, T.File("tree"));
  }
}

// AddFolder, and AddFile given a folder, search as "Search Folder..." does:
// behind the progress window, which the user sees and whose Cancel stops
// the search with the rows found so far kept and shown. Without the window
// (as batch runs ask) everything is added.
TEST_F(FileListCommands, AddFolderSearchesBehindTheProgressWindow) {
  constexpr int kFiles = 4000;
  fs::create_directory(T.File("many"));
  for (int i = 0; i < kFiles; ++i) std::ofstream(T.File("many/f" + std::to_string(i) + ".txt")) << "x";
  // The search's window (files only, so captioned "Add Files").
  auto progress = []() -> wxDialog* {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxDialog*>(w); d && !d->IsBeingDeleted() && d->GetTitle() == "Add Files") return d;
    return nullptr;
  };
  const std::string folder = T.File("many");
  const struct {
    const char* Way;
    std::function<int32_t()> Add;
  } ways[] = {
      {"AddFolder", [&] { return list->AddFolder(folder); }},
      {"AddFile of a folder",
       [&] {
         list->AddFile(folder, true);
         return static_cast<int32_t>(list->Items.size());
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    list->RemoveAll();
    list->ShowFileSearchProgressDialog = true;
    // Looked at from inside the search, on each file it admits: once the
    // window is on the screen its Cancel is clicked. Each file takes a moment,
    // so the search outlasts the click.
    bool seen = false, clicked = false;
    list->OnCanAdd = [&](TFileListViewModel*, const std::string&, int32_t, bool, bool&) {
      wxMilliSleep(5);
      wxDialog* d = progress();
      if (clicked || !d || !gtk_widget_get_mapped(d->m_widget)) return;
      seen = true;
      for (wxWindow* c : d->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(c); b && b->IsShown() && b->GetLabelText() == "Cancel") {
          const wxPoint at = b->GetScreenPosition() + b->GetSize() / 2;
          // The pointer leaves again: a window the next test shows in the
          // same place must see it come in to take its click.
          const std::string cmd = "xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                  " click 1 mousemove 0 0";
          clicked = std::system(cmd.c_str()) == 0;
        }
    };
    const int32_t added = way.Add();
    EXPECT_TRUE(seen) << "no progress window on the screen while the folder was added";
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(list->SearchAborted());
    EXPECT_GT(added, 0);
    EXPECT_LT(added, kFiles);
    EXPECT_EQ(static_cast<int32_t>(list->Items.size()), added);
    EXPECT_EQ(list->wxListCtrl::GetItemCount(), added);
    EXPECT_TRUE(testutil::WaitFor("the progress window gone", [&] {
      wxTheApp->ProcessIdle();
      return progress() == nullptr;
    }));

    list->RemoveAll();
    list->ShowFileSearchProgressDialog = false;
    bool shown = false;
    list->OnCanAdd = [&](TFileListViewModel*, const std::string&, int32_t, bool, bool&) {
      shown = shown || progress() != nullptr;
    };
    EXPECT_EQ(way.Add(), kFiles);
    EXPECT_FALSE(shown);
    EXPECT_EQ(list->wxListCtrl::GetItemCount(), kFiles);
  }
}

TEST_F(FileListCommands, BoundButtonRunsTheListsCommandUntilTheListIsGone) {
  Fill();
  auto* button = new wxButton(frame, wxID_ANY, "Remove All");
  list->Bindings().SetButtonRemoveAll(button);
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
  EXPECT_EQ(list->wxListCtrl::GetItemCount(), 0);
  // the button outlives the list: a click then reaches nothing
  list->Destroy();
  list = nullptr;
  testutil::Pump(20);
  button->ProcessWindowEvent(click);
}

TEST_F(FileListCommands, PathsToClipboardAndListProperties) {
  Fill();
  SelectLines({0, 2});
  Choose("Copy File Paths to Clipboard");
  wxTextDataObject data;
  {
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    ASSERT_TRUE(wxTheClipboard->GetData(data));
  }
  // one LF between the paths, none after the last
  EXPECT_EQ(data.GetText().utf8_string(), T.File("alpha.txt") + "\n" + T.File("gamma.txt"));

  std::string caption, text;
  Choose("List Properties...", [&] {
    wxDialog* shown = nullptr;
    ASSERT_TRUE(testutil::WaitFor("the list properties dialog", [&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) shown = d;
      return shown != nullptr;
    }));
    caption = shown->GetTitle().utf8_string();
    for (wxWindow* c : shown->GetChildren())
      if (auto* memo = dynamic_cast<wxTextCtrl*>(c)) text = memo->GetValue().utf8_string();
    shown->EndModal(wxID_OK);
  });
  EXPECT_EQ(caption, "List Properties");
  // three text files and one other: a table per category with its total row
  EXPECT_NE(text.find("Text Files       3"), std::string::npos) << text;
  EXPECT_NE(text.find("Total            4"), std::string::npos) << text;
}

}  // namespace
