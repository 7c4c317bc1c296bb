/*
 * Drives the action list editor, the new-action dialog and their type and configuration controls
 * as real windows on a display, then checks the rows, files and captions that result. The tests
 * share the fixture ActionListWindows, which registers two action types, T and S, and keeps saved
 * lists inside a temporary directory. FakeOwner plays the page behind the windows: it hands them a
 * chooser and an editor control and records which lists they report as saved. Input arrives as
 * simulated mouse and key events or as direct control and Command calls, and the event loop must
 * be pumped before a deferred result can be read. MessageAnswers supplies the answers to message
 * boxes and keeps their texts.
 */
#include "settingspages/SettingsContainerActionListDialogsSpr.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "controls/AdvancedEdit.h"
#include "controls/AdvancedMemo.h"
#include "controls/CheckBoxML.h"
#include "controls/IDComboBox.h"
#include "controls/RadioButtonML.h"
#include "controls/VirtualListView.h"
#include "core/QelBasic.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "settingspages/ActionListViewBridge.h"
#include "settingspages/MessageAnswers.h"
#include "support/AccessKeyRules.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line breaks as stored, so comparisons are byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Repaints and pumps first so that the picture shows the current state. A failed grab or save is
// ignored: pictures are only a by-product and never decide a test. The grabbed pixbuf belongs to
// the caller, hence the unref.
void Shot(wxWindow* AWindow, const TempDir& ADir, const std::string& AName) {
  AWindow->Refresh();
  AWindow->Update();
  testutil::Pump(100);
  if (GdkPixbuf* p = testutil::GrabWindow(AWindow)) {
    gdk_pixbuf_save(p, ADir.File(AName + ".png").c_str(), "png", nullptr, nullptr);
    g_object_unref(p);
  }
}

