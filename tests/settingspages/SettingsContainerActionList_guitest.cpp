#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/wx.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "controls/AdvancedEdit.h"
#include "controls/AdvancedMemo.h"
#include "controls/IDComboBox.h"
#include "controls/VirtualListView.h"
#include "core/QelBasic.h"
#include "framework/ScreenScale.h"
#include "lang/SprResGlobal.h"
#include "settingspages/MessageAnswers.h"
#include "settingspages/SettingsContainerSpr.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A page with one action-list control over a program folder in a temporary
// folder holding the lists "a", "b" and "sub/c".
struct ActionListControl : ::testing::Test {
  TempDir dir{"tintlet-alc"};
  TStrArray savedCmdLine;
  wxFrame* frame = nullptr;
  TSettingsContainerSpr* C = nullptr;
  int32_t j = -1;
  int changes = 0;

  std::string Folder() const { return dir.File("actionlists") + "/"; }
  void SetUp() override {
    LoadLanguageTexts(0);
    savedCmdLine = GetCmdLineItems();
    SetCmdLineItems({dir.File("tintlet")});
    fs::create_directories(Folder() + "sub");
    std::ofstream(Folder() + "b.al") << "T b1 b2\n";
    std::ofstream(Folder() + "a.al") << "T a1 a2\nT x y -c\n";
    std::ofstream(Folder() + "sub/c.al") << "T c1 c2\n";
    std::ofstream(Folder() + "notes.txt") << "T n n\n";
    Open();
  }
  // The page in a window of its own, as a start of the program shows it.
  void Open() {
    frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), wxSize(700, 500));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    C = new TSettingsContainerSpr(frame);
    frame->GetSizer()->Add(C, 1, wxEXPAND);
    TActionListActionType t;
    t.Name = "T";
    t.Param1Kind = t.Param2Kind = 1;
    t.OptionTypes = 0x3;
    t.CanSwapParams = true;
    RegisterActionType(C->ActionList, t);
    const int32_t tab = C->AddTab("Actions", -1, "actions", scTabTypeDefault, true, true);
    j = C->AddActionList(tab, "list", "actionlists", "al", 0);
    C->OnCustomTabValueChange = [this](void*, int32_t, const std::string&, int32_t, double) { ++changes; };
    C->BuildControls();
    C->SetLanguage(0);
    frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the container's frame on screen", [this] { return frame->IsShownOnScreen(); }));
    testutil::Pump(100);
  }
  void Close() {
    for (wxWindow* w : wxTopLevelWindows)
      if (w != frame) w->Destroy();
    if (frame) frame->Destroy();
    frame = nullptr;
    C = nullptr;
    testutil::Pump();
  }
  void TearDown() override {
    Close();
    SetCmdLineItems(savedCmdLine);
  }
  TSettingsContainerActionListWrapper& W() { return *C->ActionListWrapperOf(j); }
  TVirtualListView* View() { return C->ActionListView(j); }
  void Choose(const std::string& AName) {
    TIDComboBox* cb = C->ActionListChooser(j);
    cb->SetSelectedStrId(AName);
    cb->OnSelectionChange(cb, cb->SelectedStrId(), cb->SelectedIntId());
  }
  TStrArray Column(int32_t c) {
    TStrArray out;
    for (const auto& item : View()->VirtualItems) out.push_back(item.StrValues.at(static_cast<size_t>(c)));
    return out;
  }
  TStrArray MenuLabels(wxMenu* m) {
    TStrArray out;
    for (size_t i = 0; i < m->GetMenuItemCount(); ++i) {
      wxMenuItem* it = m->FindItemByPosition(i);
      out.push_back(it->IsSeparator() ? "-" : it->GetItemLabelText().utf8_string());
    }
    return out;
  }
  void Shot(const std::string& AName) {
    testutil::Pump(100);
    if (GdkPixbuf* p = testutil::GrabWindow(frame)) {
      gdk_pixbuf_save(p, dir.File(AName + ".png").c_str(), "png", nullptr, nullptr);
      g_object_unref(p);
    }
  }
};

TEST_F(ActionListControl, ChooserListsTheFilesAndSwitchingCommitsEdits) {
  TIDComboBox* cb = C->ActionListChooser(j);
  TStrArray captions;
  for (int32_t i = 0; i < cb->Count(); ++i) captions.push_back(cb->GetItemCaption(i));
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (TStrArray{"Default List", "a", "b", "sub/c"}));
  EXPECT_EQ(W().CurrentKind, 2);  // the default list is shown first

  Choose("a.al");
  EXPECT_EQ(C->Decl(j).Value, "a.al");
  EXPECT_EQ(cb->Text(), "a");  // the chooser shows the list's caption
  EXPECT_EQ(Column(2), (TStrArray{"a1", "x"}));
  EXPECT_FALSE(W().Modified);
  changes = 0;
  C->ActionListMenuCommand(j, 15);  // add option r to every row
  EXPECT_TRUE(W().Modified);
  EXPECT_GT(changes, 0);
  Shot("action-list-control");

  Choose("sub/c.al");
  EXPECT_EQ(ReadAll(Folder() + "a.al"), "T a1 a2 -r\nT x y -cr\n");
  EXPECT_EQ(Column(2), (TStrArray{"c1"}));

  // Switching from a modified default list stores it as the default text.
  Choose("default");
  C->ActionListMenuCommand(j, 11);  // paste nothing: no change
  EXPECT_FALSE(W().Modified);
  View()->AddItemWithTypeID(1, 0, {"T", "All", "d1", "d2", ""}, {}, false);
  EXPECT_TRUE(W().Modified);
  Choose("b.al");
  EXPECT_EQ(W().DefaultListText, "T d1 d2\n");
}

