#include "files/FileListView.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "controls/MirrorPanels.h"
#include "files/FileListViewSpr.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelFileListViewColumnsDialog.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/TempDir.h"
#include "support/AccessKeyRules.h"
#include "support/wx_test_util.h"

namespace fs = std::filesystem;

namespace {

// Sample folder: four files with sizes and modification times in different
// orders, one hidden file, and a sub-folder with one more file.
//   name    size  modified
//   b.txt    30   +3 h
//   a.txt    10   +1 h
//   c.log    20   +2 h
//   d.txt     5   +4 h
class FileListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(langEN);
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const struct {
      const char* name;
      int size, hours;
    } files[] = {{"b.txt", 30, 3}, {"a.txt", 10, 1}, {"c.log", 20, 2}, {"d.txt", 5, 4}, {".h.txt", 1, 5}};
    fs::create_directory(T.File("folder"));
    for (const auto& f : files) {
      const std::string path = T.File("folder/" + std::string(f.name));
      std::ofstream(path) << std::string(f.size, 'x');
      fs::last_write_time(path, base + std::chrono::hours(f.hours));
    }
    fs::create_directory(T.File("folder/sub"));
    std::ofstream(T.File("folder/sub/e.txt")) << "eeeeeee";
    fs::last_write_time(T.File("folder/sub/e.txt"), base + std::chrono::hours(6));

