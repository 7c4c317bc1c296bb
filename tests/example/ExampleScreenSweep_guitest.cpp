// The example program's windows on one screen of the sweep (the test
// command runs this once per screen size and resolution, under openbox): in
// English, Japanese and Arabic, the main window, every settings page (the
// window opened at it, and the save page opened by the program's button as
// the user opens it), the filter, columns, folder and font choosers, the
// progress and list information windows and the action-list editor, each
// with its frame inside the work area wherever its least size fits there,
// nothing cut, the same size each time it is opened the same way, and each
// read in the language's direction: in Arabic its notebooks, lists and
// texts from the right and, where controls stand side by side, in the
// mirrored order of the English run; on the settings pages also each
// control at a start margin on the other side, reading right to left, and
// Tab going through the page in reading order. The test command runs it
// once more on an Arabic desktop.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExampleFixture.h"
#include "ExampleProgram.h"
#include "controls/QelFontSelectDialog.h"
#include "files/FileListViewDialogs.h"
#include "files/FileListViewSpr.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelFileListViewColumnsDialog.h"
#include "files/QelProgressDialogs.h"
#include "framework/SettingsWindow.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SettingsContainerActionListDialogsSpr.h"
#include "support/LayoutCheck.h"
#include "support/ScreenSweep.h"
#include "support/SettingsPages.h"
#include "support/wx_test_util.h"