// The page side the windows talk to: a chooser and a list view or memo.
class FakeOwner : public TActionListDialogOwner {
 public:
  // AParent must already have a sizer, because the controls are added to it here. wx destroys them
  // together with AParent, so the raw pointers are valid only as long as that window lives.
  explicit FakeOwner(wxWindow* AParent) {
    Chooser = new TIDComboBox(AParent);
    View = new TVirtualListView(AParent);
    // Five columns match the cells of a row, which the tests address by index: 0 type name, 1
    // scope, 2 first parameter, 3 second parameter, 4 options.
    for (int32_t c = 0; c < 5; ++c)
      View->AddColumn(vlvColCustomStr, c, "c", 80, c, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    Memo = new TAdvancedMemo(AParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    for (wxWindow* w : {static_cast<wxWindow*>(Chooser), static_cast<wxWindow*>(View), static_cast<wxWindow*>(Memo)})
      AParent->GetSizer()->Add(w, 1, wxEXPAND);
  }
  TIDComboBox* ActionListChooser(int32_t) override { return Chooser; }
  // Returning a different control after ShowMemo changes lets one open dialog be tested against
  // both the list view and the memo. The cast gives both branches a common type.
  wxWindow* GetActionListEditorControl(int32_t) override { return ShowMemo ? static_cast<wxWindow*>(Memo) : View; }
  // Records a saved list as kind and name in one string, such as "3:yours.al" for a list file or
  // "2:default" for the default list.
  void ShowSavedActionList(int32_t, int32_t AKind, const std::string& AName) override {
    Shown.push_back(std::to_string(AKind) + ":" + AName);
  }
  // Collects captions, not ids: the file mine.al has the id "mine.al" but the caption "mine".
  TStrArray Items() const {
    TStrArray out;
    for (int32_t i = 0; i < Chooser->Count(); ++i) out.push_back(Chooser->GetItemCaption(i));
    return out;
  }
  TIDComboBox* Chooser;
  TVirtualListView* View;
  TAdvancedMemo* Memo;
  bool ShowMemo = false;
  TStrArray Shown;
};

// The windows under test receive plain pointers to list and owner. TearDown destroys those windows
// before the fixture's members go, and that order has to stay.
struct ActionListWindows : ::testing::Test {
  TempDir dir{"tintlet-al"};
  TActionListObject list;
  wxFrame* frame = nullptr;
  std::unique_ptr<FakeOwner> owner;
  TStrArray savedCmdLine;
  // Indices returned by RegisterActionType, used wherever a window expects an action type; -1
  // until SetUp has run.
  int32_t t = -1, s = -1;

  void SetUp() override {
    LoadLanguageTexts(0);
    savedCmdLine = GetCmdLineItems();
    // The program path decides where the actionlists folder is found, so it is pointed into the
    // temporary directory; Folder() depends on this. The setting is global, which is why the
    // former items are kept and put back in TearDown.
    SetCmdLineItems({dir.File("tintlet")});
    TActionListActionType a;
    a.Name = "T";
    // T takes two single-line parameters and has no scope set. Its options appear in the tests as
    // c and r, and CanSwapParams is what lets the popup offer Swap Parameters.
    a.Param1Kind = a.Param2Kind = 1;
    a.OptionTypes = 0x3;
    a.CanSwapParams = true;
    t = RegisterActionType(list, a);
    TActionListActionType b;
    b.Name = "S";
    // S is the contrast to T: it has a scope with All and Selected, one multi-line parameter
    // edited in a memo, and no options beyond the scope ones.
    b.ScopeKind = 1;
    b.Param1Kind = 2;
    b.OptionTypes = ActionOptionBit(alOptTypeScopeAll1) | ActionOptionBit(alOptTypeScopeSelected1);
    s = RegisterActionType(list, b);
    frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(400, 300));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    owner = std::make_unique<FakeOwner>(frame);
    frame->Show();
    testutil::Pump();
  }
  // Tests may leave dialogs open, so every other top-level window goes before the frame that is
  // their parent. Destroy only queues a top-level window for deletion, so the list being walked
  // does not change inside the loop; the Pump afterwards lets the deletions happen.
  void TearDown() override {
    for (wxWindow* w : wxTopLevelWindows)
      if (w != frame) w->Destroy();
    frame->Destroy();
    testutil::Pump();
    SetCmdLineItems(savedCmdLine);
  }
  // AType selects what ASource means: 1 is a new list with no source, 2 the default list given as
  // text, 3 a list file given by path. The window is raised because simulated clicks go to
  // whatever is on top at that point. EXPECT is used since ASSERT cannot return from a function
  // with a result. wx owns the returned window.
  TSettingsContainerActionListEditorSpr* Open(int32_t AType, const std::string& ASource) {
    auto* e = new TSettingsContainerActionListEditorSpr(frame);
    e->SetOwner(owner.get());
    e->LoadActionList(0, 0, &list, "actionlists", "al", AType, ASource, 0, 0, 0);
    EXPECT_TRUE(testutil::WaitFor("the action list editor on screen", [e] { return e->IsShownOnScreen(); }));
    e->Raise();
    testutil::Pump(300);
    return e;
  }
  std::string Folder() const { return dir.File("actionlists") + "/"; }
  // Reads one cell from each row, top to bottom. A row with too few cells makes at() throw, which
  // fails the test instead of reading past the end.
  static TStrArray Column(TVirtualListView* v, int32_t c) {
    TStrArray out;
    for (const auto& item : v->VirtualItems) out.push_back(item.StrValues.at(static_cast<size_t>(c)));
    return out;
  }
  // Sets the selection first and then calls the combo's change handler directly with the same
  // type, so that the configuration controls follow without opening the drop-down.
  static void PickType(TSettingsContainerActionListDialogActionTypeContainer* types, int32_t type) {
    types->Combo()->SetSelectedIntId(type);
    types->Combo()->OnSelectionChange(types->Combo(), "", type);
  }
  // Presses the real mouse button at the centre of w in screen coordinates: a window at x 10 with
  // width 80 is hit at x 50. w must not be null and must be visible and uncovered. The pauses let
  // the move arrive before the press and the click be handled before returning.
  static void Click(wxWindow* w) {
    testutil::Pump(600);  // no double click with an earlier press
    wxUIActionSimulator sim;
    const wxRect r = w->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    testutil::Pump(50);
    sim.MouseClick();
    testutil::Pump(150);
  }
  // Searches depth first and returns the first match, or null. GetLabelText drops the access key
  // mark, so "&Add" matches "Add"; the comparison is exact, so "Add Action" does not.
  static wxButton* ButtonLabelled(wxWindow* top, const std::string& label) {
    for (wxWindow* w : top->GetChildren()) {
      if (auto* b = dynamic_cast<wxButton*>(w); b && b->GetLabelText().utf8_string() == label) return b;
      if (auto* found = ButtonLabelled(w, label)) return found;
    }
    return nullptr;
  }
};

// One list is followed from creation through saving, reopening, renaming, copying and overwriting.
// Each step starts from the rows and files the step before left, so the steps cannot be reordered.
TEST_F(ActionListWindows, EditorCreatesSavesReopensAndRenamesAList) {
  auto* e = Open(1, "");
  EXPECT_EQ(e->GetTitle().utf8_string(), "New Action List");
  EXPECT_EQ(e->NameEdit()->GetValue().utf8_string(), "New Action List");
  auto* config = e->ConfigContainer();

  // Two actions built in the controls and added by real clicks on Add.
  PickType(e->TypeContainer(), t);
  config->Param(0).Edit->SetValue("a b");
  config->Param(1).Edit->SetValue("c");
  config->OptionBox(0)->SetValue(true);
  Click(ButtonLabelled(e, "Add"));
  EXPECT_TRUE(testutil::PumpUntil([e] { return e->ListView()->GetItemCount() == 1; }));
  PickType(e->TypeContainer(), s);
  // One parameter slot holds both an Edit and a Memo; the type's parameter kind decides which of
  // them is visible. T showed the Edit, S switches to the Memo.
  EXPECT_FALSE(config->Param(0).Edit->IsShown());
  EXPECT_TRUE(config->Param(0).Memo->IsShown());
  config->Param(0).Memo->SetValue("one\ntwo");
  config->ScopePart(0).All->SetValue(true);
  Click(ButtonLabelled(e, "Add"));
  ASSERT_TRUE(testutil::WaitFor("a second row after Add", [e] { return e->ListView()->GetItemCount() == 2; }));
  ASSERT_EQ(e->ListView()->GetItemCount(), 2);
  // A cell stays on one line: the memo's line break appears as a backslash followed by n.
  EXPECT_EQ(Column(e->ListView(), 2), (TStrArray{"a b", "one\\ntwo"}));
  EXPECT_EQ(Column(e->ListView(), 4), (TStrArray{"-c", ""}));
  EXPECT_TRUE(e->Changed());

  // An incomplete entry is refused with a message and adds nothing.
  {
    MessageAnswers answers({wxID_OK});
    config->Param(0).Memo->SetValue("");
    // Command(20) is the add action, called here without the mouse. The emptied memo makes the
    // entry incomplete.
    e->Command(20);
    EXPECT_EQ(answers.Texts, (TStrArray{"Please fill out all required fields."}));
  }
  EXPECT_EQ(e->ListView()->GetItemCount(), 2);

  // Names that cannot be saved.
  struct Bad {
    const char* name;
    const char* starts;
  };
  for (const Bad& b : {Bad{"", "Please specify a name"}, Bad{"a/b", "The name may not contain"}}) {
    // One answer is queued for each message box expected, and they are used in order. The object
    // is limited to this block, so every name starts with fresh texts.
    MessageAnswers answers({wxID_OK});
    e->NameEdit()->SetValue(b.name);
    EXPECT_FALSE(e->SaveActionList()) << b.name;
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_TRUE(answers.Texts[0].starts_with(b.starts)) << answers.Texts[0];
  }

  e->NameEdit()->SetValue("mine");
  Shot(e, dir, "editor-new-list");
  {
    // No answers are queued: saving a new list under a free name asks nothing.
    MessageAnswers none;
    ASSERT_TRUE(e->SaveActionList());
  }
  const std::string mine = Folder() + "mine.al";
  // The first parameter is quoted because it contains a space, while c needs no quotes. S writes
  // its scope before the parameter and, having no options, ends there; the break in its parameter
  // stays escaped, so one action remains one line.
  EXPECT_EQ(ReadAll(mine), "T \"a b\" c -c\nS ALL one\\ntwo\n");
  // Saving turns the new list (1) into a file list (3). From now on a changed name counts as a
  // rename of ActionListFile, which the later steps rely on.
  EXPECT_EQ(e->ActionListType(), 3);
  EXPECT_EQ(e->ActionListFile(), mine);
  EXPECT_FALSE(e->Changed());
  EXPECT_EQ(owner->Items(), (TStrArray{"mine"}));
  EXPECT_EQ(owner->Chooser->SelectedStrId(), "mine.al");
  // Nothing is unsaved, so Close asks no question. The pump lets the window go before e is pointed
  // at a new one.
  e->Close();
  testutil::Pump();

  // Reopened, the rows come back as they were saved; a row loads into the
  // editing controls with its type.
  e = Open(3, mine);
  EXPECT_EQ(e->NameEdit()->GetValue().utf8_string(), "mine");
  EXPECT_EQ(e->GetTitle().utf8_string(), "Edit Action List: mine");
  ASSERT_EQ(e->ListView()->GetItemCount(), 2);
  EXPECT_FALSE(e->Changed());
  // Selecting row 1 loads the S action into the editing controls, where the escaped break becomes
  // a real line break again.
  e->ListView()->SelectionChanged(1, true);
  EXPECT_EQ(e->TypeContainer()->SelectedAction(), s);
  EXPECT_EQ(e->ConfigContainer()->Param(0).Memo->GetValue().utf8_string(), "one\ntwo");
  EXPECT_TRUE(e->UpdateButton()->IsShown());
  // Update stores into the loaded row; choosing another type forgets it.
  e->ConfigContainer()->Param(0).Memo->SetValue("three");
  // Command(21) is the update action: it replaces row 1 in place, so the row count stays at two.
  e->Command(21);
  EXPECT_EQ(Column(e->ListView(), 2), (TStrArray{"a b", "three"}));
  PickType(e->TypeContainer(), t);
  EXPECT_FALSE(e->UpdateButton()->IsShown());
  e->ConfigContainer()->Param(0).Edit->SetValue("p");
  e->ConfigContainer()->Param(1).Edit->SetValue("q");
  // With no row loaded, adding appends at the end and leaves "three" untouched.
  e->Command(20);
  EXPECT_EQ(Column(e->ListView(), 2), (TStrArray{"a b", "three", "p"}));

  // Renamed: the old file goes, the chooser follows.
  e->NameEdit()->SetValue("yours");
  {
    MessageAnswers answers({wxID_YES});  // Rename
    ASSERT_TRUE(e->SaveActionList());
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_TRUE(answers.Texts[0].starts_with("You have changed the name")) << answers.Texts[0];
  }
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(Folder() + "yours.al"));
  EXPECT_EQ(owner->Items(), (TStrArray{"yours"}));