    loop = std::make_unique<wxGUIEventLoop>();
    activator = std::make_unique<wxEventLoopActivator>(loop.get());
    frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(40, 40), wxSize(760, 420));
    panel = new wxPanel(frame);
    list = new TFileListViewSpr(panel, wxID_ANY, wxPoint(5, 5), wxSize(740, 380));
    list->OpenFileOnDoubleClick = false;  // no desktop application from a test
    frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the list's frame on screen", [this] { return frame->IsShownOnScreen(); }));
    testutil::Pump(150);
  }
  void TearDown() override {
    frame->Destroy();
    testutil::Pump(20);
    activator.reset();
    loop.reset();
    LoadLanguageTexts(langEN);
  }

  // Adds the sample folder and waits until every reader has finished.
  void Fill() {
    bool done = false;
    list->OnReadingOutDone = [&done](TFileListView*) { done = true; };
    list->AddFile(T.File("folder"));
    list->FinishAdding();
    // with no reader switched on, none runs and none reports
    const bool reading = std::any_of(std::begin(list->ReadOut), std::end(list->ReadOut), [](bool b) { return b; });
    ASSERT_TRUE(testutil::WaitFor("the readers to finish the sample folder",
                                  [&] { return (done || !reading) && !list->Readers().AnyRunning(); }));
    list->OnReadingOutDone = nullptr;
    testutil::Pump(50);
  }
  // What the toolkit shows in one column, top to bottom.
  TStrArray Shown(int column = 0) const {
    TStrArray out;
    for (long line = 0; line < list->wxListCtrl::GetItemCount(); ++line)
      out.push_back(list->GetItemText(line, column).utf8_string());
    return out;
  }
  void Keys(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
    testutil::Pump(150);
  }
  void ClickAt(wxWindow* w, wxPoint p, wxMouseButton button = wxMOUSE_BTN_LEFT) {
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(p));
    testutil::Pump(50);
    sim.MouseClick(button);
    testutil::Pump(120);
  }
  wxPoint CellCentre(int32_t row, int32_t column) const {
    const wxRect r = list->GetCellRect(row, column);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Clicks the header of a shown column.
  void ClickHeader(int column) {
    int x = 0;
    for (int c = 0; c < column; ++c) x += list->GetColumnWidth(c);
    ClickAt(list, wxPoint(x + list->GetColumnWidth(column) / 2, list->ItemArea()->GetPosition().y / 2));
  }
  void SelectLines(std::initializer_list<long> lines) {
    list->ClearSelection();
    for (long l : lines) list->SetItemState(l, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    testutil::Pump(30);
  }
  void DoubleClickCell(int32_t row, int32_t column) {
    wxUIActionSimulator sim;
    sim.MouseMove(list->ItemArea()->ClientToScreen(CellCentre(row, column)));
    testutil::Pump(50);
    sim.MouseDblClick();
    ASSERT_TRUE(testutil::WaitFor("an editor in the double-clicked cell", [this] { return list->Editing(); }));
  }
  // The picture of the list, saved into the test's own folder.
  void SaveShot(const std::string& name) {
    list->Refresh();
    list->Update();
    testutil::Pump(100);
    GdkPixbuf* picture = testutil::GrabWindow(list);
    ASSERT_TRUE(picture);
    const std::string path = T.File(name + ".png");
    EXPECT_TRUE(gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(picture);
    EXPECT_GT(fs::file_size(path), 0u);
    testutil::Screenshot(list, name);
  }

  TempDir T;
  std::unique_ptr<wxGUIEventLoop> loop;
  std::unique_ptr<wxEventLoopActivator> activator;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  TFileListViewSpr* list = nullptr;
};

TEST_F(FileListWindow, FillReadSortAndFilter) {
  list->SetVisibleColumns({flvColName, flvColSize, flvColDateModified});
  list->UpdateReadOutSwitches();
  EXPECT_TRUE(list->ReadOutAttributes());
  EXPECT_FALSE(list->ReadOutAudioInfo());
  EXPECT_EQ(list->GetColumnCount(), 3);
  Fill();
  // the sub-folder's file comes too, the hidden file does not
  EXPECT_EQ(list->wxListCtrl::GetItemCount(), 5);
  for (const auto& it : list->Items) {
    ASSERT_GE(it.AttributeInfoIndex, 0) << it.FileName;
    EXPECT_TRUE(list->AttributeInfos[it.AttributeInfoIndex].Loaded) << it.FileName;
  }

  // first header click sorts ascending, each further click flips the order
  ClickHeader(2);
  EXPECT_EQ(Shown(), (TStrArray{"a.txt", "c.log", "b.txt", "d.txt", "e.txt"}));
  ClickHeader(0);
  EXPECT_EQ(Shown(), (TStrArray{"e.txt", "d.txt", "c.log", "b.txt", "a.txt"}));
  ClickHeader(1);
  EXPECT_EQ(Shown(), (TStrArray{"d.txt", "e.txt", "a.txt", "c.log", "b.txt"}));
  list->AllowSortingColumnHeaders = false;
  ClickHeader(0);
  EXPECT_EQ(Shown().front(), "d.txt");

  // a filter shows only the lines that pass; the toolkit count follows
  list->Filters = {{flvColPath, ".TXT", 1, true, 0}};
  list->SetFilterOn(true);
  testutil::Pump(30);
  EXPECT_EQ(Shown(), (TStrArray{"d.txt", "e.txt", "a.txt", "b.txt"}));
  list->SetFilterOn(false);
  testutil::Pump(30);
  EXPECT_EQ(list->wxListCtrl::GetItemCount(), 5);
  SaveShot("filelist");
}

TEST_F(FileListWindow, KeysRemoveAndSelect) {
  Fill();
  list->SortList(flvColName, soAscending);
  std::vector<std::string> vetoed;
  list->OnDeleteItem = [&](TFileListView*, long, int32_t index, int32_t, bool& can) {
    if (list->Items[index].FileName == "b.txt") {
      can = false;
      vetoed.push_back("b.txt");
    }
  };
  int deletions = 0;
  list->OnDeletionDone = [&](TFileListViewModel*) { ++deletions; };
  // Delete: the selection, each row asked first
  ClickAt(list->ItemArea(), CellCentre(0, 0));
  SelectLines({0, 1, 3});
  list->ItemArea()->SetFocus();
  testutil::Pump(50);
  Keys("key Delete");
  EXPECT_EQ(Shown(), (TStrArray{"b.txt", "c.log", "e.txt"}));
  EXPECT_EQ(vetoed, (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(list->SelectedCount(), 0);
  // Shift+Delete: all but the selection, each row asked as well
  SelectLines({1});
  Keys("key shift+Delete");
  EXPECT_EQ(Shown(), (TStrArray{"b.txt", "c.log"}));
  EXPECT_EQ(vetoed, (std::vector<std::string>{"b.txt", "b.txt"}));
  // switched off, Delete leaves the rows
  list->AllowDelKey = false;
  Keys("key ctrl+a");
  EXPECT_EQ(list->SelectedCount(), 2);
  Keys("key Delete");
  EXPECT_EQ(Shown(), (TStrArray{"b.txt", "c.log"}));
  list->AllowDelKey = true;
  Keys("key ctrl+Delete");
  EXPECT_EQ(list->wxListCtrl::GetItemCount(), 0);
  EXPECT_TRUE(list->Items.empty());
  EXPECT_TRUE(list->AttributeInfos.empty());
}

TEST_F(FileListWindow, ChecksToggleInTheFirstPixels) {
  Fill();
  list->SortList(flvColName, soAscending);
  list->SetCheckboxes(true);
  std::vector<std::string> log;
  list->OnCheckItem = [&](TFileListView*, long line, bool on, int32_t index, int32_t, const std::string& file) {
    log.push_back(std::to_string(line) + (on ? "+" : "-") + fs::path(file).filename().string());
    EXPECT_EQ(list->Items[index].FilePath, file);
  };
  const wxRect r = list->GetCellRect(1, 0);
  ClickAt(list->ItemArea(), wxPoint(8, r.y + r.height / 2));
  ClickAt(list->ItemArea(), wxPoint(8, r.y + r.height / 2), wxMOUSE_BTN_RIGHT);
  ClickAt(list->ItemArea(), wxPoint(8, list->GetCellRect(2, 0).y + 4));
  ClickAt(list->ItemArea(), wxPoint(60, r.y + r.height / 2));  // beyond the box: no toggle
  EXPECT_EQ(log, (std::vector<std::string>{"1+b.txt", "1-b.txt", "2+c.log"}));
  EXPECT_TRUE(list->Items[2].Checked);
  EXPECT_FALSE(list->Items[1].Checked);
}

TEST_F(FileListWindow, DragRearrangesRows) {
  Fill();
  list->SortList(flvColName, soAscending);
  int rearranged = 0;
  list->OnRearrangingDone = [&](TFileListViewModel*) { ++rearranged; };
  wxUIActionSimulator sim;
  const wxPoint from = list->ItemArea()->ClientToScreen(CellCentre(0, 0));
  const wxPoint to = list->ItemArea()->ClientToScreen(CellCentre(3, 0));
  sim.MouseMove(from);
  testutil::Pump(50);
  sim.MouseDown();
  testutil::Pump(50);
  for (int step = 1; step <= 8; ++step) {
    sim.MouseMove(from + (to - from) * step / 8);
    testutil::Pump(30);
  }
  sim.MouseUp();
  testutil::Pump(150);
  // dragged downwards, the row lands after the one it was dropped on
  EXPECT_EQ(Shown(), (TStrArray{"b.txt", "c.log", "d.txt", "a.txt", "e.txt"}));
  EXPECT_EQ(rearranged, 1);
  EXPECT_EQ(list->GetSelectedRows(), (TIntArray{3}));
  // while filtered, rows stay where they are
  list->Filters = {{flvColPath, ".TXT", 1, true, 0}};
  list->SetFilterOn(true);
  testutil::Pump(400);
  sim.MouseMove(from);
  testutil::Pump(50);
  sim.MouseDown();
  for (int step = 1; step <= 8; ++step) {
    sim.MouseMove(from + (to - from) * step / 8);
    testutil::Pump(30);
  }
  sim.MouseUp();
  testutil::Pump(150);
  EXPECT_EQ(rearranged, 1);
}

// A text column and an integer column that can be edited, with a fixed
// column between them.
TEST_F(FileListWindow, EditCellsWithEnterTabAndEscape) {
  list->CustomStrColumnCount = 1;
  list->CustomIntColumnCount = 1;
  const int32_t note = list->AddColumnInfo(flvColCustomStr, 0, "Note", 120, 7, taLeftJustify, flvEditText,
                                           flvFormatDefault, {}, true, true);
  const int32_t count = list->AddColumnInfo(flvColCustomInt, 0, "Count", 80, 8, taRightJustify, flvEditText,
                                            flvFormatDefault, {}, true, true);
  list->VisibleColumns = {note, list->FindColumnInfo(flvColName, 0, false), count};
  list->UpdateColumns(true, true, true);
  Fill();
  list->SortList(flvColName, soAscending);
  std::vector<std::string> log;
  list->OnCellChange = [&](TFileListView*, const TFileListViewCellInfo& c, int32_t row, int32_t, const std::string& o,
                           const std::string& n, bool&) {
    log.push_back(std::to_string(row) + ":" + std::to_string(c.ColumnIndex) + " '" + o + "'>'" + n + "'");
  };
  list->OnCellChangeDone = [&](TFileListView*) { log.push_back("done"); };

  DoubleClickCell(0, 0);
  ASSERT_TRUE(list->EditBox());
  wxWindow* first = list->EditBox();
  // Enter stores and opens the cell below
  Keys("type --delay 20 first");
  Keys("key Return");
  EXPECT_EQ(list->Items[0].CustomStrValues[0], "first");
  EXPECT_EQ(list->GetItemText(0, 0), "first");
  EXPECT_EQ(log, (std::vector<std::string>{"0:0 ''>'first'", "done"}));
  ASSERT_TRUE(list->Editing());
  EXPECT_EQ(list->CellInfo().ItemIndex, 1);
  // the first editor went away once its key handler had returned
  EXPECT_FALSE(list->ItemArea()->GetChildren().Member(first));

  // Tab skips the fixed column; "12a" is offered, not stored, and done follows
  log.clear();
  Keys("key Tab");
  EXPECT_EQ(list->CellInfo().ColumnIndex, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));  // unchanged text: no change event
  log.clear();
  Keys("key ctrl+a");
  Keys("type --delay 20 12a");
  Keys("key Tab");
  EXPECT_EQ(log, (std::vector<std::string>{"1:2 '0'>'12a'", "done"}));
  EXPECT_EQ(list->Items[1].CustomIntValues[0], 0);
  // Tab from the last column goes on to the first editable cell of the next row
  EXPECT_EQ(list->CellInfo().ItemIndex, 2);
  EXPECT_EQ(list->CellInfo().ColumnIndex, 0);

  // Escape leaves without storing
  log.clear();
  Keys("type --delay 20 lost");
  Keys("key Escape");
  EXPECT_FALSE(list->Editing());
  EXPECT_EQ(list->Items[2].CustomStrValues[0], "");
  EXPECT_TRUE(log.empty());

  // a handler can veto, or store without an editor
  list->OnCellChangeInit = [](TFileListView*, const TFileListViewCellInfo& c, int32_t, int32_t, std::string& v,
                              bool& can, bool& show) {
    if (c.ItemIndex == 3) can = false;
    if (c.ItemIndex == 4) {
      v = "direct";
      show = false;
    }
  };
  list->StartCellEdit(list->CellOf(3, 0));
  EXPECT_FALSE(list->Editing());
  list->StartCellEdit(list->CellOf(4, 0));
  EXPECT_FALSE(list->Editing());
  EXPECT_EQ(list->Items[4].CustomStrValues[0], "direct");
  EXPECT_EQ(log, (std::vector<std::string>{"4:0 ''>'direct'", "done"}));
  list->OnCellChangeInit = nullptr;
  log.clear();
  // scrolling the rows closes the editor without storing
  list->StartCellEdit(list->CellOf(3, 0));
  ASSERT_TRUE(list->Editing());
  Keys("type --delay 20 scrolled");
  Keys("click 5");
  EXPECT_FALSE(list->Editing());
  EXPECT_EQ(list->Items[3].CustomStrValues[0], "");
  // Enter in the last row commits and opens nothing
  list->StartCellEdit(list->CellOf(4, 2));
  ASSERT_TRUE(list->EditBox());
  Keys("key ctrl+a");
  Keys("type --delay 20 42");
  Keys("key Return");
  EXPECT_EQ(list->Items[4].CustomIntValues[0], 42);
  EXPECT_FALSE(list->Editing());
  testutil::Pump(50);
  EXPECT_EQ(list->ItemArea()->GetChildren().size(), 0u);
}

TEST_F(FileListWindow, OptionColumnStoresTheChoiceIndex) {
  list->CustomIntColumnCount = 1;
  const int32_t flag = list->AddColumnInfo(flvColCustomInt, 0, "Flag", 90, 0, taLeftJustify, flvEditDropDownList,
                                           flvFormatShowOption, {"No", "Yes"}, true, true);
  list->VisibleColumns = {list->FindColumnInfo(flvColName, 0, false), flag};
  list->UpdateColumns(true, true, true);
  Fill();
  list->SortList(flvColName, soAscending);
  list->Items[1].CustomIntValues[0] = 7;  // outside the choices
  EXPECT_EQ(list->GetItemText(0, 1), "No");
  list->StartCellEdit(list->CellOf(1, 1));
  ASSERT_TRUE(list->EditCombo());
  EXPECT_EQ(list->EditCombo()->GetValue(), "7");
  list->CloseCellEditor();
  list->StartCellEdit(list->CellOf(0, 1));
  ASSERT_TRUE(list->EditCombo());
  list->EditCombo()->SetSelection(1);
  list->CellEditDone();
  list->CloseCellEditor();
  EXPECT_EQ(list->Items[0].CustomIntValues[0], 1);
  EXPECT_EQ(list->GetItemText(0, 1), "Yes");
  EXPECT_EQ(list->GetEditItemIndex("Yes", flag), 1);
  EXPECT_EQ(list->GetEditItemIndex("yes", flag), -1);
}

TEST_F(FileListWindow, PopupMenuIsBuiltForEachOpening) {
  EXPECT_FALSE(list->BuildStandardPopupMenu());
  list->SetShowStandardPopUpMenu(true);
  auto labels = [](wxMenu& menu) {
    std::string out;
    for (wxMenuItem* item : menu.GetMenuItems()) {
      if (!out.empty()) out += "|";
      out += item->IsSeparator() ? std::string("-") : item->GetItemLabelText().utf8_string();
    }
    return out;
  };
  auto empty = list->BuildStandardPopupMenu();
  EXPECT_EQ(labels(*empty), "Add Files...|Search Folder...|-|Import File List...|-|Filter...");

  list->SetVisibleColumns({flvColName, flvColStatus});
  Fill();
  list->SortList(flvColName, soAscending);
  list->Items[0].Status = 4;
  SelectLines({0, 1, 2, 3, 4});
  auto all = list->BuildStandardPopupMenu();
  const std::string shown = labels(*all);
  EXPECT_EQ(shown.find("Remove selected"), std::string::npos) << shown;
  // the status submenus offer only the statuses in use
  wxMenuItem* with = all->FindItemByPosition(all->GetMenuItemCount() - 1);
  for (wxMenuItem* item : all->GetMenuItems())
    if (item->GetItemLabelText() == "Remove Files with Status") with = item;
  ASSERT_TRUE(with->GetSubMenu());
  EXPECT_EQ(labels(*with->GetSubMenu()), "New|Error");

  // choosing "with this status: Error" removes that row
  wxCommandEvent pick(wxEVT_MENU, with->GetSubMenu()->FindItemByPosition(1)->GetId());
  list->ProcessWindowEvent(pick);
  EXPECT_EQ(list->Items.size(), 4u);
  // a custom entry reports the selected row
  list->PopUpCustomItems = {{55, "Mine", 0, 0, true, false}};
  SelectLines({2});
  std::string clicked;
  list->OnPopUpClick = [&](TFileListView*, int32_t id, long line, int32_t, int32_t, const std::string& file) {
    clicked = std::to_string(id) + " " + std::to_string(line) + " " + fs::path(file).filename().string();
  };
  auto custom = list->BuildStandardPopupMenu();
  EXPECT_EQ(custom->FindItemByPosition(0)->GetItemLabelText(), "Mine");
  wxCommandEvent mine(wxEVT_MENU, custom->FindItemByPosition(0)->GetId());
  list->ProcessWindowEvent(mine);
  EXPECT_EQ(clicked, "55 2 " + list->Items[2].FileName);
  // switched off: no menu
  list->SetShowStandardPopUpMenu(false);
  EXPECT_FALSE(list->BuildStandardPopupMenu());
}

// The list's filter and columns dialogs carry access keys on their buttons
// by the desktop's rules, in every language.
TEST_F(FileListWindow, CommandDialogsHaveAccessKeysInEveryLanguage) {
  for (int32_t language = 0; language < LanguageCount; ++language) {
    SCOPED_TRACE(LanguageCode(language));
    LoadLanguageTexts(language);
    list->SetLanguage();
    auto labels = [](wxWindow* AForm) {
      std::vector<std::string> r;
      std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* c : w->GetChildren())
          if (auto* b = dynamic_cast<wxButton*>(c))
            r.push_back(b->GetLabel().utf8_string());
          else
            walk(c);
      };
      walk(AForm);
      return r;
    };
    // The captions of a dialog the list runs, read once it is up and past
    // its own show handlers, then the dialog ended.
    auto labelsOf = [&](std::function<wxDialog*()> ARunning, const char* AName, std::vector<std::string>& AOut) {
      wxTheApp->CallAfter([&, ARunning, AName] {
        ASSERT_TRUE(testutil::WaitFor(AName, [&] { return ARunning() != nullptr; }));
        wxDialog* d = ARunning();
        ASSERT_TRUE(testutil::WaitFor("the dialog on screen", [d] { return d->IsShownOnScreen(); }));
        testutil::Settle();
        testutil::Pump(300);
        AOut = labels(d);
        d->EndModal(wxID_CANCEL);
      });
    };
    std::vector<std::string> filter, columns;
    labelsOf([&]() -> wxDialog* { return list->RunningFilterDialog() ? list->RunningFilterDialog()->Form() : nullptr; },
             "the filter dialog", filter);
    list->ShowFilterDialog();
    labelsOf([&]() -> wxDialog* { return list->RunningColumnsDialog() ? list->RunningColumnsDialog()->Form() : nullptr; },
             "the columns dialog", columns);
    list->ShowColumnsDialog();
    EXPECT_EQ(filter.size(), 2u);
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(testutil::AccessKeyFaults(filter), std::vector<std::string>{}) << "filter";
    EXPECT_EQ(testutil::AccessKeyFaults(columns), std::vector<std::string>{}) << "columns";
  }
  LoadLanguageTexts(LANG_EN);
  list->SetLanguage();
}

// The list's own menu, at its fullest, has an access key on every entry in
// every language, no two alike in the menu or in a submenu, and a host's
// entry with a sign of its own keeps it.
TEST_F(FileListWindow, PopupMenuHasAccessKeysNoTwoAlikeInEveryLanguage) {
  list->SetShowStandardPopUpMenu(true);
  list->ShowPopUpMenuRemoveBinaryFiles = true;
  list->SetVisibleColumns({flvColName, flvColStatus});
  Fill();
  list->Items[0].Status = 4;
  list->Items[1].Status = 0;
  list->PopUpCustomItems = {{55, "Mine && yours", 0, 0, true, false}};
  SelectLines({0, 1});
  std::function<void(wxMenu*, const std::string&)> check = [&](wxMenu* AMenu, const std::string& AWhere) {
    std::vector<std::string> labels;
    for (wxMenuItem* item : AMenu->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      labels.push_back(item->GetItemLabel().utf8_string());
      if (item->IsSubMenu()) check(item->GetSubMenu(), AWhere + " > " + item->GetItemLabelText().utf8_string());
    }
    // One key each, typable, appended only without letters, shared only
    // where a caption's letters are all taken.
    EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{}) << AWhere;
  };
  for (int32_t language = 0; language < LanguageCount; ++language) {
    LoadLanguageTexts(language);
    list->SetLanguage();
    auto menu = list->BuildStandardPopupMenu();
    ASSERT_TRUE(menu);
    EXPECT_GE(menu->GetMenuItemCount(), 10u) << language;
    check(menu.get(), std::to_string(language));
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Mine & yours") << language;
  }
}

