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

// Every top-level window's frame on a table of work areas: a wanted size
// that leaves the margin free stays, a larger one is cut to the margin but
// never below what the window needs, a smaller one grows to that need,
// nothing ends outside the work area,
// and the frame moves only as far as it takes to lie inside it.
TEST(ScreenScale, FramesFitTheWorkAreaOfEveryScreen) {
  struct Case {
    const char* Name;
    TScreenRect Frame;
    int32_t NeededWidth, NeededHeight;
    TScreenRect Area;
    double PPI;
    TScreenRect Fitted;
  };
  const Case cases[] = {
      // Fits with the margin: kept where it is.
      {"small window", {100, 50, 600, 400}, 300, 200, {0, 0, 1366, 768}, 96, {100, 50, 600, 400}},
      // A designed size larger than the screen less its margin is cut to it
      // (134 px at 96 dpi, 168 at 120, 202 at 144, 269 at 192).
      {"designed 1366", {0, 0, 1400, 800}, 500, 300, {0, 0, 1366, 768}, 96, {0, 0, 1232, 634}},
      {"designed 1280", {0, 0, 1400, 1100}, 500, 300, {0, 0, 1280, 1024}, 96, {0, 0, 1146, 890}},
      {"designed 1600@120", {0, 0, 1600, 900}, 600, 400, {0, 0, 1600, 900}, 120, {0, 0, 1432, 732}},
      {"designed 1920@144", {0, 0, 1950, 1100}, 600, 400, {0, 0, 1920, 1080}, 144, {0, 0, 1718, 878}},
      {"designed 1920@192", {0, 0, 1950, 1250}, 1000, 600, {0, 0, 1920, 1200}, 192, {0, 0, 1651, 931}},
      // Where the window needs more than that, the margin gives way, down to
      // nothing: the settings window at 192 dpi on 1600 x 900 ended 41 px
      // below the screen; it now ends at its bottom.
      {"needs between", {0, 0, 1440, 966}, 1300, 966, {0, 0, 1600, 900}, 192, {0, 0, 1331, 900}},
      {"needs 1440 on 1366", {0, 0, 1488, 700}, 1440, 600, {0, 0, 1366, 768}, 96, {0, 0, 1366, 634}},
      {"needs the area", {0, 0, 1440, 1159}, 1440, 1159, {0, 0, 1280, 1024}, 96, {0, 0, 1280, 1024}},
      // Placed below or right of the area, moved back as little as it takes;
      // a work area that starts below a panel keeps the frame below it.
      {"off the bottom", {200, 135, 1000, 966}, 900, 966, {0, 0, 1920, 1080}, 144, {200, 114, 1000, 966}},
      {"off the right", {1000, 10, 800, 300}, 0, 0, {0, 0, 1366, 768}, 96, {566, 10, 800, 300}},
      {"above the panel", {-30, 5, 400, 300}, 0, 0, {0, 30, 1280, 994}, 96, {0, 30, 400, 300}},
      {"second monitor", {2900, 100, 1500, 500}, 0, 0, {1920, 0, 2560, 1440}, 192, {2900, 100, 1500, 500}},
      {"second monitor cut", {3000, 100, 2500, 500}, 2400, 0, {1920, 0, 2560, 1440}, 192, {2080, 100, 2400, 500}},
      // Below what it needs, grown back to it as far as the area goes: the
      // window manager cut the settings window at 192 dpi on 1280 x 1024
      // to 1001 px, 23 short of the work area, while its page scrolled.
      {"wanted below needed", {0, 0, 300, 200}, 500, 400, {0, 0, 1366, 768}, 96, {0, 0, 500, 400}},
      {"cut by the window manager", {0, 0, 1212, 1001}, 1212, 1214, {0, 0, 1280, 1024}, 192, {0, 0, 1212, 1024}},
      // Never below one pixel, also on a screen smaller than the margin or
      // with a needed size past every bound.
      {"tiny screen", {0, 0, 730, 500}, 0, 0, {0, 0, 100, 80}, 96, {0, 0, 1, 1}},
      {"huge", {INT32_MAX - 5, 0, INT32_MAX, INT32_MAX}, INT32_MAX, INT32_MAX, {0, 0, 3840, 2160}, 192,
       {0, 0, 3840, 2160}},
      {"no margin known", {0, 0, 2000, 2000}, 0, 0, {0, 0, 1920, 1200}, 0, {0, 0, 1786, 1066}},
  };
  for (const Case& c : cases) {
    const TScreenRect r = FitFrameToWorkAreaAt(c.Frame, c.NeededWidth, c.NeededHeight, c.Area, c.PPI);
    EXPECT_EQ(r, c.Fitted) << c.Name << ": " << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
    // Inside the work area whatever the case.
    EXPECT_GE(r.X, c.Area.X) << c.Name;
    EXPECT_GE(r.Y, c.Area.Y) << c.Name;
    EXPECT_LE(int64_t{r.X} + r.Width, int64_t{c.Area.X} + c.Area.Width) << c.Name;
    EXPECT_LE(int64_t{r.Y} + r.Height, int64_t{c.Area.Y} + c.Area.Height) << c.Name;
  }
}

// Fitted twice, a frame stays where the first fit put it: the second fit,
// once the window manager's frame is known, changes nothing it need not.
TEST(ScreenScale, FittingAFittedFrameChangesNothing) {
  const TScreenRect areas[] = {{0, 0, 1366, 768},   {0, 0, 1280, 1024},  {0, 0, 1600, 900},  {0, 0, 1920, 1080},
                               {0, 0, 1920, 1200},  {0, 0, 2560, 1440},  {0, 0, 3840, 2160}, {0, 24, 1366, 744}};
  for (const TScreenRect& area : areas)
    for (double ppi : {96.0, 120.0, 144.0, 192.0})
      for (int32_t w : {200, 1300, 2000, 4000})
        for (int32_t needed : {0, 700, 1500, 5000}) {
          const TScreenRect once = FitFrameToWorkAreaAt({area.Width / 2, area.Height / 2, w, w / 2}, needed,
                                                        needed / 2, area, ppi);
          EXPECT_EQ(FitFrameToWorkAreaAt(once, needed, needed / 2, area, ppi), once)
              << area.Width << "x" << area.Height << " at " << ppi << ", " << w << " needing " << needed;
        }
}

TEST(ScreenScale, WholeScaleIsTheNearestMultipleOf96) {
  const std::pair<double, int32_t> cases[] = {{96, 1}, {120, 1}, {144, 2}, {192, 2}, {240, 2}, {288, 3},
                                              {72, 1}, {0, 1},   {30, 1}};
  for (const auto& [ppi, whole] : cases) EXPECT_EQ(WholeScaleOf(ppi), whole) << ppi;
}

}  // namespace
