#include "files/QelProgressDialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/FileListViewDialogs.h"
#include "framework/MessageBox.h"
#include "framework/ModalDriver.h"
#include "framework/QelControlHelpers.h"
#include "framework/ScreenScale.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/TextScale.h"
#include "support/wx_test_util.h"

namespace {

// A progress object whose clock the test sets.
class TManualClockProgress : public TBaseProgressDialogObj {
 public:
  TManualClockProgress(int32_t AFileCount) : TBaseProgressDialogObj(nullptr, AFileCount) {}
  uint32_t Now = 1000;

 protected:
  uint32_t TickCount() const override { return Now; }
};

TEST(ProgressDialog, ShowsCountAndBarAndRefreshesOncePerInterval) {
  TManualClockProgress p(10);
  p.ShowLabelStatus = p.ShowLabelCurrentFile = true;
  p.Show();
  ASSERT_NE(p.ProgressBar(), nullptr);
  const int32_t shown = p.RefreshCount();
  for (int i = 1; i <= 5; ++i) p.SetCurrentFile("/data/file" + std::to_string(i));
  // Five setters within the same instant: no refresh yet.
  EXPECT_EQ(p.RefreshCount(), shown);
  p.Now += 200;
  p.Refresh();
  EXPECT_EQ(p.RefreshCount(), shown + 1);
  EXPECT_EQ(p.StatusValueText(), "5 / 10");
  EXPECT_EQ(p.ProgressBar()->GetValue(), 5);
  EXPECT_EQ(p.CurrentFileValueText(), "/data/file5");
  // Unchanged counters do not refresh.
  p.Now += 500;
  p.SetSearchedFiles(0);
  EXPECT_EQ(p.RefreshCount(), shown + 1);
}

// Sizes designed at 96 dpi grow as the text does: the program's icon and
// the room around it, the room after the captions and the least width of
// Cancel; the captions' column is as wide as the widest caption measures.
// At the resolution the tests run at and at half as much again, as a
// desktop may set it while the program runs.
TEST(ProgressDialog, SizesFollowTheTextResolution) {
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(wxImage(128, 128)));
  owner->SetIcon(icon);
  wxTheApp->SetTopWindow(owner);
  const double own = testutil::TTextResolution::Own();
  for (double dpi : {own, own * 1.5}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    testutil::TTextResolution resolution(dpi);
    TManualClockProgress p(10);
    p.ShowLabelStatus = p.ShowLabelCurrentFile = true;
    p.StrCancel = "OK";  // a caption narrower than the least width
    p.Show();
    wxDialog* w = p.Window();
    ASSERT_TRUE(testutil::WaitFor("the progress window on screen", [w] { return w->IsShownOnScreen(); }));
    const double scale = testutil::TextScale(w);
    EXPECT_NEAR(scale, dpi / 96, 0.03);
    wxStaticBitmap* picture = nullptr;
    int widest = 0;
    std::vector<wxStaticText*> captions;
    for (wxWindow* c : w->GetChildren()) {
      if (auto* b = dynamic_cast<wxStaticBitmap*>(c)) picture = b;
      if (auto* t = dynamic_cast<wxStaticText*>(c);
          t && (t->GetLabel() == p.StrStatus || t->GetLabel() == p.StrCurrentFile)) {
        captions.push_back(t);
        widest = std::max(widest, t->GetTextExtent(t->GetLabel()).x);
      }
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(testutil::GrownFrom96(picture->GetSize().x, 48, scale));
    EXPECT_TRUE(testutil::GrownFrom96(picture->GetSize().y, 48, scale));
    EXPECT_TRUE(testutil::GrownFrom96(picture->GetPosition().x, 20, scale));
    EXPECT_TRUE(testutil::GrownFrom96(picture->GetPosition().y, 20, scale));
    ASSERT_EQ(captions.size(), 2u);
    for (wxStaticText* t : captions)
      EXPECT_TRUE(testutil::GrownFrom96(t->GetSize().x - widest, 20, scale)) << t->GetLabel();
    wxButton* cancel = p.CancelButton();
    // At least its least width, which a short caption does not reach.
    EXPECT_GE(cancel->GetSize().x, std::floor(80 * scale * 0.99) - 1);
    EXPECT_GT(cancel->GetSize().x, cancel->GetTextExtent(cancel->GetLabel()).x);
  }
  wxTheApp->SetTopWindow(nullptr);
  owner->Destroy();
  testutil::Pump();
}

TEST(ProgressDialog, CancelClickStopsALongSearch) {
  TempDir t{"longsearch"};
  const int kFolders = 20, kFiles = 100;
  for (int d = 0; d < kFolders; ++d) {
    const auto dir = std::filesystem::path(t.Path()) / ("d" + std::to_string(d));
    std::filesystem::create_directories(dir);
    for (int f = 0; f < kFiles; ++f) std::ofstream(dir / ("f" + std::to_string(f))) << "x";
  }
  TFileListViewModel list;
  // Each admitted file takes a moment, so the search outlasts the click.
  list.OnCanAdd = [](TFileListViewModel*, const std::string&, int32_t, bool, bool&) { wxMilliSleep(3); };
  TFileSearchProgressObj progress(nullptr);
  progress.StrCaption = "Search Folder";
  progress.Show();
  testutil::Pump(300);
  wxButton* cancel = progress.CancelButton();
  ASSERT_NE(cancel, nullptr);
  testutil::Screenshot(progress.Window(), "search_progress");
  const wxPoint c = cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2;
  const std::string cmd = "(sleep 0.5; xdotool mousemove --sync " + std::to_string(c.x) + " " +
                          std::to_string(c.y) + " click 1) &";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const int32_t added = SearchFolderWithProgress(list, t.Path(), progress);
  EXPECT_TRUE(progress.Canceled);
  EXPECT_TRUE(list.SearchAborted());
  EXPECT_GT(added, 0);
  EXPECT_LT(added, kFolders * kFiles);
  EXPECT_EQ(static_cast<int32_t>(list.Items.size()), added);
  EXPECT_NE(progress.CurrentFileValueText(), "");
  // The same (cancelled) window in a batch: the next folder is not searched.
  EXPECT_EQ(SearchFolderWithProgress(list, t.Path(), progress), 0);
}

// The progress window's buttons carry access keys by the desktop's rules in
// every language, those shown only for a question too; Alt and Cancel's
// key, pressed on the X server, cancel.
TEST(ProgressDialog, ButtonsHaveAccessKeysAndCancelAnswersItsKey) {
  for (int32_t language = 0; language < LanguageCount; ++language) {
    SCOPED_TRACE(LanguageCode(language));
    LoadLanguageTexts(language);
    TFileSearchProgressObj progress(nullptr);
    progress.StrCaption = SprText(1);
    progress.StrCancel = SprText(199);
    progress.Show();
    wxDialog* w = progress.Window();
    ASSERT_TRUE(testutil::WaitFor("the progress window on screen", [w] { return w->IsShownOnScreen(); }));
    std::vector<std::string> labels;
    for (wxWindow* c : w->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(c)) labels.push_back(b->GetLabel().utf8_string());
    EXPECT_EQ(labels.size(), 5u);
    EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
    if (language != LANG_EN && language != LANG_JA) continue;
    // "Cancel", and a Japanese caption's appended key.
    const wxRect r = w->GetScreenRect();
    testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + 5));
    testutil::Xdo("key alt+c");
    EXPECT_TRUE(testutil::WaitFor("the key to cancel", [&] { return progress.Canceled; }));
  }
  LoadLanguageTexts(LANG_EN);
}