TEST_F(FileListWindow, LanguageSwitchRecaptionsOnce) {
  list->AddColumnInfo(flvColCustomStr, 3, "Host caption", 80, 0, taLeftJustify, flvEditNone, flvFormatDefault, {},
                      false, false);
  list->SetVisibleColumns({flvColName, flvColFileCountDirect, flvColCustomStr});
  list->VisibleColumns[2] = list->FindColumnInfo(flvColCustomStr, 3, false);
  list->UpdateColumns(true, true, true);
  auto captions = [this] {
    TStrArray out;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
      wxListItem col;
      col.SetMask(wxLIST_MASK_TEXT);
      list->GetColumn(c, col);
      out.push_back(col.GetText().utf8_string());
    }
    return out;
  };
  EXPECT_EQ(captions(), (TStrArray{"Name", "File Count Direct", "Host caption"}));
  EXPECT_EQ(list->ColumnGroupCaption(flvColCombinedHeight), "Unknown");
  list->SetLanguage();
  EXPECT_EQ(captions(), (TStrArray{"Name", "Files Direct", "Host caption"}));
  // while locked, caption changes do not reach the toolkit
  list->ColumnsLock = true;
  LoadLanguageTexts(langDE);
  list->SetColumnCaption(flvColName, "locked");
  list->UpdateColumns(true, true, true);
  EXPECT_EQ(captions()[0], "Name");
  list->ColumnsLock = false;
  list->SetLanguage();
  EXPECT_EQ(captions()[0], SprText(238));
  EXPECT_EQ(captions()[1], SprText(10) + " " + SprText(377));
  EXPECT_NE(captions()[1], "Files Direct");
  EXPECT_EQ(captions()[2], "Host caption");
  EXPECT_EQ(list->StatusTexts[4], SprText(7));
  EXPECT_EQ(list->Texts[flvStrFilter], SprText(92));
  SaveShot("filelist-de");
}

