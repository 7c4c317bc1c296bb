#include "framework/QelSplashScreen.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <functional>

#include "framework/MessageBox.h"
#include "framework/ModalDriver.h"
#include "framework/QelControlHelpers.h"
#include "support/TextScale.h"
#include "support/wx_test_util.h"

namespace {

// Without a picture the window keeps its designed size, grown as the text
// is, like every size given at 96 dpi: at the resolution the tests run at
// and at half as much again.
TEST(SplashScreenSize, WithoutAPictureItKeepsItsDesignedSize) {
  const double own = testutil::TTextResolution::Own();
  for (double dpi : {own, own * 1.5}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    testutil::TTextResolution resolution(dpi);
    ShowSplashScreen(wxImage(), 100000, 0, 0);
    TSplashScreen* s = CurrentSplashScreen();
    ASSERT_NE(s, nullptr);
    const double scale = testutil::TextScale(s);
    EXPECT_NEAR(scale, dpi / 96, 0.03);
    EXPECT_TRUE(testutil::GrownFrom96(s->GetClientSize().x, 300, scale));
    EXPECT_TRUE(testutil::GrownFrom96(s->GetClientSize().y, 200, scale));
    s->ImageClick();
    EXPECT_TRUE(testutil::WaitFor("the splash screen gone", [] { return CurrentSplashScreen() == nullptr; }));
  }
}

// A box shown while the splash screen is up (a settings error at start, a
// question soon after) is not covered by it: the splash screen goes.
TEST(SplashScreenGivesWay, ToEveryBox) {
  const struct {
    const char* Kind;
    std::function<void()> Show;
  } boxes[] = {
      {"message", [] { ShowMessageBox(nullptr, "Error", "The settings could not be read.", mbError); }},
      {"question", [] { AskYesNo(nullptr, "Confirmation", "Close the program anyway?", true); }},
      {"message form", [] { ShowMessageForm("Information", "Text", "OK"); }},
  };
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.Kind);
    ShowSplashScreen(wxImage(), 100000, 0, 0);
    ASSERT_TRUE(testutil::WaitFor("the splash screen shown", [] {
      return CurrentSplashScreen() && CurrentSplashScreen()->IsShownOnScreen();
    }));
    bool splashShown = true;
    {
      TModalDriver driver([&](wxDialog* d) {
        splashShown = CurrentSplashScreen() && CurrentSplashScreen()->IsShownOnScreen();
        dlgtest::PressKey(d, WXK_ESCAPE);
      });
      box.Show();
      EXPECT_EQ(driver.Entered, 1);
    }
    EXPECT_FALSE(splashShown) << "the splash screen covers the box";
    EXPECT_TRUE(testutil::WaitFor("the splash screen gone", [] { return CurrentSplashScreen() == nullptr; }));
  }
}

}  // namespace
