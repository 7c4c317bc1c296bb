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

TEST(ScreenScale, WholeScaleIsTheNearestMultipleOf96) {
  const std::pair<double, int32_t> cases[] = {{96, 1}, {120, 1}, {144, 2}, {192, 2}, {240, 2}, {288, 3},
                                              {72, 1}, {0, 1},   {30, 1}};
  for (const auto& [ppi, whole] : cases) EXPECT_EQ(WholeScaleOf(ppi), whole) << ppi;
}

}  // namespace