// Where a window's dark pixels (text) lie between the rows AY0 and AY1, as
// drawn on the screen: the first and one past the last column, or {-1, -1}.
std::pair<int, int> Ink(wxWindow* AWindow, int AY0, int AY1, int AX0 = 0, int AX1 = 1 << 20) {
  std::pair<int, int> ink{-1, -1};
  GdkPixbuf* picture = testutil::GrabWindow(AWindow);
  if (!picture) return ink;
  const int width = gdk_pixbuf_get_width(picture), height = gdk_pixbuf_get_height(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture), stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* pixels = gdk_pixbuf_get_pixels(picture);
  for (int y = std::max(0, AY0); y < std::min(height, AY1); ++y)
    for (int x = std::max(0, AX0); x < std::min(width, AX1); ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      if (p[0] + p[1] + p[2] >= 300) continue;
      ink.first = ink.first < 0 ? x : std::min(ink.first, x);
      ink.second = std::max(ink.second, x + 1);
    }
  g_object_unref(picture);
  return ink;
}

TEST_F(FileListWindow, RightToLeftMirrorsHeaderColumnsAndCellsInEveryOrder) {
  // Name (left-aligned) 150, Size (right-aligned) 100, Modified 135: the
  // columns fill 385 of the 740 pixels, the rest of the width stays empty.
  list->SetVisibleColumns({flvColName, flvColSize, flvColDateModified});
  Fill();
  wxWindow* area = list->ItemArea();
  wxWindow* header = nullptr;
  // A progress window of the adding may still wait for its deletion at idle.
  for (wxWindow* w : list->GetChildren())
    if (w != area && !w->IsTopLevel()) header = w;
  ASSERT_NE(header, nullptr);
  const int w0 = list->GetColumnWidth(0), w1 = list->GetColumnWidth(1);
  const int total = w0 + w1 + list->GetColumnWidth(2);
  ASSERT_LT(total + 100, area->GetClientSize().x);
  testutil::GtkComplaints complaints;

  // Positions as drawn: header captions and the first row's texts; a real
  // click on the header where the first column shows sorts by the names.
  auto check = [&](bool ARightToLeft, const std::string& ACase) {
    SCOPED_TRACE(ACase);
    list->SortList(flvColSize, soAscending);  // d.txt, e.txt, a.txt, ...
    list->ClearSelection();  // a highlighted row has no dark text
    list->Refresh();
    list->Update();
    testutil::Pump(150);
    const int width = area->GetSize().x, headerHeight = header->GetSize().y;
    const int rowTop = list->GetCellRect(0, 0).y, rowBottom = rowTop + list->GetCellRect(0, 0).height;
    // the place of display column c (from its left edge x) on the screen
    auto left = [&](int x, int w) { return ARightToLeft ? width - x - w : x; };
    const auto name = Ink(area, rowTop, rowBottom, left(0, w0), left(0, w0) + w0);
    const auto size = Ink(area, rowTop, rowBottom, left(w0, w1), left(w0, w1) + w1);
    const auto nameCaption = Ink(header, 2, headerHeight - 2, left(0, w0), left(0, w0) + w0);
    const auto sizeCaption = Ink(header, 2, headerHeight - 2, left(w0, w1), left(w0, w1) + w1);
    // nothing is drawn where the columns are not
    const int emptyFrom = ARightToLeft ? 0 : total, emptyTo = ARightToLeft ? width - total : width;
    EXPECT_EQ(Ink(area, rowTop, rowBottom, emptyFrom + 2, emptyTo - 2).first, -1);
    EXPECT_EQ(Ink(header, 2, headerHeight - 2, emptyFrom + 2, emptyTo - 2).first, -1);
    ASSERT_GE(name.first, 0);
    ASSERT_GE(size.first, 0);
    ASSERT_GE(nameCaption.first, 0);
    ASSERT_GE(sizeCaption.first, 0);
    // captions and cells in mirrored order: names at the outer edge
    EXPECT_EQ(nameCaption.first < sizeCaption.first, !ARightToLeft);
    EXPECT_EQ(name.first < size.first, !ARightToLeft);
    // left-aligned names and right-aligned sizes swap sides in their cells
    // (the name's icon lies at its outer edge, in front of the text)
    if (ARightToLeft) {
      EXPECT_GT(name.second, width - 40);
      EXPECT_LT(size.first, left(w0, w1) + 20);
    } else {
      EXPECT_LT(name.first, 40);
      EXPECT_GT(size.second, w0 + w1 - 20);
    }
    const wxPoint origin = testutil::ScreenOrigin(header);
    const int outer = ARightToLeft ? width - 30 : 30;
    wxUIActionSimulator sim;
    sim.MouseMove(origin.x + outer, origin.y + headerHeight / 2);
    testutil::Pump(50);
    sim.MouseClick();
    testutil::Pump(150);
    // one direction flag serves all headers: either order of the names
    const TStrArray byName{"a.txt", "b.txt", "c.log", "d.txt", "e.txt"};
    const TStrArray shown = Shown();
    EXPECT_TRUE(shown == byName || shown == TStrArray(byName.rbegin(), byName.rend())) << shown.front();
    // a real click on the first row where its name shows selects it
    const wxPoint rows = testutil::ScreenOrigin(area);
    sim.MouseMove(rows.x + outer, rows.y + (rowTop + rowBottom) / 2);
    testutil::Pump(50);
    sim.MouseClick();
    testutil::Pump(150);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    // the pointer leaves before the next case, so no click makes a double click
    sim.MouseMove(rows.x + width / 2, rows.y + area->GetSize().y - 5);
    testutil::Pump(500);
    if (ARightToLeft) SaveShot("filelist-rtl");
  };
  const struct {
    const char* name;
    std::function<void()> steps;
  } cases[] = {
      {"reading direction alone", [&] { list->SetBiDiMode(bdRightToLeft); }},
      {"mirrored panel, then reading direction",
       [&] {
         SetPanelRightToLeft(panel, true);
         list->SetBiDiMode(bdRightToLeft);
       }},
      {"reading direction, then mirrored panel",
       [&] {
         list->SetBiDiMode(bdRightToLeft);
         SetPanelRightToLeft(panel, true);
       }},
      {"columns made anew after the reading direction",
       [&] {
         list->SetBiDiMode(bdRightToLeft);
         list->SetVisibleColumns({flvColName, flvColSize, flvColDateModified});
       }},
      {"columns made anew in a mirrored panel",
       [&] {
         SetPanelRightToLeft(panel, true);
         list->SetBiDiMode(bdRightToLeft);
         list->UpdateColumns(true, true, true);
       }},
  };
  check(false, "left to right at first");
  for (const auto& c : cases) {
    c.steps();
    check(true, c.name);
    list->SetBiDiMode(bdLeftToRight);
    SetPanelRightToLeft(panel, false);
    check(false, std::string("back from ") + c.name);
  }
  for (const std::string& m : complaints.Messages()) ADD_FAILURE() << m;
}

