#include "framework/WindowSize.h"

#include <gtest/gtest.h>

namespace {
TScreenInfo Screen(int32_t APPI, int32_t AMonitors = 1) { return {1920, 1080, AMonitors, APPI}; }
}  // namespace

TEST(WindowSizeTest, SavedSizeComesBackUnchangedAtEveryDpi) {
  // Saved at one dpi, loaded at the same or another: wxGTK never rescales a
  // window, so any change here would make the window grow or shrink per start.
  const TWindowGeometry w{120, 80, 713, 517, false, false};
  for (int32_t savePPI : {96, 120, 144, 192}) {
    for (int32_t loadPPI : {96, 144}) {
      SCOPED_TRACE(std::to_string(savePPI) + " -> " + std::to_string(loadPPI));
      TDocINI doc;
      WriteWindowSize(doc, w, true);
      const TWindowSizeRequest r = ReadWindowSize(doc, Screen(loadPPI));
      ASSERT_TRUE(r.HasWidth && r.HasHeight && r.HasTop && r.HasLeft);
      EXPECT_EQ(r.Width, 713);
      EXPECT_EQ(r.Height, 517);
      EXPECT_EQ(r.Left, 120);
      EXPECT_EQ(r.Top, 80);
      EXPECT_TRUE(r.SizeLoaded);
      // A second start writes what the first one read.
      TDocINI again;
      WriteWindowSize(again, {r.Left, r.Top, r.Width, r.Height, false, false}, true);
      EXPECT_EQ(again.SaveToText(), doc.SaveToText());
    }
  }
}

TEST(WindowSizeTest, WhatIsWritten) {
  struct Case {
    TWindowGeometry W;
    bool NoDefaults;
    const char* Text;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, false, false}, true, "[windowsize]\ntop=2\nleft=1\nwidth=3\nheight=4\n"},
      {{1, 2, 3, 4, false, false}, false, "[windowsize]\nmaximized=0\ntop=2\nleft=1\nwidth=3\nheight=4\n"},
      {{1, 2, 3, 4, true, false}, true, "[windowsize]\nmaximized=1\ntop=2\nleft=1\nwidth=3\nheight=4\n"},
      {{1, 2, 3, 4, false, true}, true, "[windowsize]\ntop=2\nleft=1\n"},
  };
  for (const Case& c : cases) {
    TDocINI doc;
    WriteWindowSize(doc, c.W, c.NoDefaults);
    EXPECT_EQ(doc.SaveToText(), c.Text);
  }
}

TEST(WindowSizeTest, WhatIsRead) {
  struct Case {
    const char* Text;
    int32_t Monitors;
    TWindowSizeRequest Expected;
  };
  const Case cases[] = {
      // maximized wins and takes nothing else
      {"[windowsize]\nmaximized=1\ntop=5\nwidth=300\n", 1, {true, false, false, false, false, 0, 0, 0, 0, false}},
      // a position below a single screen is ignored, with two monitors taken
      {"[windowsize]\ntop=2000\nleft=1900\n", 1, {}},
      {"[windowsize]\ntop=2000\nleft=1900\n", 2, {false, true, true, false, false, 1900, 2000, 0, 0, true}},
      // the limit is strict: value + 50 must stay below the extent
      {"[windowsize]\ntop=1029\nleft=1869\n", 1, {false, true, true, false, false, 1869, 1029, 0, 0, true}},
      {"[windowsize]\ntop=1030\nleft=1870\n", 1, {}},
      // the screen's corner is a place like any other
      {"[windowsize]\ntop=0\nleft=0\n", 1, {false, true, true, false, false, 0, 0, 0, 0, true}},
      // a fixed-size window wrote no size; nothing invents one
      {"[windowsize]\ntop=10\nleft=20\n", 1, {false, true, true, false, false, 20, 10, 0, 0, true}},
      // broken or empty values
      {"[windowsize]\nwidth=abc\nheight=0\ntop=\n", 1, {}},
      {"", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TDocINI doc;
    doc.LoadFromText(c.Text);
    const TWindowSizeRequest r = ReadWindowSize(doc, Screen(96, c.Monitors));
    const TWindowSizeRequest& e = c.Expected;
    EXPECT_EQ(r.Maximize, e.Maximize);
    EXPECT_EQ(r.HasLeft, e.HasLeft);
    EXPECT_EQ(r.HasTop, e.HasTop);
    EXPECT_EQ(r.HasWidth, e.HasWidth);
    EXPECT_EQ(r.HasHeight, e.HasHeight);
    if (e.HasLeft) {
      EXPECT_EQ(r.Left, e.Left);
    }
    if (e.HasTop) {
      EXPECT_EQ(r.Top, e.Top);
    }
    EXPECT_EQ(r.SizeLoaded, e.SizeLoaded);
  }
}

TEST(WindowSizeTest, TooBigForScreen) {
  struct Case {
    int32_t W, H, ScreenW, ScreenH, PPI;
    bool TooBig;
  };
  const Case cases[] = {
      {600, 700, 1600, 750, 96, true},    // 700 + 50 reaches 750
      {600, 699, 1600, 750, 96, false},
      {1575, 100, 1600, 750, 96, true},   // 1575 + 25 reaches 1600
      {1574, 100, 1600, 750, 96, false},
      // the window's pixels are the screen's pixels at any dpi
      {600, 699, 1600, 750, 144, false},
      {600, 700, 1600, 750, 144, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowTooBigForScreen(c.W, c.H, {c.ScreenW, c.ScreenH, 1, c.PPI}), c.TooBig) << c.W << "x" << c.H;
}
