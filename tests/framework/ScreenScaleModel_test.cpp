#include "framework/ScreenScaleModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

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

// Windows on desktops of several monitors (work areas; the first is the
// primary one): a window that opens goes on the monitor of the window that
// opened it, one that is open stays on the monitor holding most of it, and a
// frame on no monitor (a remembered place whose monitor is gone, a gap
// between monitors of different sizes) is brought onto one.
TEST(ScreenScale, WindowsGoOnTheMonitorOfTheirOpener) {
  using Areas = std::vector<TScreenRect>;
  // 1920 x 1080 on the left, 1280 x 1024 on the right: below the right one
  // lies a gap that is on no monitor.
  const Areas sideBySide{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  // The same with the right one primary.
  const Areas rightFirst{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
  // A 1920 x 1080 monitor below a 2560 x 1440 one, a panel on top of each.
  const Areas stacked{{0, 30, 2560, 1410}, {320, 1470, 1920, 1050}};
  // A monitor left of the origin.
  const Areas leftOfOrigin{{-1280, 0, 1280, 1024}, {0, 0, 1920, 1080}};
  const Areas one{{0, 0, 1920, 1080}};
  const TScreenRect onRight{2000, 100, 432, 500};
  const TScreenRect onLeft{300, 200, 432, 500};
  struct Case {
    const char* Name;
    Areas Monitors;
    TScreenRect Frame;
    std::optional<TScreenRect> Opener;
    bool Opening;
    TFramePlacement Placed;
  };
  const Case cases[] = {
      // Opening at the toolkit's first place (on the left monitor) or
      // centred on the left monitor, from a window on the right one: in
      // the middle of the opener.
      {"default place", sideBySide, {0, 0, 400, 300}, onRight, true, {{2016, 200, 400, 300}, true, 1}},
      {"centred on the other", sideBySide, {760, 390, 400, 300}, onRight, true, {{2016, 200, 400, 300}, true, 1}},
      {"right primary", rightFirst, {2080, 50, 400, 300}, onLeft, true, {{316, 300, 400, 300}, true, 1}},
      // Already on the opener's monitor: left where it is.
      {"on the opener's", sideBySide, {760, 390, 400, 300}, onLeft, true, {{760, 390, 400, 300}, false, 0}},
      {"on the opener's right", sideBySide, {2500, 600, 400, 300}, onRight, true, {{2500, 600, 400, 300}, false, 1}},
      // The middle of an opener near the edge, moved inside the work area.
      {"opener at the edge", sideBySide, {0, 0, 600, 400}, TScreenRect{2900, 800, 300, 200}, true,
       {{2600, 624, 600, 400}, true, 1}},
      // Larger than the opener's monitor allows: cut to it there.
      {"cut on the opener's", sideBySide, {0, 0, 1800, 1070}, onRight, true, {{1920, 0, 1146, 890}, true, 1}},
      {"stacked", stacked, {1000, 500, 400, 300}, TScreenRect{1000, 1800, 600, 400}, true,
       {{1100, 1850, 400, 300}, true, 1}},
      {"left of the origin", leftOfOrigin, {600, 300, 400, 300}, TScreenRect{-900, 300, 500, 400}, true,
       {{-850, 350, 400, 300}, true, 0}},
      // Open and moved by the user to another monitor: it stays there.
      {"moved to the other", sideBySide, {500, 300, 400, 300}, onRight, false, {{500, 300, 400, 300}, false, 0}},
      // Across two monitors: on the one holding most of it, whole.
      {"across", sideBySide, {1800, 100, 400, 300}, std::nullopt, false, {{1920, 100, 400, 300}, false, 1}},
      // A remembered place on a monitor is kept, one in the gap below the
      // smaller monitor or on a monitor no longer there is not.
      {"remembered on the right", sideBySide, {2100, 100, 400, 300}, std::nullopt, true,
       {{2100, 100, 400, 300}, false, 1}},
      {"remembered in the gap", sideBySide, {2000, 1040, 400, 300}, std::nullopt, true,
       {{760, 390, 400, 300}, true, 0}},
      {"monitor gone", one, {2100, 100, 400, 300}, std::nullopt, true, {{760, 390, 400, 300}, true, 0}},
      {"gap, opener on the right", sideBySide, {2000, 1040, 400, 300}, onRight, false,
       {{2360, 362, 400, 300}, true, 1}},
      {"stacked gap", stacked, {0, 1600, 300, 200}, std::nullopt, false, {{1130, 635, 300, 200}, true, 0}},
      // No monitor known: nothing to fit to.
      {"no monitors", Areas{}, {5, 6, 7, 8}, onRight, true, {{5, 6, 7, 8}, false, -1}},
  };
  for (const Case& c : cases) {
    const TFramePlacement p =
        FitFrameToWorkAreaAt(c.Frame, 0, 0, c.Monitors, c.Opener ? &*c.Opener : nullptr, c.Opening, 96);
    EXPECT_EQ(p, c.Placed) << c.Name << ": " << p.Frame.X << "," << p.Frame.Y << " " << p.Frame.Width << "x"
                           << p.Frame.Height << " on " << p.Monitor << (p.Moved ? " moved" : "");
    if (p.Monitor < 0) continue;
    // Whole inside the work area of the monitor it went to, and fitting
    // again changes nothing.
    const TScreenRect& a = c.Monitors[static_cast<size_t>(p.Monitor)];
    EXPECT_EQ(MonitorOfFrame(p.Frame, c.Monitors), p.Monitor) << c.Name;
    EXPECT_GE(p.Frame.X, a.X) << c.Name;
    EXPECT_GE(p.Frame.Y, a.Y) << c.Name;
    EXPECT_LE(p.Frame.X + p.Frame.Width, a.X + a.Width) << c.Name;
    EXPECT_LE(p.Frame.Y + p.Frame.Height, a.Y + a.Height) << c.Name;
    const TFramePlacement again =
        FitFrameToWorkAreaAt(p.Frame, 0, 0, c.Monitors, c.Opener ? &*c.Opener : nullptr, c.Opening, 96);
    EXPECT_EQ(again.Frame, p.Frame) << c.Name;
    EXPECT_FALSE(again.Moved) << c.Name;
  }
}

// The monitor of a frame is the one that holds the most of it.
TEST(ScreenScale, MonitorOfAFrameHoldsMostOfIt) {
  const std::vector<TScreenRect> areas{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const std::pair<TScreenRect, int32_t> cases[] = {
      {{100, 100, 400, 300}, 0},  {{2000, 100, 400, 300}, 1}, {{1800, 0, 300, 100}, 1},
      {{1700, 0, 300, 100}, 0},   {{2000, 1030, 400, 30}, -1}, {{1919, 1023, 2, 2}, 0},
      {{2500, 500, 0, 0}, 1},     {{-500, -500, 100, 100}, -1}, {{1800, 1000, 400, 300}, 0},
  };
  for (const auto& [frame, monitor] : cases)
    EXPECT_EQ(MonitorOfFrame(frame, areas), monitor) << frame.X << "," << frame.Y << " " << frame.Width << "x"
                                                     << frame.Height;
}

TEST(ScreenScale, WholeScaleIsTheNearestMultipleOf96) {
  const std::pair<double, int32_t> cases[] = {{96, 1}, {120, 1}, {144, 2}, {192, 2}, {240, 2}, {288, 3},
                                              {72, 1}, {0, 1},   {30, 1}};
  for (const auto& [ppi, whole] : cases) EXPECT_EQ(WholeScaleOf(ppi), whole) << ppi;
}

}  // namespace