  // Saved as a new list under another name: both stay.
  e->NameEdit()->SetValue("third");
  {
    MessageAnswers answers({wxID_NO});  // Save as new Action List
    ASSERT_TRUE(e->SaveActionList());
  }
  EXPECT_TRUE(fs::exists(Folder() + "yours.al"));
  EXPECT_EQ(owner->Items(), (TStrArray{"third", "yours"}));

  // Renamed onto an existing list: asked twice; Cancel at the second keeps
  // everything as it was.
  e->NameEdit()->SetValue("yours");
  {
    // The first answer chooses renaming, the second refuses to overwrite the list that already has
    // the name.
    MessageAnswers answers({wxID_YES, wxID_CANCEL});
    EXPECT_FALSE(e->SaveActionList());
    ASSERT_EQ(answers.Texts.size(), 2u);
    EXPECT_TRUE(answers.Texts[1].starts_with("An Action List with your chosen name")) << answers.Texts[1];
  }
  // The cancelled save must leave the editor on third.al and still marked as changed, otherwise
  // the retry below would start from the wrong file.
  EXPECT_TRUE(e->Changed());
  EXPECT_EQ(e->ActionListFile(), Folder() + "third.al");
  {
    // Both questions are agreed to: third.al disappears, yours.al is replaced, and the chooser
    // keeps a single entry for it.
    MessageAnswers answers({wxID_YES, wxID_YES});
    ASSERT_TRUE(e->SaveActionList());
  }
  EXPECT_FALSE(fs::exists(Folder() + "third.al"));
  EXPECT_EQ(owner->Items(), (TStrArray{"yours"}));
  EXPECT_EQ(owner->Shown.back(), "3:yours.al");
}

