#include "framework/QelSplashScreen.h"

#include <gtest/gtest.h>
#include <wx/image.h>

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

}  // namespace
