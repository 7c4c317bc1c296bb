#include "files/QelFileFilterOptionsDialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <functional>
#include <string>
#include <vector>

#include "controls/OptionsPanel.h"
#include "files/FileListViewOpsModel.h"
#include "framework/QelControlHelpers.h"
#include "framework/ScreenScale.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

using testutil::Click;
using testutil::Xdo;

// Runs AAction inside the modal loop; the helper cancels the dialog when
// the action did not end it.
int RunModal(TFileFilterOptionsDialog& ADialog, const std::function<void()>& AAction) {
  wxTheApp->CallAfter([&] {
    testutil::Pump(300);
    AAction();
    if (ADialog.Form() && ADialog.Form()->IsModal()) ADialog.Form()->EndModal(wxID_CANCEL);
  });
  return ADialog.Execute();
}

// The least client height: AHeight at 96 dpi, larger where text is laid out
// larger, but never more than the first height, which fits the screen.
int LeastClientHeight(TFileFilterOptionsDialog&, int AHeight) {
  const int first = FitToScreenAt(ScaleFrom96(550), wxDisplay(0u).GetGeometry().height, ScreenPixelsPerInch());
  return std::min(ScaleFrom96(AHeight), first);
}

// Any complaint of GTK while the dialog is built, shown or closed fails the
// test: mostly a box allocated less than it needs.
class FilterOptionsDialog : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::vector<std::string> said = Complaints.Messages();
    EXPECT_TRUE(said.empty()) << said.size() << " GTK complaints, the first: " << said.front();
  }
  testutil::GtkComplaints Complaints;
};

TEST_F(FilterOptionsDialog, FormatBoxesTickedPerValueAndAllWhenEveryBoxIsTicked) {
  TFileFilterOptionsDialog dlg;
  dlg.StrCaption = "Filter";
  dlg.FilterExtensionGeneral = "jpg,png,gif";
  dlg.FilterExtensionCurrent = "png";
  dlg.ShowFilterFileType = true;
  dlg.FilterFileType = "image,audio";
  const int r = RunModal(dlg, [&] {
    TOptionsPanel* formats = dlg.ExtensionPanel();
    ASSERT_NE(formats, nullptr);
    EXPECT_EQ(dlg.ExtensionEdit(), nullptr);
    ASSERT_EQ(formats->OptionCount(), 3);
    EXPECT_EQ(formats->RowCount(), 1);
    EXPECT_FALSE(formats->Box(0)->GetValue());
    EXPECT_TRUE(formats->Box(1)->GetValue());
    ASSERT_NE(dlg.FileTypePanel(), nullptr);
    EXPECT_EQ(dlg.FileTypePanel()->OptionCount(), 13);
    EXPECT_EQ(dlg.Form()->GetMinClientSize().y, LeastClientHeight(dlg, 500));
    testutil::Screenshot(dlg.Form(), "filter_dialog");
    Click(formats->Box(0), 6);
    Click(formats->Box(2), 6);
    Click(dlg.OkButton());
  });
  EXPECT_EQ(r, wxID_OK);
  EXPECT_EQ(dlg.FilterExtensionCurrent, "all");
  EXPECT_EQ(dlg.FilterFileType, "audio,image");
}

TEST_F(FilterOptionsDialog, TypedNameAndExtensionAreWrittenBackTrimmed) {
  TFileFilterOptionsDialog dlg;
  dlg.UpdateFileListAfterFilterChange = anaOptNever;
  dlg.FilterFileType = "text";
  const int r = RunModal(dlg, [&] {
    EXPECT_EQ(dlg.ExtensionPanel(), nullptr);
    EXPECT_EQ(dlg.FileTypePanel(), nullptr);
    EXPECT_EQ(dlg.Form()->GetMinClientSize().y, LeastClientHeight(dlg, 350));
    EXPECT_FALSE(dlg.OnlyTextBox()->IsShown());
    EXPECT_TRUE(dlg.UpdateRadio(anaOptNever)->GetValue());
    Click(dlg.NameEdit());
    Xdo("type --delay 20 ' report*'");
    Click(dlg.ExtensionEdit());
    Xdo("type --delay 20 ' -tmp,bak '");
    Click(dlg.MatchCaseBox(), 6);
    dlg.Pages()->SetSelection(1);
    testutil::Pump(200);
    Click(dlg.UpdateRadio(anaOptAlways), 6);
    Click(dlg.SingleFilesRadio(), 6);
    Click(dlg.OkButton());
  });
  EXPECT_EQ(r, wxID_OK);
  EXPECT_EQ(dlg.FilterNameStr, " report*");  // as typed
  EXPECT_EQ(dlg.FilterExtensionCurrent, "-tmp,bak");
  EXPECT_FALSE(dlg.FilterNameMatchCase);
  EXPECT_EQ(dlg.UpdateFileListAfterFilterChange, anaOptAlways);
  EXPECT_TRUE(dlg.ApplyFilterForSingleFiles);
  EXPECT_EQ(dlg.FilterFileType, "text");  // no file-type section: untouched
}