TEST_F(ActionListWindows, ListsInSubFoldersAndWithDotsSaveInPlace) {
  fs::create_directories(Folder() + "sub");
  const std::string path = Folder() + "sub/v1.2.al";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // editor opens the file.
  std::ofstream(path) << "T a b\n";
  auto* e = Open(3, path);
  // Only the last extension is removed: v1.2.al gives "v1.2", not "v1".
  EXPECT_EQ(e->NameEdit()->GetValue().utf8_string(), "v1.2");
  // Cells are given in column order. The scope "All" is only shown for T, which has no scope of
  // its own, so the saved line is "T c d" without it.
  e->ListView()->AddItemWithTypeID(5, t, {"T", "All", "c", "d", ""}, {}, false);
  {
    MessageAnswers none;  // no rename question
    ASSERT_TRUE(e->SaveActionList());
  }
  EXPECT_EQ(ReadAll(path), "T a b\nT c d\n");
  // The owner is told the path relative to the actionlists folder, so lists in sub-folders remain
  // distinguishable.
  EXPECT_EQ(owner->Shown.back(), "3:sub/v1.2.al");
  EXPECT_EQ(fs::directory_entry(Folder() + "sub").exists(), true);
  // Exactly one entry, the sub folder, may exist at the top level. A save that dropped the folder
  // part of the path would leave a second one.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(ActionListWindows, DefaultListAndViewsAndClosePrompt) {
  std::string defaultText;
  // For the default list the source is the list's text itself. Its name is fixed, so the name
  // panel is hidden.
  auto* e = Open(2, "T x y -r\n");
  e->OnDefaultActionListChange = [&](wxObject*, int32_t, const std::string& AText) { defaultText = AText; };
  EXPECT_FALSE(e->NamePanel()->IsShown());
  EXPECT_EQ(e->NameEdit()->GetValue().utf8_string(), "default");
  ASSERT_EQ(e->ListView()->GetItemCount(), 1);

  // To text and back: the rows survive and the changed flag is kept.
  e->SetDialogMode(1);
  EXPECT_EQ(e->Memo()->GetValue().utf8_string(), "T x y -r\n");
  EXPECT_FALSE(e->Changed());
  // The existing text ends with a line break, so the appended action forms a line of its own and
  // becomes the second row after switching back.
  e->Memo()->AppendText("T p q\n");
  EXPECT_TRUE(e->Changed());
  // Mode 0 is the list view and mode 1 the text view. Going back reads the memo's text into rows.
  e->SetDialogMode(0);
  EXPECT_EQ(e->ListView()->GetItemCount(), 2);
  EXPECT_TRUE(e->Changed());

  // The popup offers what the rows allow.
  auto menu = e->BuildPopupMenu();
  ASSERT_TRUE(menu);
  TStrArray labels;
  for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
    labels.push_back(menu->FindItemByPosition(i)->GetItemLabelText().utf8_string());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Swap Parameters"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Remove All"), labels.end());
  // No row has been selected, so the menu has nothing to offer for a selection.
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Remove Selected"), labels.end());
  e->Command(70);  // add option c to every row
  // The option is added to those already there: "-r" becomes "-rc", and an empty cell becomes
  // "-c".
  EXPECT_EQ(Column(e->ListView(), 4), (TStrArray{"-rc", "-c"}));

  // Closing with changes asks; Save Changes saves the default list.
  {
    MessageAnswers answers({wxID_YES});
    e->Close();
    testutil::Pump();
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_TRUE(answers.Texts[0].starts_with("Do you want to save the changes")) << answers.Texts[0];
  }
  // The default list comes back as text through OnDefaultActionListChange, and includes both the
  // line typed in the memo and the option added to the rows.
  EXPECT_EQ(defaultText, "T x y -rc\nT p q -c\n");
  EXPECT_EQ(owner->Shown.back(), "2:default");
}