TEST_F(FileListWindow, ReadingDoneNeverForALanguagePassOrARedraw) {
  list->SetVisibleColumns({flvColName, flvColTextLineCount, flvColCheckSumMD5});
  list->UpdateReadOutSwitches();
  Fill();
  int done = 0;
  list->OnReadingOutDone = [&done](TFileListView*) { ++done; };
  auto settle = [this] {
    testutil::Pump(50);
    ASSERT_TRUE(testutil::WaitFor("the readers to finish", [&] { return !list->Readers().AnyRunning(); }));
    testutil::Pump(50);
  };
  struct Step {
    const char* what;
    std::function<void()> run;
    int done;
  };
  const Step steps[] = {
      {"language pass", [&] { list->SetLanguage(); }, 0},
      {"another language", [&] {
         LoadLanguageTexts(langDE);
         list->SetLanguage();
       }, 0},
      {"columns rebuilt", [&] { list->UpdateColumns(true, true, true); }, 0},
      {"the same columns again", [&] {
         list->SetVisibleColumns({flvColName, flvColTextLineCount, flvColCheckSumMD5});
         list->UpdateReadOutSwitches();
       }, 0},
      {"a redraw", [&] {
         list->Refresh();
         list->Update();
       }, 0},
      {"one more file", [&] {
         std::ofstream(T.File("f.txt")) << "ff";
         list->AddFile(T.File("f.txt"), true);
       }, 1},
  };
  for (const Step& s : steps) {
    const int before = done;
    s.run();
    settle();
    EXPECT_EQ(done - before, s.done) << s.what;
  }
  list->OnReadingOutDone = nullptr;
}