TEST_F(FilterOptionsDialog, CancelStillWritesTheControlsBackAndAReopenKeepsThem) {
  TFileFilterOptionsDialog dlg;
  dlg.ShowOptionOnlyTextFiles = true;
  dlg.BidiMode = bdRightToLeft;
  int r = RunModal(dlg, [&] {
    EXPECT_TRUE(dlg.OnlyTextBox()->IsShown());
    EXPECT_GT(dlg.CancelButton()->GetPosition().x, dlg.OkButton()->GetPosition().x);
    Click(dlg.HiddenBox(), 6);
    Click(dlg.OnlyTextBox(), 6);
    Click(dlg.SubDirsBox(), 6);
    Click(dlg.CancelButton());
  });
  EXPECT_EQ(r, wxID_CANCEL);
  EXPECT_TRUE(dlg.AddHiddenFiles);
  EXPECT_TRUE(dlg.AddOnlyTextFiles);
  EXPECT_FALSE(dlg.SearchSubDirs);
  // The same window again, as the user left it.
  r = RunModal(dlg, [&] { EXPECT_TRUE(dlg.HiddenBox()->GetValue()); });
  EXPECT_EQ(r, wxID_CANCEL);
}

// Under a window manager GTK may report the window shown only after it has
// ended and its object is gone (the window itself is deleted at idle time):
// that late show, and what it queues, must not reach the object. Its
// storage is overwritten so that any use of it fails.
TEST_F(FilterOptionsDialog, ShownLateAfterItsObjectIsGone) {
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(mode == bdLeftToRight ? "left to right" : "right to left");
    alignas(TFileFilterOptionsDialog) unsigned char storage[sizeof(TFileFilterOptionsDialog)];
    auto* dlg = new (storage) TFileFilterOptionsDialog;
    dlg->BidiMode = mode;
    wxTheApp->CallAfter([dlg] { dlg->Form()->EndModal(wxID_CANCEL); });
    EXPECT_EQ(dlg->Execute(), wxID_CANCEL);
    wxWeakRef<wxDialog> form(dlg->Form());
    dlg->~TFileFilterOptionsDialog();
    std::memset(storage, 0xA5, sizeof storage);
    ASSERT_TRUE(form);
    wxShowEvent late(form->GetId(), true);
    late.SetEventObject(form.get());
    form->HandleWindowEvent(late);
    // Idle time runs the pending calls and deletes the window, as the event
    // loop would.
    EXPECT_TRUE(testutil::PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return !form;
    })) << "the window was never destroyed";
  }
}

// The whole window reads in its language's direction: in a right-to-left
// one the tab bar, every row of both pages and each control's own text are
// the mirror image of the left-to-right window, as its buttons are.
TEST_F(FilterOptionsDialog, TabsAndPagesReadInTheLanguagesDirection) {
  struct Side {
    wxWindow* Control;
    int Near;  // distance to the page's edge the text starts from
  };
  std::vector<std::vector<int>> nearEdges;
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    const bool rtl = mode == bdRightToLeft;
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    TFileFilterOptionsDialog dlg;
    dlg.BidiMode = mode;
    std::vector<int> edges;
    RunModal(dlg, [&] {
      const GtkTextDirection wanted = rtl ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
      EXPECT_EQ(gtk_widget_get_direction(static_cast<GtkWidget*>(dlg.Pages()->GetHandle())), wanted);
      for (size_t page = 0; page < dlg.Pages()->GetPageCount(); ++page) {
        dlg.Pages()->SetSelection(page);
        testutil::Pump(200);
        wxWindow* p = dlg.Pages()->GetPage(page);
        const int width = p->GetClientSize().x;
        std::function<void(wxWindow*)> walk = [&](wxWindow* AParent) {
          for (wxWindow* c : AParent->GetChildren()) {
            if (!c->IsShown()) continue;
            if (!c->GetChildren().empty()) {
              walk(c);
              continue;
            }
            const wxRect r(testutil::ScreenOrigin(c) - testutil::ScreenOrigin(p), c->GetSize());
            edges.push_back(rtl ? width - r.GetRight() - 1 : r.x);
            EXPECT_EQ(gtk_widget_get_direction(static_cast<GtkWidget*>(c->GetHandle())), wanted)
                << c->GetClassInfo()->GetClassName() << " " << c->GetLabel();
          }
        };
        walk(p);
      }
    });
    nearEdges.push_back(edges);
  }
  // Each control as far from the right edge as it was from the left one.
  ASSERT_EQ(nearEdges.size(), 2u);
  EXPECT_FALSE(nearEdges[0].empty());
  EXPECT_EQ(nearEdges[1], nearEdges[0]);
}

}  // namespace
