// A framework program's windows through the shared layout check, in
// English, Japanese and Arabic: the main window with its file list's
// columns, every settings page (the declared page with its long check-box
// caption, the save page) as the window first opens at it, and the filter,
// columns, folder and font dialogs. The layout matrix runs these at 96, 144
// and 192 dpi, each way of setting the resolution.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ExampleFixture.h"
#include "ExampleProgram.h"
#include "controls/QelFontSelectDialog.h"
#include "files/FileListViewSpr.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelFileListViewColumnsDialog.h"
#include "framework/SettingsWindow.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/LayoutCheck.h"
#include "support/SettingsPages.h"
#include "support/wx_test_util.h"

namespace {

const int32_t kLanguages[] = {LANG_EN, LANG_JA, LANG_AR};

class LayoutMatrixExample : public ExampleFixture {
 protected:
  void SetUp() override {
    ExampleFixture::SetUp();
    Frame = new TExampleFrame();
    Frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the example's main window to show", [&] { return Frame->IsShownOnScreen(); }));
    testutil::Settle();
  }
  // A whole switch, as the program's own language command makes it.
  void SwitchTo(int32_t ALanguage) {
    Frame->VP().SettingsLanguageChange(ALanguage);
    ASSERT_EQ(Frame->VP().Language(), ALanguage);
    testutil::Settle();
  }
};

// The main window: its button row and its list, each column as wide as its
// header's text; German as well, whose button captions are the longest.
TEST_F(LayoutMatrixExample, MainWindowAndListColumns) {
  for (const int32_t lang : {LANG_EN, LANG_JA, LANG_AR, LANG_DE}) {
    const std::string code = LanguageCode(lang);
    SwitchTo(lang);
    EXPECT_LAYOUT_WHOLE(Frame, code + ", main window");
    testutil::Screenshot(Frame, "layout_example_main_" + code);
  }
}

// Every page as the settings window first opens at it.
TEST_F(LayoutMatrixExample, EverySettingsPageAtItsFirstOpening) {
  std::vector<int32_t> tags;
  S().ShowSettingsWindow(0);
  ASSERT_TRUE(testutil::WaitFor("the settings window to show", [&] { return Window() && Window()->IsShownOnScreen(); }));
  tags = testutil::SettingsPageTags(Window());
  CloseSettings();
  ASSERT_GE(tags.size(), 3u);
  for (const int32_t lang : kLanguages) {
    const std::string code = LanguageCode(lang);
    SwitchTo(lang);
    for (const int32_t tag : tags) {
      S().ShowSettingsWindow(tag);
      ASSERT_TRUE(
          testutil::WaitFor("the settings window to show", [&] { return Window() && Window()->IsShownOnScreen(); }));
      testutil::Settle();
      const std::string page = Window()->PageControl()->GetCurrentPage()->GetName().utf8_string();
      const wxSize size = Window()->GetSize();
      EXPECT_LAYOUT_WHOLE(Window(), code + ", settings page " + page + " (tag " + std::to_string(tag) + ") in " +
                                        std::to_string(size.x) + "x" + std::to_string(size.y));
      testutil::ExpectGrownToPage(Window(), code + ", settings page " + page);
      testutil::Screenshot(Window(), "layout_example_settings_" + code + "_" + page);
      CloseSettings();
    }
  }
  SwitchTo(LANG_EN);
}

// Made as narrow as it goes on one page and turned to the next, the
// settings window asks for what that page needs, declared pages included,
// as much as when it first opened at it.
TEST_F(LayoutMatrixExample, SettingsPageLeastWidthDoesNotDependOnThePageBefore) {
  auto open = [&](int32_t ATag) {
    S().ShowSettingsWindow(ATag);
    EXPECT_TRUE(testutil::WaitFor("the settings window to show", [&] { return Window() && Window()->IsShownOnScreen(); }));
    testutil::Settle();
    return Window();
  };
  for (const int32_t lang : kLanguages) {
    const std::string code = LanguageCode(lang);
    SwitchTo(lang);
    std::vector<int32_t> tags;
    ASSERT_NE(open(0), nullptr);
    tags = testutil::SettingsPageTags(Window());
    CloseSettings();
    testutil::ExpectLeastWidthsWhateverThePageBefore(tags, open, [&] { CloseSettings(); }, code);
  }
  SwitchTo(LANG_EN);
}

// The file list's filter (both pages) and columns dialogs, the folder dialog
// of the program's button (with its filters shown) and the font dialog
// (with its options shown).
TEST_F(LayoutMatrixExample, Dialogs) {
  TFileListViewSpr* list = Frame->List();
  for (const int32_t lang : kLanguages) {
    const std::string code = LanguageCode(lang);
    SwitchTo(lang);
    testutil::InModalLoop([&] { list->ShowFilterDialog(); }, [&] {
      ASSERT_TRUE(testutil::WaitFor("the filter dialog to show", [&] {
        auto* d = list->RunningFilterDialog();
        return d && d->Form() && d->Form()->IsShownOnScreen();
      }));
      TFileFilterOptionsDialog& d = *list->RunningFilterDialog();
      testutil::Settle();
      for (size_t page = 0; page < d.Pages()->GetPageCount(); ++page) {
        d.Pages()->SetSelection(page);
        testutil::Settle();
        EXPECT_LAYOUT_WHOLE(d.Form(), code + ", filter dialog page " + std::to_string(page));
        testutil::Screenshot(d.Form(), "layout_example_filter_" + code + "_" + std::to_string(page));
      }
      d.Form()->EndModal(wxID_CANCEL);
    });
    testutil::InModalLoop([&] { list->ShowColumnsDialog(); }, [&] {
      ASSERT_TRUE(testutil::WaitFor("the columns dialog to show", [&] {
        auto* d = list->RunningColumnsDialog();
        return d && d->Form() && d->Form()->IsShownOnScreen();
      }));
      testutil::Settle();
      wxDialog* form = list->RunningColumnsDialog()->Form();
      EXPECT_LAYOUT_WHOLE(form, code + ", columns dialog");
      testutil::Screenshot(form, "layout_example_columns_" + code);
      form->EndModal(wxID_CANCEL);
    });
    testutil::InModalLoop(
        [&] { PressFolderButton(); },
        [&] {
          ASSERT_TRUE(testutil::WaitFor("the folder dialog to show",
                                        [&] { return OpenTopLevel<TDirSelectForm>() != nullptr; }));
          TDirSelectForm* form = OpenTopLevel<TDirSelectForm>();
          testutil::Settle();
          EXPECT_LAYOUT_WHOLE(form, code + ", folder dialog");
          form->ExpandFilters();
          testutil::Settle();
          EXPECT_LAYOUT_WHOLE(form, code + ", folder dialog with its filters");
          testutil::Screenshot(form, "layout_example_folder_" + code);
          form->EndModal(wxID_CANCEL);
        });
    {
      TFontSelectDialogSpr fonts = ThreeFaceFontChooser();
      wxDialog* form = ShowFontChooser(fonts);
      testutil::Settle();
      EXPECT_LAYOUT_WHOLE(form, code + ", font dialog");
      fonts.ShowAdvanced();
      testutil::Settle();
      EXPECT_LAYOUT_WHOLE(form, code + ", font dialog with its options");
      testutil::Screenshot(form, "layout_example_font_" + code);
      fonts.CloseWindow();
      EXPECT_TRUE(testutil::WaitForGone(form, "the font dialog"));
    }
  }
  SwitchTo(LANG_EN);
}

// A program whose main window is designed whole, with a menu bar of its
// own that the application object makes four menus long, starting with no
// stored size: GTK never gives the menu bar less than its menus need. The
// first window of a process under a window manager is the one at stake
// (later ones know the frame's size), so each language runs in a process of
// its own under openbox as well.
class ExampleFourMenus : public ExampleFixture, public testing::WithParamInterface<int32_t> {};

TEST_P(ExampleFourMenus, FirstShowWithoutStoredSize) {
  const std::string code = LanguageCode(GetParam());
  std::filesystem::remove_all(GetSettingsDirectory("FrameworkExample"));
  {
    std::ofstream cfg(ProgDir.File("lang.cfg"), std::ios::binary | std::ios::trunc);
    cfg << "lang=" << code;
  }
  Frame = new TExampleFrame(true);
  ASSERT_EQ(Frame->VP().Language(), GetParam());
  ASSERT_NE(Frame->GetMenuBar(), nullptr);
  ASSERT_EQ(Frame->GetMenuBar()->GetMenuCount(), 4u);
  Frame->Show();
  ASSERT_TRUE(testutil::WaitFor("the example's main window to show", [&] { return Frame->IsShownOnScreen(); }));
  testutil::Settle();
  auto* bar = static_cast<GtkWidget*>(Frame->GetMenuBar()->GetHandle());
  int least = 0, natural = 0;
  gtk_widget_get_preferred_width(bar, &least, &natural);
  EXPECT_GE(gtk_widget_get_allocated_width(bar), least);
  testutil::Screenshot(Frame, "example_four_menus_" + code);
  // The fixture fails on any GTK complaint.
}

// The languages the program offers.
INSTANTIATE_TEST_SUITE_P(Languages, ExampleFourMenus, testing::Values(LANG_EN, LANG_DE, LANG_AR),
                         [](const testing::TestParamInfo<int32_t>& AInfo) { return LanguageCode(AInfo.param); });

}  // namespace