TEST_F(FileListWindow, ReadOutSwitchesFollowTheVisibleColumns) {
  list->SetVisibleColumns({flvColName, flvColAudioTitle, flvColCombinedWidth});
  list->UpdateReadOutSwitches();
  EXPECT_TRUE(list->ReadOutAudioInfo());
  EXPECT_TRUE(list->ReadOutImageInfo());
  EXPECT_TRUE(list->ReadOutVideoInfo());
  EXPECT_FALSE(list->ReadOutTextInfo());
  list->SetVisibleColumns({flvColName});
  list->UpdateReadOutSwitches();
  EXPECT_FALSE(list->ReadOutAudioInfo());
  EXPECT_FALSE(list->ReadOutVideoInfo());
  // a switch that was on when the list was loaded stays on
  list->SetReadOutVideoInfo(true);
  list->Loaded();
  list->UpdateReadOutSwitches();
  EXPECT_TRUE(list->ReadOutVideoInfo());
  EXPECT_FALSE(list->ReadOutAudioInfo());

  // folder rows added without their counts get them when the switch turns on
  list->AddFolders = true;
  list->SetReadOutFolderInfo(false);
  list->AddFile(T.File("folder/sub"));
  list->FinishAdding();
  const auto folder = std::find_if(list->Items.begin(), list->Items.end(), [](auto& it) { return it.IsFolder; });
  ASSERT_NE(folder, list->Items.end());
  EXPECT_EQ(folder->FolderInfoIndex, -2);
  // Counted by a reader thread: the window goes on while it counts.
  list->SetReadOutFolderInfo(true);
  ASSERT_TRUE(testutil::WaitFor("the folder counted", [&] { return !list->Readers().AnyRunning(); }));
  ASSERT_GE(folder->FolderInfoIndex, 0);
  EXPECT_EQ(list->FolderInfos[folder->FolderInfoIndex].FileCountAll, 1);
  EXPECT_EQ(folder->Size, 7);
}