// A window that cannot be resized is as large as its content. Under a
// window manager it learns its frame only as it is first shown, the frame
// being unknown before its first opening and again after another window
// closed. Each opening, it keeps the client area it was made with (the
// same each time) with every control inside, and GTK never lays it out
// squeezed. The progress windows and the framework's boxes, each opened
// three times in a row.
TEST(FixedSizeWindows, HoldTheirContentEachTimeTheyOpen) {
  testutil::GtkComplaints complaints;
  const bool managed = std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'") == 0;
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
  wxTheApp->SetTopWindow(owner);
  owner->Show();
  ASSERT_TRUE(testutil::WaitFor("the owner on screen", [owner] { return owner->IsShownOnScreen(); }));
  std::vector<wxSize> clients;  // of each opening of one window
  auto holds = [managed, &clients](wxWindow* AWindow) {
    EXPECT_TRUE(testutil::WaitFor("the window framed on screen", [&] {
      return AWindow->IsShownOnScreen() && (!managed || AWindow->GetSize() != AWindow->GetClientSize());
    }));
    testutil::Settle();
    const wxSize client = AWindow->GetClientSize();
    clients.push_back(client);
    for (wxWindow* c : AWindow->GetChildren()) {
      if (c->IsShown() && !c->IsTopLevel()) {
        EXPECT_TRUE(wxRect(client).Contains(c->GetRect()))
            << wxString(c->GetClassInfo()->GetClassName()).utf8_string() << " ends at " << c->GetRect().GetBottom()
            << " of " << client.y;
      }
    }
  };
  auto progress = [&holds](int32_t ACount) {
    return [&holds, ACount] {
      std::unique_ptr<TBaseProgressDialogObj> p;
      if (ACount > 0)
        p = std::make_unique<TBaseProgressDialogObj>(nullptr, ACount);
      else
        p = std::make_unique<TFileSearchProgressObj>(nullptr);
      p->ShowLabelStatus = p->ShowLabelCurrentFile = true;
      p->Show();
      holds(p->Window());
    };
  };
  auto boxed = [&holds](std::function<void()> AShow) {
    return [&holds, AShow] {
      TModalDriver driver([&holds](wxDialog* d) {
        holds(d);
        d->EndModal(wxID_CANCEL);
      });
      AShow();
    };
  };
  const struct {
    const char* Window;
    std::function<void()> Open;
  } windows[] = {
      {"progress window of a search", progress(0)},
      {"progress window with a count", progress(10)},
      {"input box", boxed([] { InputText("Name", "A name:", "OK", "Cancel", "x"); })},
      {"message box", boxed([owner] { ShowMessageBox(owner, "Tintlet", "A message.", mbError); })},
  };
  for (const auto& window : windows) {
    clients.clear();
    for (int opening = 1; opening <= 3; ++opening) {
      SCOPED_TRACE(std::string(window.Window) + ", opening " + std::to_string(opening));
      window.Open();
      ASSERT_TRUE(testutil::WaitFor("every window but the owner closed", [owner] {
        for (wxWindow* top : wxTopLevelWindows)
          if (top != owner && top->IsShownOnScreen()) return false;
        return true;
      }));
      ASSERT_EQ(clients.size(), static_cast<size_t>(opening));
      EXPECT_EQ(clients.back(), clients.front()) << clients.back().x << "x" << clients.back().y << " after "
                                                 << clients.front().x << "x" << clients.front().y;
    }
  }
  wxTheApp->SetTopWindow(nullptr);
  owner->Destroy();
  testutil::Pump();
  EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

}  // namespace
