#include "framework/QelSplashScreen.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include "framework/ScreenScale.h"
#include "support/wx_test_util.h"

namespace {

// Without a picture the window keeps its designed size, grown with the text
// resolution like every size given at 96 dpi.
TEST(SplashScreenSize, WithoutAPictureItKeepsItsDesignedSize) {
  ShowSplashScreen(wxImage(), 100000, 0, 0);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetClientSize(), ScaleFrom96(wxSize(300, 200)));
  s->ImageClick();
  EXPECT_TRUE(testutil::WaitFor("the splash screen gone", [] { return CurrentSplashScreen() == nullptr; }));
}

}  // namespace
