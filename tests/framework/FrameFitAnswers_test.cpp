// The rule that fits a window's frame into the work area, run over a broad
// table of frames, needed sizes, work areas and resolutions beside the
// answers an earlier version gave (tests/data/rules/frame_fit.txt). Every
// answer that changed is listed, and each must be one a change asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ScreenScaleModel.h"

namespace {

// Answers changed on purpose since they were recorded, by the case (its
// line up to the answer), with what asked for the change. None so far.
const std::map<std::string, std::string> kAskedChanges = {};

std::string Text(const TScreenRect& ARect) {
  return std::to_string(ARect.X) + " " + std::to_string(ARect.Y) + " " + std::to_string(ARect.Width) + " " +
         std::to_string(ARect.Height);
}

}  // namespace

TEST(FrameFitAnswers, ChangeOnlyWhereAsked) {
  std::ifstream in(std::string(TINTLET_TEST_DATA) + "/rules/frame_fit.txt");
  ASSERT_TRUE(in) << "the recorded answers are missing";
  int cases = 0;
  std::vector<std::string> changed, unasked;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TScreenRect frame, area, before;
    int32_t neededWidth = 0, neededHeight = 0;
    double ppi = 0;
    fields >> frame.X >> frame.Y >> frame.Width >> frame.Height >> neededWidth >> neededHeight >> area.X >> area.Y >>
        area.Width >> area.Height >> ppi >> before.X >> before.Y >> before.Width >> before.Height;
    ASSERT_FALSE(fields.fail()) << line;
    ++cases;
    const TScreenRect now = FitFrameToWorkAreaAt(frame, neededWidth, neededHeight, area, ppi);
    if (now == before) continue;
    const std::string input = line.substr(0, line.rfind("  "));
    changed.push_back(input + ": " + Text(before) + " -> " + Text(now));
    if (!kAskedChanges.count(input)) unasked.push_back(changed.back());
  }
  EXPECT_GT(cases, 1000);
  std::cout << cases << " cases, " << changed.size() << " answers changed\n";
  for (const std::string& c : changed) std::cout << "  " << c << "\n";
  EXPECT_TRUE(unasked.empty()) << unasked.size() << " answers changed without being asked for, the first: "
                               << unasked.front();
}