TEST_F(FileListWindow, LimitDoubleClickAndAutoSize) {
  Fill();
  list->SortList(flvColName, soAscending);
  // a double click on a cell that cannot be edited reports the row
  std::string clicked;
  list->OnDblClickItem = [&](TFileListView*, long line, int32_t index, int32_t, const std::string& file) {
    clicked = std::to_string(line) + " " + std::to_string(index) + " " + fs::path(file).filename().string();
  };
  wxUIActionSimulator sim;
  sim.MouseMove(list->ItemArea()->ClientToScreen(CellCentre(1, 0)));
  testutil::Pump(50);
  sim.MouseDblClick();
  EXPECT_TRUE(testutil::WaitFor("the double click reported", [&] { return !clicked.empty(); }));
  EXPECT_EQ(clicked, "1 1 b.txt");
  EXPECT_FALSE(list->Editing());

  list->SetFileLimit(2);
  EXPECT_EQ(Shown(), (TStrArray{"a.txt", "b.txt"}));
  list->SetFileLimit(0);
  EXPECT_EQ(Shown(), (TStrArray{"a.txt", "b.txt"}));

  // automatic widths fill the control in the columns' proportions
  list->SetColumnAutoSize(true);
  const int client = list->GetClientSize().x;
  int sum = 0;
  for (int c = 0; c < list->GetColumnCount(); ++c) sum += list->GetColumnWidth(c);
  EXPECT_LE(sum, client - 25);
  EXPECT_GE(sum, client - 25 - list->GetColumnCount());
  EXPECT_GT(list->GetColumnWidth(3), list->GetColumnWidth(2));  // path 300 against size 100
  list->SetColumnAutoSize(false);
  EXPECT_EQ(list->GetColumnWidth(0), 150);
}

