/*
 * Exercises the folder dialog on a live X display, inside its own modal loop. Each test sets
 * properties on the dialog object, then RunDialog queues a lambda that works on the open form
 * while Execute blocks, and the test checks what the dialog object holds afterwards. Input comes
 * partly as real clicks and keys through the X server, which need the form laid out and, for keys,
 * the focus in place, and partly as direct calls on the controls. The loaded language is shared by
 * the whole process, so the tests that step through other languages load number 0 again at the
 * end.
 */
#include "files/QelDirSelectDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "controls/CheckBoxML.h"
#include "controls/OptionsPanel.h"
#include "files/DirTreeView.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/TempDir.h"
#include "support/AccessKeyRules.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
#include "framework/ScreenScale.h"

namespace fs = std::filesystem;

namespace {

// Runs `AAction` inside the dialog's modal loop, then returns Execute's result.
bool RunDialog(TDirSelectDialog& ADialog, const std::function<void(TDirSelectForm&)>& AAction) {
    // Queued before Execute is called, so it runs once the modal loop handles pending events. The
    // captured references stay valid because this function is still blocked in Execute at that
    // time.
    wxTheApp->CallAfter([&] {
        TDirSelectForm* form = ADialog.Form();
        ASSERT_NE(form, nullptr);
        testutil::Pump(100);
        // An ASSERT that fails inside the action returns from the action alone, so the closing
        // step below still runs and the loop ends.
        AAction(*form);
        // The action may already have ended the dialog with OK or a key, in which case its result
        // must stand. Otherwise the loop is ended here as a cancel, since Execute would not return
        // by itself.
        if (ADialog.Form() && ADialog.Form()->IsModal()) ADialog.Form()->EndModal(wxID_CANCEL);
    });
    return ADialog.Execute();
}

// A real mouse click on the screen, through the X server.
void Click(int AX, int AY, bool ACtrl) {
    // Ctrl is held down for this one click and let go in the same command, so it cannot leak into
    // later input. Click(10, 20, true) runs "xdotool mousemove --sync 10 20 keydown ctrl click 1
    // keyup ctrl"; with --sync the press waits until the pointer has moved.
    const std::string cmd = "xdotool mousemove --sync " + std::to_string(AX) + " " + std::to_string(AY) +
                            (ACtrl ? " keydown ctrl click 1 keyup ctrl" : " click 1");
    // A non-zero status also covers xdotool not being installed. The ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    testutil::Pump(150);
}

void ClickItem(TDirTreeView& ATree, const wxTreeItemId& AItem, bool ACtrl) {
    // The row has to be scrolled into view and laid out first, as a tree control gives no
    // rectangle for an item that is not visible.
    ATree.EnsureVisible(AItem);
    testutil::Pump(100);
    wxRect r;
    // The last argument asks for the label's rectangle alone, so the centre computed below falls
    // on the caption and not on the expander or the empty part of the row.
    ASSERT_TRUE(ATree.GetBoundingRect(AItem, r, true));
    const wxPoint p = ATree.ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    Click(p.x, p.y, ACtrl);
}

// Looks at direct children only and compares captions as UTF-8. The result is an invalid id when
// nothing matches, so callers test IsOk before using it.
wxTreeItemId FindChild(TDirTreeView& ATree, const wxTreeItemId& AParent, const std::string& ACaption) {
    wxTreeItemIdValue cookie;
    for (auto c = ATree.GetFirstChild(AParent, cookie); c.IsOk(); c = ATree.GetNextChild(AParent, cookie))
        if (ATree.GetItemText(c).utf8_string() == ACaption) return c;
    return {};
}

class DirSelect : public ::testing::Test {
protected:
    void SetUp() override {
        // Creating "one/inner" makes "one" as well, which leaves three folders at the top, of
        // which only "one" has a subfolder.
        for (const char* d : {"one/inner", "two", "three"}) fs::create_directories(T.File(d));
    }
    TempDir T{"dirsel"};
};

// Goes the whole way by mouse: a plain click picks one/inner, a Ctrl click adds two, and a click
// on OK confirms both.
TEST_F(DirSelect, ExpandAndSelectTwoFoldersWithTheMouse) {
    TDirSelectDialog dlg(true);
    dlg.MultiSelect = true;
    dlg.SetInitialDir(T.Path());
    TStrArray seen;
    const bool ok = RunDialog(dlg, [&](TDirSelectForm& f) {
        TDirTreeView& tree = *f.Tree;
        // On opening, the initial folder alone is selected; it is also the focused item, from
        // which the children are looked up.
        EXPECT_EQ(dlg.SelectedDirs(), (TStrArray{T.Path()}));
        const wxTreeItemId top = tree.GetFocusedItem();
        ASSERT_TRUE(top.IsOk());
        const wxTreeItemId one = FindChild(tree, top, "one");
        const wxTreeItemId two = FindChild(tree, top, "two");
        ASSERT_TRUE(one.IsOk() && two.IsOk());
        // The node has no children yet although one/inner is on disk. They are added when it is
        // expanded, so "inner" can be looked up only after Expand.
        EXPECT_EQ(tree.GetChildrenCount(one), 0u);
        tree.Expand(one);
        testutil::Pump(100);  // the tree lays its rows out when idle
        const wxTreeItemId inner = FindChild(tree, one, "inner");
        ASSERT_TRUE(inner.IsOk());
        ClickItem(tree, inner, false);
        ClickItem(tree, two, true);
        testutil::Screenshot(&f, "dirselect_two_folders");
        seen = tree.Paths();
        // The field follows the tree while the tree has the focus.
        const std::string text = f.PathEdit->GetValue().utf8_string();
        // Several folders are joined with "|" in the order the tree reports them. The size test
        // keeps seen[1] from being read when the clicks did not select two.
        EXPECT_EQ(text, seen.size() == 2 ? seen[0] + "|" + seen[1] : std::string()) << text;
        wxRect r = f.OkButton->GetScreenRect();
        // This click ends the modal loop itself, so RunDialog skips its cancel and Execute returns
        // true.
        Click(r.x + r.width / 2, r.y + r.height / 2, false);
    });
    EXPECT_TRUE(ok);
    // The order of the selected folders is not part of the check, so both lists are sorted; for
    // the same reason SelectedDir may be either folder.
    std::sort(seen.begin(), seen.end());
    const TStrArray want{T.Path() + "/one/inner", T.Path() + "/two"};
    EXPECT_EQ(seen, want);
    TStrArray got = dlg.SelectedDirs();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(dlg.SelectedDir() == want[0] || dlg.SelectedDir() == want[1]) << dlg.SelectedDir();
}

TEST_F(DirSelect, PathFieldDrivesTreeAndSplitsFolders) {
    TDirSelectDialog dlg(false);
    dlg.MultiSelect = true;
    // The folder does not exist, yet its path has to appear unchanged in the field.
    dlg.SetInitialDir(T.File("missing"));
    RunDialog(dlg, [&](TDirSelectForm& f) {
        EXPECT_EQ(f.PathEdit->GetValue().utf8_string(), T.File("missing"));
        EXPECT_FALSE(f.SidePanel->IsShown());
        EXPECT_FALSE(f.FilterButton->IsShown());
        EXPECT_FALSE(f.TopSubDirsBox->IsShown());
        // The text is cut at "|", blanks around a piece are trimmed and empty pieces dropped. "
        // one | three|" (with full paths) gives two folders, the first being SelectedDir; " | |"
        // gives none and an empty SelectedDir. A folder that does not exist is passed through as
        // typed.
        struct Case {
            std::string Text;
            std::string Dir;
            TStrArray Dirs;
        } cases[] = {
            {T.File("two"), T.File("two"), {T.File("two")}},
            {" " + T.File("one") + " | " + T.File("three") + "|", T.File("one"), {T.File("one"), T.File("three")}},
            {" | |", "", {}},
            {T.File("nowhere"), T.File("nowhere"), {T.File("nowhere")}},
        };
        for (const auto& c : cases) {
            f.PathEdit->SetValue(wxString::FromUTF8(c.Text));
            EXPECT_EQ(dlg.SelectedDir(), c.Dir) << c.Text;
            EXPECT_EQ(dlg.SelectedDirs(), c.Dirs) << c.Text;
        }
        // The other direction: a text set in the field selects both folders in the tree.
        f.PathEdit->SetValue(wxString::FromUTF8(T.File("one") + "|" + T.File("three")));
        TStrArray paths = f.Tree->Paths();
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, (TStrArray{T.File("one"), T.File("three")}));
    });
    // Cancelled, yet what was typed stays.
    EXPECT_EQ(dlg.SelectedDir(), T.File("one"));
}

