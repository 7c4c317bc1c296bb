// Whether a picture's texts, drawn dark, are whole: their ink keeps clear
// of the picture's edges (the header's last row is its rule). A picture too
// small for its fonts at the screen's resolution cuts them there.
#pragma once
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <string>

namespace testutil {

inline ::testing::AssertionResult HeadingWhole(const wxImage& APicture) {
  if (!APicture.IsOk()) return ::testing::AssertionFailure() << "no picture";
  const int width = APicture.GetWidth(), height = APicture.GetHeight();
  int top = -1, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (APicture.GetRed(x, y) < 100 && APicture.GetGreen(x, y) < 100 && APicture.GetBlue(x, y) < 100) {
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  if (top < 0) return ::testing::AssertionFailure() << "the picture shows no heading";
  if (top == 0 || bottom >= height - 2 || left == 0 || right >= width - 1)
    return ::testing::AssertionFailure() << "the text's ink spans rows " << top << " to " << bottom << " and columns "
                                         << left << " to " << right << " of a picture " << width << "x" << height
                                         << ": it is cut";
  return ::testing::AssertionSuccess();
}

}  // namespace testutil

#define EXPECT_HEADING_WHOLE(APicture, AWhere) EXPECT_TRUE(::testutil::HeadingWhole(APicture)) << (AWhere)