TEST_F(ActionListWindows, PasteGoesThroughTheBoundedReader) {
  auto* e = Open(1, "");
  // Huge ranges in scopes, a line of a million characters and lines of no
  // action: read with the caps, never expanded.
  std::string hostile;
  // Each line holds ranges reaching the largest 32-bit signed number. Expanding even one of them
  // would mean about two billion entries.
  for (int i = 0; i < 2000; ++i) hostile += "S 1-2147483647,-5-2147483647 x\n";
  // The long line counts as an action although its quote is never closed; the two blank lines
  // after it do not. That makes 2000 + 1 = 2001 rows.
  hostile += "T " + std::string(1'000'000, 'q') + " \"unterminated\n\n\n";
  ASSERT_TRUE(wxTheClipboard->Open());
  // The clipboard takes ownership of the data object, so it is not deleted here.
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(hostile)));
  wxTheClipboard->Close();
  // Ctrl+V typed on the list.
  e->ListView()->SetFocus();
  {
    testutil::Pump(600);
    wxUIActionSimulator sim;
    const wxRect r = e->ListView()->GetScreenRect();
    // The pointer is placed over the list because, where keyboard focus follows the pointer, keys
    // go to the window below it.
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    testutil::Pump(50);
    sim.Char('v', wxMOD_CONTROL);
  }
  EXPECT_TRUE(testutil::PumpUntil([e] { return e->ListView()->GetItemCount() == 2001; }));
  // The scope is kept as the text that was pasted, not as a list of numbers.
  EXPECT_EQ(e->ListView()->VirtualItems[0].StrValues[1], "1-2147483647,-5-2147483647");
  EXPECT_EQ(e->ListView()->VirtualItems[0].ID, 1);
  EXPECT_TRUE(e->Changed());

  // The clipboard outlives this test, so the large text is removed for whatever runs next.
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->Clear();
  wxTheClipboard->Close();
  e->ListView()->ClearItems();
}