TEST_F(ActionListControl, FailedCommitKeepsTheEditedListAndReportsIt) {
  Choose("a.al");
  C->ActionListMenuCommand(j, 14);  // add option c where it is missing
  ASSERT_TRUE(W().Modified);
  // The list's file becomes a folder: it can no longer be written.
  fs::remove(Folder() + "a.al");
  fs::create_directory(Folder() + "a.al");
  {
    MessageAnswers answers({wxID_OK});
    Choose("b.al");
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_TRUE(answers.Texts[0].starts_with("This file could not be created:")) << answers.Texts[0];
  }
  EXPECT_TRUE(W().Modified);
  EXPECT_EQ(W().PendingText, "T a1 a2 -c\nT x y -c\n");
  EXPECT_EQ(W().CurrentName, "a.al");
  EXPECT_EQ(C->ActionListChooser(j)->SelectedStrId(), "a.al");
  EXPECT_EQ(C->Decl(j).Value, "a.al");
  EXPECT_EQ(Column(4), (TStrArray{"-c", "-c"}));

  // Saving the settings reports it again and still keeps the edits.
  {
    MessageAnswers answers({wxID_OK});
    TConfigSaver doc;
    C->SaveToSettings(doc, false);
    EXPECT_EQ(answers.Texts.size(), 1u);
  }
  EXPECT_TRUE(W().Modified);

  // Once the file can be written again the edits go there.
  fs::remove(Folder() + "a.al");
  Choose("b.al");
  EXPECT_EQ(ReadAll(Folder() + "a.al"), "T a1 a2 -c\nT x y -c\n");
  EXPECT_FALSE(W().Modified);
}

TEST_F(ActionListControl, ViewsPopupPasteAndDelete) {
  Choose("a.al");
  // Show as Text and back keeps the rows.
  C->ActionListMenuCommand(j, 9);
  EXPECT_EQ(C->ActionListMemo(j)->GetValue().utf8_string(), "T a1 a2\nT x y -c\n");
  EXPECT_EQ(C->GetActionListEditorControl(j), C->ActionListMemo(j));
  C->ActionListMenuCommand(j, 8);
  EXPECT_EQ(Column(2), (TStrArray{"a1", "x"}));
  EXPECT_FALSE(W().Modified);

  // Nothing selected, no clipboard text: what the popup offers.
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  auto menu = C->BuildActionListPopup(j);
  ASSERT_TRUE(menu);
  EXPECT_EQ(MenuLabels(menu.get()),
            (TStrArray{"New Action...", "-", "Swap Parameters", "Add Option -c (case)", "Add Option -r (regex)",
                       "Remove Option -c (case)", "-", "Remove All", "-", "Show as Text"}));

  // A hostile clipboard text is read through the capped reader.
  std::string hostile;
  for (int i = 0; i < 500; ++i) hostile += "T 1-2147483647 \"2\n";
  hostile += std::string(200000, ' ') + "\n";
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(hostile)));
  wxTheClipboard->Close();
  C->ActionListMenuCommand(j, 11);
  EXPECT_EQ(View()->GetItemCount(), 2 + 500 + 0);
  EXPECT_TRUE(W().Modified);
  C->ActionListMenuCommand(j, 13);  // discard
  EXPECT_FALSE(W().Modified);
  EXPECT_EQ(View()->GetItemCount(), 2);

  // Deleting a list file asks first.
  {
    MessageAnswers answers({wxID_CANCEL});
    C->ActionListButton(j, 4);
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_EQ(answers.Texts[0], "Do you really want to delete the Action List \"a\"?");
  }
  EXPECT_TRUE(fs::exists(Folder() + "a.al"));
  {
    MessageAnswers answers({wxID_YES, wxID_OK});
    C->ActionListButton(j, 4);
    EXPECT_EQ(answers.Texts.back(), "Deleted successfully.");
  }
  EXPECT_FALSE(fs::exists(Folder() + "a.al"));
  EXPECT_EQ(C->ActionListChooser(j)->Count(), 3);
  EXPECT_EQ(W().CurrentKind, 2);

  // A list whose file went away: its item goes and the loss is told.
  Choose("b.al");
  fs::remove(Folder() + "b.al");
  {
    MessageAnswers answers({wxID_YES, wxID_OK});
    C->ActionListButton(j, 4);
    ASSERT_EQ(answers.Texts.size(), 2u);
    EXPECT_NE(answers.Texts[1].find("The File was not found."), std::string::npos) << answers.Texts[1];
  }
  EXPECT_EQ(C->ActionListChooser(j)->Count(), 2);
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
}

