/*
 * Drives the info dialog through its real window and reads the results back from the child
 * controls, which are found by name. The fixture makes a fresh object for each test; Select opens
 * the dialog or changes its page, then lets pending events run. Pages and Page go through the open
 * window, so a test calls Select before using them. The texts come from a language table shared
 * beyond the object, which is why loading a language and telling the object about it are separate
 * steps.
 */
#include "framework/InfoDialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>

#include <memory>

#include "controls/StretchImage.h"
#include "framework/HTMLPanel.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/wx_test_util.h"

namespace {


// A banner: blue to teal from left to right.
wxImage Banner() {
  wxImage image(420, 60);
  // Green runs from 60 at the left to 60 + 419 / 4 = 164 at the right, and blue from 160 down to
  // 101, so every value fits a byte.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 420; ++x) image.SetRGB(x, y, 30, 60 + x / 4, 160 - y);
  return image;
}

class InfoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(0);
    Obj = std::make_unique<TInfoDialogObj>();
    Obj->SetProgID("TL");
    Obj->SetProgYear("2010");
    Obj->SetProgCompilationYear("2026");
    Obj->SetProgVersion("1.0");
    Obj->SetProgWebsite("www.quorlen.example/tintlet");
    Obj->SetProgURLRef("&rf=tlhlen261214");
    Obj->SetHasBatchVersion(true);
    Obj->SetInfoThanks({"Ilse Marrow (translation)", "Tomas Vell (icons)"});
    Obj->SetHelpTexts({846, 847, 848});
  }
  void TearDown() override {
    // The object goes first, and the pump then lets its window finish closing before the next test
    // starts.
    Obj.reset();
    testutil::Pump(50);
    // The loaded texts outlive the fixture, so a test that switched language must not leave it to
    // the next one.
    LoadLanguageTexts(0);
  }

  // Gives null when the control is missing or of another type, but needs an open window: Window()
  // itself is null before the first Select and after closing.
  wxNotebook* Pages() const { return dynamic_cast<wxNotebook*>(Obj->Window()->FindWindow("pc")); }
  THTMLPanel* Page(int32_t AId) const {
    // Page 5003 is looked up as "hp5003".
    return dynamic_cast<THTMLPanel*>(Obj->Window()->FindWindow(wxString("hp") << AId));
  }
  void Select(int32_t APage) {
    Obj->ShowInfoDialog(APage);
    testutil::Pump(100);
  }

  std::unique_ptr<TInfoDialogObj> Obj;
};

}  // namespace

TEST_F(InfoDialogTest, OpensOnAPageAndSwitchesWithoutRebuilding) {
  EXPECT_EQ(Obj->Window(), nullptr);
  Select(5000);
  wxFrame* window = Obj->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "Help and Introduction");
  EXPECT_EQ(window->GetClientSize(), wxSize(730, 600));
  ASSERT_NE(Pages(), nullptr);
  // Stops the test here on a wrong count, because the loop below asks for pages 0 to 5 by index.
  ASSERT_EQ(Pages()->GetPageCount(), 6u);
  const char* captions[] = {"Introduction", "Bugs/Improvements", "Software", "Individual", "Why Donate?",
                            "Licence/About"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Pages()->GetPageText(i), captions[i]);
  EXPECT_EQ(Pages()->GetSelection(), 0);
  for (int32_t id = 5000; id <= 5005; ++id) {
    std::string html;
    // The expected text is generated anew for each id, so the check holds whatever the wording;
    // ids 5000 to 5005 stand for tabs 0 to 5.
    Obj->FillInfoPages(html, id);
    ASSERT_NE(Page(id), nullptr) << id;
    EXPECT_EQ(Page(id)->HTML(), html) << id;
    EXPECT_EQ(Page(id)->Tag(), id);
    EXPECT_EQ(Page(id)->GetSize().y, Page(id)->ContentHeight()) << id;  // sized to its text
  }
  testutil::Screenshot(window, "infodialog_en_5000");

  // Kept to compare addresses after the switch: equal pointers show that the panel was reused.
  THTMLPanel* services = Page(5003);
  Select(5003);
  EXPECT_EQ(Obj->Window(), window);
  EXPECT_EQ(Page(5003), services);
  EXPECT_EQ(Pages()->GetSelection(), 3);
  Select(4711);  // no such page: the open page stays
  EXPECT_EQ(Pages()->GetSelection(), 3);

  for (int32_t id : {5002, 5004, 5005}) {
    Select(id);
    testutil::Screenshot(window, "infodialog_en_" + std::to_string(id));
  }
}

TEST_F(InfoDialogTest, LinksCarryTheReferralOnlyIntoTheMakersSite) {
  Select(5004);
  THTMLPanel* donate = Page(5004);
  ASSERT_EQ(donate->LayoutResult().Links().size(), 1u);
  std::string opened;
  donate->OnOpenURL = [&](const std::string& AURL) { opened = AURL; };
  const THTMLRect r = donate->LayoutResult().Links()[0].Rect;
  // Two pixels inside the corner, so the click lands within the link's rectangle.
  donate->ClickAt(r.Left + 2, r.Top + 2);
  EXPECT_EQ(opened, "http://www.quorlen.example/donate&rf=tlhlen261214");
  EXPECT_EQ(donate->LinkColor(), Obj->ColorLinks());
}

