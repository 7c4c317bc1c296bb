#include "framework/ScreenScaleModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Sizes given at 96 dpi on screens of other resolutions: halves go to the
// even neighbour, and an unknown resolution counts as 96.
TEST(ScreenScale, SizesFrom96AndBack) {
  struct Case {
    int32_t Pixels;
    double PPI;
    int32_t Scaled;
    int32_t Back;  // the scaled size brought back to 96 dpi
  };
  const Case cases[] = {
      {431, 96, 431, 431},     {431, 192, 862, 431},     {431, 144, 646, 431},  // 646.5 -> 646
      {433, 144, 650, 433},                                                    // 649.5 -> 650
      {7, 120, 9, 7},          {2, 120, 2, 2},           {100, 72, 75, 100},    // 2.5 -> 2
      {100, 0, 100, 100},      {100, -1, 100, 100},      {0, 192, 0, 0},
      {-5, 192, -10, -5},      {INT32_MAX, 192, INT32_MAX, 1073741824},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleFrom96At(c.Pixels, c.PPI), c.Scaled) << c.Pixels << " at " << c.PPI;
    EXPECT_EQ(UnscaleTo96At(c.Scaled, c.PPI), c.Back) << c.Pixels << " at " << c.PPI;
  }
}

// A length kept at 96 dpi unrounded comes back to the pixel, also where the
// scale is no whole number.
TEST(ScreenScale, ExactLengthsComeBackToThePixel) {
  for (double ppi : {96.0, 120.0, 144.0, 168.0, 192.0, 100.0, 0.0})
    for (int32_t pixels : {1, 267, 400, 401, 1199, 1201})
      EXPECT_EQ(ScaleFrom96At(UnscaleTo96ExactAt(pixels, ppi), ppi), pixels) << pixels << " at " << ppi;
  EXPECT_EQ(UnscaleTo96ExactAt(300, 192), 150.0);
  EXPECT_EQ(ScaleFrom96At(140.0, 192), 280);
}

// A window keeps 1.4 inches free to the screen's edges; a screen smaller
// than the margin still leaves it a pixel.
TEST(ScreenScale, WindowsKeepTheMarginToTheScreensEdges) {
  const std::pair<double, int32_t> margins[] = {{96, 134}, {120, 168}, {144, 202}, {192, 269}, {0, 134}, {-3, 134}};
  for (const auto& [ppi, margin] : margins) EXPECT_EQ(ScreenMarginAt(ppi), margin) << ppi;
  struct Case {
    int32_t Extent, Screen;
    double PPI;
    int32_t Fitted;
  };
  const Case cases[] = {
      {800, 1000, 192, 731}, {731, 1000, 192, 731},  // just fits
      {732, 1000, 192, 731}, {550, 1000, 96, 550},   {900, 1000, 96, 866},
      {700, 800, 120, 632},  {550, 600, 96, 466},    {550, 684, 96, 550},
      {400, 480, 96, 346},   {600, 700, 96, 566},    {730, 100, 96, 1},   // never below one pixel
      {1100, 1000, 0, 866},  {INT32_MAX, 1000, 96, 866},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitToScreenAt(c.Extent, c.Screen, c.PPI), c.Fitted) << c.Extent << " on " << c.Screen << " at " << c.PPI;
}

TEST(ScreenScale, WholeScaleIsTheNearestMultipleOf96) {
  const std::pair<double, int32_t> cases[] = {{96, 1}, {120, 1}, {144, 2}, {192, 2}, {240, 2}, {288, 3},
                                              {72, 1}, {0, 1},   {30, 1}};
  for (const auto& [ppi, whole] : cases) EXPECT_EQ(WholeScaleOf(ppi), whole) << ppi;
}

}  // namespace