TEST_F(ActionListControl, NewActionDialogAndEditorWorkOnTheControl) {
  Choose("b.al");
  const int32_t d = C->OpenNewActionDialog(j);
  ASSERT_EQ(d, 0);
  auto* dialog = C->NewActionDialogs().at(0).get();
  ASSERT_NE(dialog, nullptr);
  dialog->ConfigContainer()->Param(0).Edit->SetValue("n1");
  dialog->ConfigContainer()->Param(1).Edit->SetValue("n2");
  dialog->Command(20);
  EXPECT_EQ(Column(2), (TStrArray{"b1", "n1"}));
  EXPECT_TRUE(W().Modified);
  dialog->Command(13);
  testutil::Pump();
  EXPECT_TRUE(C->NewActionDialogs().empty());

  // Edit commits the shown edits first, then opens the file in the editor.
  C->ActionListButton(j, 3);
  EXPECT_EQ(ReadAll(Folder() + "b.al"), "T b1 b2\nT n1 n2\n");
  ASSERT_EQ(C->ActionListEditors().size(), 1u);
  auto* editor = C->ActionListEditors()[0].get();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->ListView()->GetItemCount(), 2);
  // A second Edit of the same list brings the same editor forward.
  C->ActionListButton(j, 3);
  EXPECT_EQ(C->ActionListEditors().size(), 1u);

  // Renamed in the editor: the control shows the list under its new name.
  editor->NameEdit()->SetValue("renamed");
  {
    MessageAnswers answers({wxID_YES});
    ASSERT_TRUE(editor->SaveActionList());
  }
  EXPECT_EQ(C->Decl(j).Value, "renamed.al");
  EXPECT_EQ(C->ActionListChooser(j)->SelectedStrId(), "renamed.al");
  EXPECT_EQ(Column(2), (TStrArray{"b1", "n1"}));
  EXPECT_FALSE(fs::exists(Folder() + "b.al"));
  editor->Close();
  testutil::Pump();
  EXPECT_TRUE(C->ActionListEditors().empty());
}

}  // namespace

namespace {

// Starts one after the other, each loading what the one before saved: the
// views come back at the height a user set and the designed height is
// scaled once, at every start and at every resolution.
TEST_F(ActionListControl, ViewsHeightComesBackAsSetAtEveryStart) {
  const int32_t designed = ScaleFrom96(140);
  for (const int32_t set : {0, ScaleFrom96(200), designed + 1}) {
    auto settings = std::make_unique<TConfigSaver>();
    if (set) settings->WriteInteger("actions", "height", set);
    for (int start = 1; start <= 4; ++start) {
      Close();
      ASSERT_NO_FATAL_FAILURE(Open());
      C->LoadFromSettings(*settings, true, true);
      wxWindow* views = View()->GetParent();
      ASSERT_TRUE(testutil::WaitFor("the page laid out", [&] { return views->GetSize().y >= views->GetMinSize().y; }));
      EXPECT_EQ(views->GetSize().y, set ? set : designed) << "set " << set << ", start " << start;
      settings = std::make_unique<TConfigSaver>();
      C->SaveToSettings(*settings, false);
      int32_t saved = 0;
      EXPECT_EQ(settings->TryReadInteger("actions", "height", saved), set != 0) << "start " << start;
      EXPECT_EQ(saved, set) << "start " << start;
    }
  }
}

TEST_F(ActionListControl, OnlyCellsTheActionUsesAreEditable) {
  TActionListActionType s;
  s.Name = "S";
  s.ScopeKind = 1;
  const int32_t si = RegisterActionType(C->ActionList, s);
  View()->ClearItems();
  View()->AddItemWithTypeID(1, 0, {"T", "All", "a", "b", ""}, {}, false);
  View()->AddItemWithTypeID(2, si, {"S", "1-3", "", "", ""}, {}, false);
  View()->AddItemWithTypeID(3, -1, {"?", "", "", "", ""}, {}, false);
  struct Case {
    int32_t row;
    bool columns[5];
  };
  const Case cases[] = {{0, {false, false, true, true, true}},
                        {1, {false, true, false, false, false}},
                        {2, {false, false, false, false, false}}};
  for (const Case& k : cases)
    for (int32_t c = 0; c < 5; ++c) {
      TVirtualListViewCellInfo cell = View()->CellAt(k.row, c);
      std::string value;
      bool can = false, showInput = true;
      View()->OnCellChangeInit(View(), cell, k.row, View()->VirtualItems[k.row].ID, value, can, showInput);
      EXPECT_EQ(can, k.columns[c]) << "row " << k.row << " column " << c;
    }
}

}  // namespace