TEST_F(ActionListWindows, NewActionDialogAppendsToTheShownView) {
  auto* d = new TSettingsContainerActionListNewActionDialogSpr(frame);
  d->SetOwner(owner.get());
  int32_t unregistered = -1;
  d->OnUnregister = [&](wxObject*, int32_t AIndex) { unregistered = AIndex; };
  // The first argument, 4, is the index the dialog hands back through OnUnregister when it closes.
  // No type is picked afterwards, so the first registered one, T, is in effect.
  d->Setup(4, 0, &list, 0, 0);
  EXPECT_TRUE(testutil::WaitFor("the action dialog on screen", [d] { return d->IsShownOnScreen(); }));
  EXPECT_EQ(d->GetTitle().utf8_string(), "New Action");
  d->ConfigContainer()->Param(0).Edit->SetValue("x");
  d->ConfigContainer()->Param(1).Edit->SetValue("y z");
  Click(ButtonLabelled(d, "Add Action"));
  // The second click adds the same action again: the dialog stays open and keeps its entries after
  // adding.
  Click(ButtonLabelled(d, "Add Action"));
  EXPECT_EQ(Column(owner->View, 3), (TStrArray{"y z", "y z"}));
  // Row ids count up from 1, so the second row has id 2.
  EXPECT_EQ(owner->View->VirtualItems[1].ID, 2);
  Shot(d, dir, "new-action-dialog");

  // The dialog is not set up again, so the adds below prove that it asks the owner for the current
  // control each time.
  owner->ShowMemo = true;
  d->Command(20);
  d->Command(20);
  EXPECT_EQ(owner->Memo->GetValue().utf8_string(), "T x \"y z\"\nT x \"y z\"\n");

  {
    MessageAnswers answers({wxID_OK});
    d->ConfigContainer()->Param(0).Edit->SetValue("");
    d->Command(20);
  }
  // Two lines plus the empty one after the last line break make three; the refused entry has added
  // nothing.
  EXPECT_EQ(owner->Memo->GetNumberOfLines(), 3);
  // Command(13) closes the dialog, which then reports its index.
  d->Command(13);
  testutil::Pump();
  EXPECT_EQ(unregistered, 4);

  // Without types nothing is added and nothing is said.
  TActionListObject empty;
  auto* d2 = new TSettingsContainerActionListNewActionDialogSpr(frame);
  d2->SetOwner(owner.get());
  d2->Setup(0, 0, &empty, 0, 0);
  MessageAnswers none;
  d2->Command(20);
  EXPECT_EQ(owner->Memo->GetNumberOfLines(), 3);
}

// The editor's buttons and menus and the new-action dialog's buttons carry
// access keys in every language, by the desktop's rules, each button as
// wide as the caption it shows with its key; Alt and the key pressed on the
// X server answer a button.
TEST_F(ActionListWindows, WindowsCarryAccessKeysInEveryLanguage) {
  auto* e = Open(1, "");
  auto* d = new TSettingsContainerActionListNewActionDialogSpr(frame);
  d->SetOwner(owner.get());
  d->Setup(4, 0, &list, 0, 0);
  ASSERT_TRUE(testutil::WaitFor("the action dialog on screen", [d] { return d->IsShownOnScreen(); }));
  // A std::function is needed because the lambda calls itself for nested children. Hidden buttons
  // are collected too; only those without a caption are left out.
  std::function<void(wxWindow*, std::vector<wxButton*>&)> collect = [&](wxWindow* AParent, auto& AButtons) {
    for (wxWindow* c : AParent->GetChildren()) {
      if (auto* b = dynamic_cast<wxButton*>(c); b && !b->GetLabelText().empty()) AButtons.push_back(b);
      collect(c, AButtons);
    }
  };
  for (int32_t language = 0; language < LanguageCount; ++language) {
    SCOPED_TRACE(LanguageCode(language));
    LoadLanguageTexts(language);
    // The texts are loaded before either window is told its language, since the captions are built
    // from them.
    e->SetLanguage(language);
    d->Setup(4, 0, &list, 0, language);
    testutil::Pump(50);
    for (wxWindow* w : {static_cast<wxWindow*>(e), static_cast<wxWindow*>(d)}) {
      std::vector<wxButton*> buttons;
      collect(w, buttons);
      std::vector<std::string> labels;
      for (wxButton* b : buttons) {
        labels.push_back(b->GetLabel().utf8_string());
        // Only visible buttons are measured, while the labels of hidden ones still take part in
        // the check for access keys.
        if (b->IsShown()) {
          EXPECT_GE(b->GetSize().x, b->GetTextExtent(b->GetLabelText()).x) << b->GetLabel();
        }
      }
      // Guards the check below, which an empty list of labels would pass.
      EXPECT_GE(labels.size(), 2u);
      EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
    }
    wxMenuBar* bar = e->GetMenuBar();
    std::vector<std::string> titles;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
      titles.push_back(bar->GetMenuLabel(m).utf8_string());
      // Access keys are judged menu by menu, and the titles of the menu bar as a set of their own,
      // because a key only has to be distinct among the entries offered together.
      std::vector<std::string> items;
      for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        if (!item->IsSeparator()) items.push_back(item->GetItemLabel().utf8_string());
      EXPECT_EQ(testutil::AccessKeyFaults(items), std::vector<std::string>{}) << titles.back();
    }
    EXPECT_EQ(testutil::AccessKeyFaults(titles), std::vector<std::string>{});
  }
  for (const int32_t language : {LANG_EN, LANG_JA}) {
    SCOPED_TRACE(LanguageCode(language));
    LoadLanguageTexts(language);
    d->SetLanguage(language);
    d->ConfigContainer()->Param(0).Edit->SetValue("x");
    d->ConfigContainer()->Param(1).Edit->SetValue("y");
    std::vector<wxButton*> buttons;
    collect(d, buttons);
    wxButton* add = nullptr;
    // Looks for the text within the caption instead of comparing the whole, because a caption may
    // show its key in addition to the text.
    for (wxButton* b : buttons)
      if (b->GetLabelText().Find(wxString::FromUTF8(SprText(713))) != wxNOT_FOUND) add = b;
    ASSERT_NE(add, nullptr);
    const gunichar key = testutil::ReadMarkedCaption(add->GetLabel().utf8_string()).Key;
    // The key is cast to a char and sent by name, which works only for ASCII, in Japanese as well.
    ASSERT_TRUE(key > 0 && key < 0x80) << add->GetLabel();
    // Rows pile up across the two languages, so success is one more row than before, not a fixed
    // number.
    const size_t before = owner->View->VirtualItems.size();
    d->Raise();
    const wxRect r = d->GetScreenRect();
    testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + 5));
    testutil::Xdo(std::string("key alt+") + static_cast<char>(key));
    EXPECT_TRUE(testutil::PumpUntil([&] { return owner->View->VirtualItems.size() == before + 1; }, 3000))
        << "the key reached no button";
  }
  // The loaded texts are shared by the whole process, so English is put back.
  LoadLanguageTexts(LANG_EN);
}