TEST_F(InfoDialogTest, LanguageSwitchRefillsTheOpenWindow) {
  bool germanAsked = false;
  // Set before the first Select, so that the opening window already gets the banner.
  Obj->OnFetchHeaderImage = [&](int32_t ALanguage, wxImage& AImage) {
    if (ALanguage == 0) AImage = Banner();
    else germanAsked = true;  // no German picture: the header hides
  };
  Select(5004);
  auto* header = dynamic_cast<TStretchImage*>(Obj->Window()->FindWindow("headerimg"));
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->IsShown());
  // The 420x60 banner is stretched in width only: its 60 rows plus one for the border make 61.
  EXPECT_EQ(header->GetSize().y, 61);  // room for the border line
  EXPECT_EQ(header->GetSize().x, Obj->Window()->GetClientSize().x);
  testutil::Screenshot(Obj->Window(), "infodialog_en_header");

  // The new texts must be in place before SetLanguage refills the window from them.
  LoadLanguageTexts(1);
  Obj->SetLanguage(1);
  testutil::Pump(100);
  EXPECT_TRUE(germanAsked);
  EXPECT_FALSE(header->IsShown());
  // The catalogue's bytes are UTF-8; a plain conversion would depend on the locale and could spoil
  // umlauts.
  EXPECT_EQ(Obj->Window()->GetTitle(), wxString::FromUTF8(SprText(811)));
  EXPECT_EQ(Pages()->GetPageText(4), wxString::FromUTF8(SprText(817)));
  const std::string html = Page(5004)->HTML();
  EXPECT_NE(html.find("<img=donde>"), std::string::npos);
  EXPECT_NE(html.find("quorlen-de.example/spenden"), std::string::npos);
  EXPECT_NE(Page(5005)->HTML().find("<b>Danke</b>"), std::string::npos);
  testutil::Screenshot(Obj->Window(), "infodialog_de_5004");
  Select(5000);
  testutil::Screenshot(Obj->Window(), "infodialog_de_5000");
  Select(5002);
  testutil::Screenshot(Obj->Window(), "infodialog_de_5002");
}

// The tabs and every page's text read in the language's direction, also
// after a switch in the open window.
TEST_F(InfoDialogTest, TabsAndTextReadInTheLanguagesDirection) {
  // The first step opens the window and the others switch it while open; going back to 0 shows
  // that right-to-left is undone as well.
  const struct {
    int32_t Language;
    bool RightToLeft;
  } steps[] = {{0, false}, {LANG_AR, true}, {0, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Language);
    LoadLanguageTexts(step.Language);
    Obj->SetLanguage(step.Language);
    Select(5000);
    EXPECT_EQ(gtk_widget_get_direction(static_cast<GtkWidget*>(Pages()->GetHandle())),
              step.RightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
    for (int32_t id : {5000, 5002, 5004, 5005}) {
      ASSERT_NE(Page(id), nullptr) << id;
      EXPECT_EQ(Page(id)->RightToLeft(), step.RightToLeft) << id;
    }
  }
}

TEST_F(InfoDialogTest, ClosingFreesTheWindowAndTheNextOpeningRebuildsIt) {
  Select(5001);
  wxFrame* first = Obj->Window();
  ASSERT_NE(first, nullptr);
  first->Close();
  testutil::Pump(100);
  wxTheApp->ProcessIdle();  // deletes windows pending destruction
  EXPECT_EQ(Obj->Window(), nullptr);
  // The pointer dangles by now; Find only compares addresses and never follows it.
  EXPECT_EQ(wxTopLevelWindows.Find(first), nullptr);

  Obj->SetHelpTexts({841, 842, 843, 844, 845, 846});  // more than five: taller
  Select(5005);
  ASSERT_NE(Obj->Window(), nullptr);
  EXPECT_EQ(Pages()->GetSelection(), 5);
  // Six help texts give 650 pixels, where the three from SetUp gave 600.
  EXPECT_EQ(Obj->Window()->GetClientSize(), wxSize(730, 650));

  // Destroying the object takes an open window with it.
  wxFrame* second = Obj->Window();
  // TearDown resets the pointer again, which does nothing on an empty one.
  Obj.reset();
  testutil::Pump(100);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(wxTopLevelWindows.Find(second), nullptr);
}

TEST_F(InfoDialogTest, WheelScrollsThePanelsOwnPage) {
  TIntArray many;
  // Repeating one text is enough to make the page long; the checks below need at least 240 pixels
  // of scrolling room.
  for (int i = 0; i < 12; ++i) many.push_back(847);
  Obj->SetHelpTexts(many);
  Select(5000);
  auto* sb = dynamic_cast<wxScrolledWindow*>(Obj->Window()->FindWindow("sb5000"));
  ASSERT_NE(sb, nullptr);
  THTMLPanel* hp = Page(5000);
  ASSERT_GT(hp->GetSize().y, sb->GetClientSize().y);  // the page needs scrolling

  // Sends the event to the panel, not to the scrolled window around it, and returns that window's
  // offset. GetViewStart counts in scroll units, hence the multiplication to get pixels.
  auto wheel = [&](int ARotation) {
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.SetEventObject(hp);
    e.m_wheelRotation = ARotation;
    e.m_wheelDelta = 120;
    e.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    hp->GetEventHandler()->ProcessEvent(e);
    testutil::Pump(30);
    int x = 0, y = 0, ppux = 0, ppuy = 0;
    sb->GetViewStart(&x, &y);
    sb->GetScrollPixelsPerUnit(&ppux, &ppuy);
    return y * ppuy;
  };
  EXPECT_EQ(wheel(-120), 120);  // wheel down: the page moves up by the delta
  EXPECT_EQ(wheel(-120), 240);
  EXPECT_EQ(wheel(120), 120);
  // Each call starts where the last one ended: 120 - 1200 would be -1080, so the view stops at the
  // top.
  EXPECT_EQ(wheel(1200), 0);
}