// Return in the path field confirms what it holds, as OK does; Escape
// still cancels. Real keys, in the field that has the keyboard.
TEST_F(DirSelect, ReturnInThePathFieldConfirmsIt) {
    const struct {
        const char* Key;
        bool Confirmed;
    } cases[] = {{"Return", true}, {"KP_Enter", true}, {"Escape", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        TDirSelectDialog dlg(true);
        dlg.SetInitialDir(T.Path());
        const bool ok = RunDialog(dlg, [&](TDirSelectForm& f) {
            testutil::Click(f.PathEdit);
            // Keys sent through the X server go to whichever control has the focus, so nothing may
            // be sent before the field has it.
            ASSERT_TRUE(testutil::WaitFor("the path field holding the keyboard",
                                          [&] { return wxWindow::FindFocus() == f.PathEdit; }));
            f.PathEdit->SetValue(wxString::FromUTF8(T.File("two")));
            testutil::Xdo("key End");
            testutil::Xdo(std::string("key ") + c.Key);
            // Without this check the Escape case would prove nothing: if the key did not work,
            // RunDialog would cancel the dialog and Execute would return false all the same.
            EXPECT_TRUE(testutil::WaitFor("the window ended by the key", [&] { return !f.IsModal(); }));
        });
        EXPECT_EQ(ok, c.Confirmed);
        if (c.Confirmed) {
            EXPECT_EQ(dlg.SelectedDir(), T.File("two"));
        }
    }
}

// Changes in the filter panel reach the dialog's properties at once, with no OK. RunDialog ends
// this dialog as a cancel, and FilterExtensionCurrent still reads "all" afterwards.
TEST_F(DirSelect, FilterPanelWritesPropertiesAtOnce) {
    TDirSelectDialog dlg(true);
    dlg.FilterExtensionGeneral = "jpg,png";
    dlg.FilterExtensionCurrent = "png";
    dlg.ShowFilterFileType = true;
    dlg.NumberOfFilters = 2;
    dlg.SetInitialDir(T.Path());
    RunDialog(dlg, [&](TDirSelectForm& f) {
        EXPECT_EQ(f.FilterButton->GetLabelText(), "Filter (2)");
        EXPECT_TRUE(f.TopSubDirsBox->IsShown());
        EXPECT_FALSE(f.SidePanel->IsShown());
        const int width = f.GetSize().x;
        f.ExpandFilters();
        EXPECT_EQ(f.GetSize().x, width + ScaleFrom96(300));
        EXPECT_TRUE(f.SidePanel->IsShown());
        EXPECT_FALSE(f.FilterButton->IsShown());
        testutil::Screenshot(&f, "dirselect_filters");
        ASSERT_NE(f.ExtensionPanel, nullptr);
        ASSERT_EQ(f.ExtensionPanel->OptionCount(), 2);
        // The boxes follow the order of the general list "jpg,png": box 0 is jpg, unticked, and
        // box 1 is png, ticked because it is the current extension.
        EXPECT_FALSE(f.ExtensionPanel->Box(0)->GetValue());
        EXPECT_TRUE(f.ExtensionPanel->Box(1)->GetValue());
        // Menu entry 1 writes "all"; on the file types below, entry 2 writes an empty text. The
        // two values are distinct, so "nothing chosen" is not mistaken for "everything".
        f.ExtensionPanel->PopupMenuClick(1);
        EXPECT_EQ(dlg.FilterExtensionCurrent, "all");
        ASSERT_EQ(f.FileTypePanel->OptionCount(), 13);
        EXPECT_EQ(f.FileTypePanel->Box(3)->GetLabel(), "Videos");
        f.FileTypePanel->PopupMenuClick(2);
        EXPECT_EQ(dlg.FilterFileType, "");
        f.FileTypePanel->PopupMenuClick(1);
        EXPECT_EQ(dlg.FilterFileType, "all");
        f.NameEdit->SetValue("scan_\\d+");
        f.RegexBox->SetValue(true);
        // Setting a check box from code raises no event in wx, so the event is built and delivered
        // by hand to make the form's handler run.
        wxCommandEvent regexEvent(wxEVT_CHECKBOX, f.RegexBox->GetId());
        f.RegexBox->ProcessWindowEvent(regexEvent);
        EXPECT_EQ(dlg.FilterNameStr, "scan_\\d+");
        EXPECT_TRUE(dlg.FilterNameIsRegEx);
        wxCommandEvent e(wxEVT_CHECKBOX, f.SubDirsBox->GetId());
        f.SubDirsBox->SetValue(false);
        f.SubDirsBox->ProcessWindowEvent(e);
        EXPECT_FALSE(dlg.SearchSubDirs);
        // Both boxes show the same setting, so unticking the one in the panel must untick the one
        // at the top too.
        EXPECT_FALSE(f.TopSubDirsBox->GetValue());
    });
    EXPECT_EQ(dlg.FilterExtensionCurrent, "all");
    TDirSelectDialog plain(true);
    // With no active filter the caption has no count: 0 gives "Filter...", while 2 gave "Filter
    // (2)" above. The caption can be asked for without running the dialog.
    plain.NumberOfFilters = 0;
    EXPECT_EQ(plain.FilterButtonCaption(), "Filter...");
}

TEST_F(DirSelect, RightToLeftMirrorsAndTextsComeFromCatalogue) {
    LoadLanguageTexts(0);
    TDirSelectDialogSpr dlg(true);
    EXPECT_EQ(dlg.StrCaption, SprText(524));
    // Two empty strings would also pass the comparison above, so the caption must hold some text
    // as well.
    EXPECT_FALSE(dlg.StrCaption.empty());
    dlg.BiDiMode = bdRightToLeft;
    // The side panel is open from the start here, without a call to ExpandFilters.
    dlg.FilterOptions = dsfoVisible;
    dlg.SetInitialDir(T.Path());
    RunDialog(dlg, [&](TDirSelectForm& f) {
        EXPECT_TRUE(f.SidePanel->IsShown());
        EXPECT_FALSE(f.TopSubDirsBox->IsShown());
        // Side panel left of the tree, Cancel at the right end.
        EXPECT_LT(f.SidePanel->GetScreenRect().x, f.Tree->GetScreenRect().x);
        EXPECT_GT(f.CancelButton->GetScreenRect().x, f.OkButton->GetScreenRect().x);
        testutil::Screenshot(&f, "dirselect_rtl");
    });
}

// The buttons carry access keys by the desktop's rules in every language.
TEST_F(DirSelect, ButtonsHaveAccessKeysInEveryLanguage) {
    for (int32_t language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(LanguageCode(language));
        // The language is loaded before the dialog object is built, because that object has its
        // texts as soon as it is constructed.
        LoadLanguageTexts(language);
        TDirSelectDialogSpr dlg(true);
        dlg.NumberOfFilters = 2;
        dlg.SetInitialDir(T.Path());
        std::vector<std::string> labels;
        RunDialog(dlg, [&](TDirSelectForm& f) {
            for (wxButton* b : {f.CancelButton, f.OkButton, f.FilterButton}) labels.push_back(b->GetLabel().utf8_string());
        });
        EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
    }
    LoadLanguageTexts(0);
}

// Every button of the bottom bar is as wide as its caption needs and lies
// wholly inside the window, in each language and reading direction (the
// filter button's Arabic caption is longer than the 75 pixels it had).
TEST_F(DirSelect, BottomButtonsAreWholeInEveryLanguage) {
    const struct {
        int32_t language;
        TBiDiMode direction;
    } cases[] = {{0, bdLeftToRight}, {1, bdLeftToRight}, {13, bdRightToLeft}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadLanguageTexts(c.language);
        // Declared ahead of the dialog so that it is alive while the dialog is built and run; its
        // messages are read after the loop has ended.
        testutil::GtkComplaints complaints;
        TDirSelectDialogSpr dlg(true);
        dlg.BiDiMode = c.direction;
        dlg.NumberOfFilters = 0;
        dlg.SetInitialDir(T.Path());
        RunDialog(dlg, [&](TDirSelectForm& f) {
            ASSERT_TRUE(testutil::PumpUntil([&] { return f.FilterButton->IsShownOnScreen(); }));
            testutil::Pump(100);
            GtkAllocation window;
            gtk_widget_get_allocation(static_cast<GtkWidget*>(f.GetHandle()), &window);
            GtkWidget* top = static_cast<GtkWidget*>(f.GetHandle());
            std::vector<int> lefts;
            for (wxButton* b : {f.CancelButton, f.OkButton, f.FilterButton}) {
                SCOPED_TRACE(b->GetLabel().utf8_string());
                auto* widget = static_cast<GtkWidget*>(b->GetHandle());
                int natural = 0, x = 0, y = 0;
                // The natural width is what GTK asks for to show the button in full; an allocation
                // below it would cut the caption.
                gtk_widget_get_preferred_width(widget, nullptr, &natural);
                // Moves the button's origin into the window's coordinates, so that x can be
                // compared with the window's width. A button at x 300 and 90 wide ends at 390,
                // which must not exceed that width.
                ASSERT_TRUE(gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y));
                const int width = gtk_widget_get_allocated_width(widget);
                EXPECT_GE(width, natural);
                EXPECT_GE(width, 75);
                EXPECT_GE(x, 0);
                EXPECT_LE(x + width, window.width);
                lefts.push_back(x);
            }
            // Cancel and OK at the start, the filter button at the far end
            ASSERT_EQ(lefts.size(), 3u);
            // The positions were stored as Cancel, OK, filter button. Read right to left, the
            // start is at the right, so they must fall, as in 300, 200, 10; otherwise they must
            // rise.
            if (c.direction == bdRightToLeft)
                EXPECT_TRUE(lefts[2] < lefts[1] && lefts[1] < lefts[0]);
            else
                EXPECT_TRUE(lefts[0] < lefts[1] && lefts[1] < lefts[2]);
            if (c.direction == bdRightToLeft) testutil::Screenshot(&f, "dirselect_filter_ar");
        });
        for (const std::string& m : complaints.Messages()) ADD_FAILURE() << m;
    }
    LoadLanguageTexts(0);
}

}  // namespace