// W is given a two-part scope, written as two values with a colon between them, to check how each
// form is filled into the controls and read out again.
TEST_F(ActionListWindows, ConfigurationReadsBackWhatItShows) {
  TActionListActionType w;
  w.Name = "W";
  w.ScopeKind = 3;
  w.Param1Kind = 1;
  w.OptionTypes = ActionOptionBit(alOptTypeScopeAll1) | ActionOptionBit(alOptTypeScopeAll2) |
                  ActionOptionBit(alOptTypeScopeSelected1) | ActionOptionBit(alOptTypeScopeSelected2);
  const int32_t wi = RegisterActionType(list, w);
  auto* c = new TSettingsContainerActionListDialogActionConfigContainer(frame, 5, 5);
  c->SetActionList(&list, 0, wi);
  struct Case {
    const char* scope;
    const char* back;  // empty: incomplete
  };
  // A single word for all or selected comes back as it was. A single number fills only the first
  // part, so "2" returns as "2:ALL". "ALL:" names a second part but leaves it empty, which makes
  // the entry incomplete.
  const Case cases[] = {{"ALL", "ALL"}, {"SELECTED", "SELECTED"}, {"1-3:ALL", "1-3:ALL"}, {"2", "2:ALL"},
                        {"SELECTED:4", "SELECTED:4"}, {"ALL:", ""}};
  for (const Case& k : cases) {
    c->SetAction(wi, k.scope, "p", "", "");
    int32_t type;
    std::string scope, p1, p2, options;
    const bool complete = c->GetActionValues(type, scope, p1, p2, options, false);
    EXPECT_EQ(complete, *k.back != '\0') << k.scope;
    // The returned values are compared only for a complete entry.
    if (complete) {
      EXPECT_EQ(scope, k.back) << k.scope;
    }
  }
  // The same two line breaks: escaped in a cell only for the memo kind, and
  // always in a text line.
  c->SetActionType(t);
  c->Param(0).Edit->SetValue("a\\nb");
  c->Param(1).Edit->SetValue("z");
  int32_t type;
  TStrArray cells;
  ASSERT_TRUE(c->GetActionCells(type, cells));
  // The single-line field holds four characters: a, a backslash, n and b. The cell shows them
  // unchanged.
  EXPECT_EQ(cells[2], "a\\nb");
  std::string line;
  ASSERT_TRUE(c->GetActionLine(line));
  // In a text line the typed backslash is doubled, so that reading the line does not turn it into
  // a line break.
  EXPECT_EQ(line, "T a\\\\nb z");
  c->SetActionType(s);
  c->Param(0).Memo->SetValue("a\r\nb");
  c->ScopePart(0).Selected->SetValue(true);
  ASSERT_TRUE(c->GetActionCells(type, cells));
  EXPECT_EQ(cells[1], "SELECTED");
  // Carriage return and line feed are escaped separately, so the exact kind of line break survives
  // the way back through SetAction.
  EXPECT_EQ(cells[2], "a\\r\\nb");
  c->SetAction(s, "SELECTED", cells[2], "", "");
  EXPECT_EQ(c->Param(0).Memo->GetValue().utf8_string(), "a\r\nb");
}

}  // namespace