TEST_F(FileListWindow, AMillionRowsCostNoWidgetItems) {
  list->Items.resize(1000000);
  for (int32_t i = 0; i < 1000000; ++i) {
    list->Items[i].FileName = "f" + std::to_string(i);
    list->Items[i].Size = i;
  }
  list->RefreshList();
  EXPECT_EQ(list->wxListCtrl::GetItemCount(), 1000000);
  list->EnsureVisible(999999);
  testutil::Pump(50);
  EXPECT_EQ(list->GetItemText(999999, 0), "f999999");
  list->ColumnClick(0);  // ascending by name: text order
  EXPECT_EQ(list->GetItemText(1, 0), "f1");
  EXPECT_EQ(list->GetItemText(2, 0), "f10");
  list->Clear();
  EXPECT_EQ(list->wxListCtrl::GetItemCount(), 0);
}

}  // namespace

TEST_F(FileListWindow, UndecodableNamesShowReadably) {
  list->SetVisibleColumns({flvColName, flvColPath});
  list->UpdateColumns(true, true, true);
  const std::string odd = T.File("odd/bad\xFF\xFE.txt");
  std::filesystem::create_directories(T.File("odd"));
  std::ofstream(odd) << "x";
  ASSERT_EQ(list->AddFile(odd, true), flvAddOK);
  ASSERT_EQ(list->wxListCtrl::GetItemCount(), 1);
  EXPECT_EQ(Shown(0), TStrArray{"bad\xEF\xBF\xBD\xEF\xBF\xBD.txt"});
  EXPECT_EQ(Shown(1), TStrArray{DisplayableText(odd)});
  EXPECT_EQ(list->Items[0].FilePath, odd);
}