namespace {

const int32_t kLanguages[] = {LANG_EN, LANG_JA, LANG_AR};

class ScreenSweep : public ExampleFixture {
 protected:
  void SetUp() override {
    if (!testutil::ScreenSweepRuns()) GTEST_SKIP() << "runs in the sweep over screens (TINTLET_SCREEN_SWEEP)";
    ExampleFixture::SetUp();
    Frame = new TExampleFrame();
    Frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the example's main window to show", [&] { return Frame->IsShownOnScreen(); }));
    testutil::Settle();
  }
  void TearDown() override {
    if (testutil::ScreenSweepRuns()) ExampleFixture::TearDown();
  }
  TSOWindow* OpenAt(int32_t ATag) {
    S().ShowSettingsWindow(ATag);
    EXPECT_TRUE(
        testutil::WaitFor("the settings window to show", [&] { return Window() && Window()->IsShownOnScreen(); }));
    testutil::Settle();
    return Window();
  }
  // A window as the sweep holds every window: inside the work area, read
  // in its language's direction, the same size as when first opened this
  // way, and (the first time) whole; with ARows its controls side by side
  // in the mirrored order of the left-to-right run.
  // With AStarts also its controls at a start margin on the other side,
  // each toolkit control reading in the direction.
  void Check(wxTopLevelWindow* AWindow, const std::string& AWhere, int ARound, bool ARows = true,
             bool AStarts = false) {
    testutil::ExpectFrameInWorkArea(AWindow, AWhere);
    testutil::ExpectReadsInItsLanguagesDirection(AWindow, RightToLeft, AWhere);
    testutil::Settle();
    Sizes.Expect(AWindow, AWhere);
    if (ARound == 0) {
      EXPECT_LAYOUT_WHOLE(AWindow, AWhere);
      if (ARows) Rows.Expect(AWindow, AWhere.substr(Code.size()), RightToLeft, AWhere, AStarts);
      if (AStarts) testutil::ExpectControlsReadInItsLanguagesDirection(AWindow, RightToLeft, AWhere);
      if (auto* settings = dynamic_cast<TSOWindow*>(AWindow); settings && AStarts)
        testutil::ExpectTabFollowsReading(settings->PageControl()->GetCurrentPage(), RightToLeft, AWhere);
    }
  }
  static std::string Screen(wxWindow* AWindow) {
    const wxRect area = ScreenWorkArea(AWindow);
    return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " +
           std::to_string(static_cast<int>(ScreenPixelsPerInch())) + " dpi";
  }
  testutil::TSizesSeen Sizes;
  testutil::TRowOrders Rows;
  std::string Code;          // the screen and language of the windows checked
  bool RightToLeft = false;  // their language's direction
};

TEST_F(ScreenSweep, FrameworkWindows) {
  std::vector<int32_t> tags;
  ASSERT_NE(OpenAt(0), nullptr);
  tags = testutil::SettingsPageTags(Window());
  CloseSettings();
  ASSERT_GE(tags.size(), 3u);
  TFileListViewSpr* list = Frame->List();
  for (const int32_t lang : kLanguages) {
    const std::string code = Screen(Frame) + ", " + LanguageCode(lang);
    Frame->VP().SettingsLanguageChange(lang);
    ASSERT_EQ(Frame->VP().Language(), lang);
    Code = code;
    RightToLeft = IsRightToLeftLanguage(lang);
    testutil::Settle();
    Check(Frame, code + ", main window", 0);
    for (int round = 0; round < 2; ++round) {
      for (const int32_t tag : tags) {
        TSOWindow* s = OpenAt(tag);
        ASSERT_NE(s, nullptr);
        const std::string where = code + ", settings page " + s->PageControl()->GetCurrentPage()->GetName().utf8_string();
        Check(s, where, round, true, true);
        testutil::ExpectGrownToPage(s, where);
        CloseSettings();
      }
      // Opened on the save page by the program's button, as the user does.
      TSOWindow* s = OpenSettings();
      ASSERT_NE(s, nullptr);
      Check(s, code + ", settings window from the program's button", round, true, true);
      testutil::ExpectGrownToPage(s, code + ", settings window from the program's button");
      // Turned to every page, it keeps its width or grows to the widest
      // page's least width, never by more (each turn once added a scroll
      // bar's width).
      int widest = s->GetSize().x;
      for (size_t i = 0; i < s->PageControl()->GetPageCount(); ++i) {
        s->PageControl()->SetSelection(i);
        testutil::Settle();
        widest = std::max(widest, s->GetMinSize().x);
        EXPECT_LE(s->GetSize().x, widest) << code << ", settings window turned to page " << i;
        testutil::ExpectFrameInWorkArea(s, code + ", settings window turned to page " + std::to_string(i));
      }
      CloseSettings();

      // The list's own dialogs, as its commands open them.
      auto checkListDialog = [&](auto AShow, auto ARunning, const std::string& AName) {
        testutil::InModalLoop(AShow, [&] {
          ASSERT_TRUE(testutil::WaitFor("the " + AName + " to show", [&] {
            auto* d = ARunning();
            return d && d->Form() && d->Form()->IsShownOnScreen();
          }));
          Check(ARunning()->Form(), code + ", " + AName, round);
          ARunning()->Form()->EndModal(wxID_CANCEL);
        });
      };
      checkListDialog([&] { list->ShowFilterDialog(); }, [&] { return list->RunningFilterDialog(); }, "filter dialog");
      checkListDialog([&] { list->ShowColumnsDialog(); }, [&] { return list->RunningColumnsDialog(); },
                      "columns dialog");
      testutil::InModalLoop([&] { PressFolderButton(); }, [&] {
        ASSERT_TRUE(
            testutil::WaitFor("the folder dialog to show", [&] { return OpenTopLevel<TDirSelectForm>() != nullptr; }));
        TDirSelectForm* form = OpenTopLevel<TDirSelectForm>();
        Check(form, code + ", folder dialog", round);
        form->EndModal(wxID_CANCEL);
      });
      {
        TFontSelectDialogSpr fonts = ThreeFaceFontChooser();
        wxDialog* form = ShowFontChooser(fonts);
        Check(form, code + ", font dialog", round);
        fonts.CloseWindow();
        EXPECT_TRUE(testutil::WaitForGone(form, "the font dialog"));
      }
      {
        TBaseProgressDialogObj progress(Frame, 10);
        progress.ShowLabelStatus = progress.ShowLabelCurrentFile = true;
        progress.Show();
        wxDialog* form = progress.Window();
        ASSERT_TRUE(testutil::WaitFor("the progress window to show", [&] { return form->IsShownOnScreen(); }));
        Check(form, code + ", progress window", round);
      }
      testutil::InModalLoop(
          [&] { ShowListInfoWindow(Frame, SprText(1), std::string(300, 'W') + "\nTotal 4\nOther 1\n"); }, [&] {
            ASSERT_TRUE(testutil::WaitFor("the list information window to show", [] {
              return !testutil::ModalDialogs().empty() && testutil::ModalDialogs().back()->IsShownOnScreen();
            }));
            wxDialog* form = testutil::ModalDialogs().back();
            Check(form, code + ", list information window", round, false);
            form->EndModal(wxID_CANCEL);
          });
      {
        auto* editor = new TSettingsContainerActionListEditorSpr(Frame);
        editor->Show();
        ASSERT_TRUE(testutil::WaitFor("the action-list editor to show", [&] { return editor->IsShownOnScreen(); }));
        // Shown without a list: read in the direction, its place and size
        // (its layout is checked with a list in its own tests).
        const std::string where = code + ", action-list editor";
        testutil::ExpectFrameInWorkArea(editor, where);
        testutil::ExpectReadsInItsLanguagesDirection(editor, RightToLeft, where);
        testutil::Settle();
        Sizes.Expect(editor, where);
        if (round == 0) {
          Rows.Expect(editor, where.substr(Code.size()), RightToLeft, where);
          testutil::Screenshot(editor, "actionlist_editor_" + LanguageCode(lang));
        }
        editor->Destroy();
        EXPECT_TRUE(testutil::WaitForGone(editor, "the action-list editor"));
      }
    }
  }
}

}  // namespace