namespace {

TEST_F(ActionListWindows, TypeChooserAndVisibleRowsFollowTheRegistry) {
  // Group 1 shows its types as radio buttons, the whole list as a combo box
  // whose captions start with the group's caption.
  list.Groups = {{-1, 1}, {523, 0}};
  TActionListActionType g;
  g.Name = "G";
  g.Group = 1;
  g.CaptionID = 35;
  g.Param1Kind = 6;
  g.Param2Kind = 1;
  g.OptionTypes = 0x1;
  // Two choices for the first parameter of G: "one" needs no second parameter, "both" does. The
  // value is what gets saved, the capitalised text is what the user sees.
  g.Choices = {{1, "one", "One", -1, 1, -1}, {1, "both", "Both", -1, 3, 716}};
  const int32_t gi = RegisterActionType(list, g);
  TActionListActionType bare;
  bare.Name = "B";
  const int32_t bi = RegisterActionType(list, bare);

  auto* types = new TSettingsContainerActionListDialogActionTypeContainer(frame, 0, 0, nullptr);
  // The second argument selects the group, and 0 means the whole list. T, S and B set no group
  // themselves and still appear in group 1.
  types->SetActionList(&list, 1);
  ASSERT_EQ(types->DisplayMode(), 2);
  TStrArray radios;
  for (auto* r : types->Radios()) {  // wrapped to the width: compare the words
    wxString label = r->GetLabel();
    label.Replace("\n", " ");
    radios.push_back(label.utf8_string());
  }
  // A type without a caption of its own shows its bare name; G has one, so it shows the caption
  // followed by its name in brackets.
  EXPECT_EQ(radios, (TStrArray{"T", "S", "Update (G)", "B"}));
  types->SetActionList(&list, 0);
  ASSERT_EQ(types->DisplayMode(), 1);
  EXPECT_EQ(types->ActionTypeCaption(gi), "Add - Update (G)");
  // After the list is set again, the first registered type is selected.
  EXPECT_EQ(types->SelectedAction(), t);

  auto* c = new TSettingsContainerActionListDialogActionConfigContainer(frame, 5, 5);
  frame->GetSizer()->Add(c, 0, wxEXPAND);
  c->SetActionList(&list, 0, t);
  // ChangeValue sets the text without sending a change event, unlike SetValue.
  c->Param(0).Edit->ChangeValue("typed");
  c->SetActionType(t);   // the same type keeps what was typed
  c->SetActionType(-1);  // no such type: nothing changes
  c->SetActionType(99);
  EXPECT_EQ(c->ActionType(), t);
  EXPECT_EQ(c->Param(0).Edit->GetValue().utf8_string(), "typed");

  // A choice that does not use parameter 2 hides it and the options; the
  // entry is complete without it. The other choice shows both.
  c->SetActionType(gi);
  EXPECT_TRUE(c->Param(0).Chooser->IsShown());
  EXPECT_FALSE(c->Param(1).Panel->IsShown());
  EXPECT_FALSE(c->OptionsPanel()->IsShown());
  int32_t type;
  std::string scope, p1, p2, options;
  EXPECT_TRUE(c->GetActionValues(type, scope, p1, p2, options, false));
  // The first choice is preselected, and its value "one" is returned, not its caption "One".
  EXPECT_EQ(p1, "one");
  // Setting an action selects the choice by its value, and the fields that choice needs become
  // visible with it.
  c->SetAction(gi, "", "both", "x", "-c");
  EXPECT_TRUE(c->Param(1).Panel->IsShown());
  EXPECT_TRUE(c->OptionsPanel()->IsShown());
  EXPECT_EQ(c->Param(1).Label->GetLabel().utf8_string(), "Parameter:");
  std::string line;
  ASSERT_TRUE(c->GetActionLine(line));
  EXPECT_EQ(line, "G both x -c");

  // A type with nothing to enter hides the whole container.
  c->SetActionType(bi);
  EXPECT_FALSE(c->IsShown());
}

}  // namespace
