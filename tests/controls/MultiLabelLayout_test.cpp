#include "controls/MultiLabelLayout.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels per byte.
const TTextWidthFunc kTen = [](const std::string& s) { return static_cast<int32_t>(s.size()) * 10; };

TEST(MultiLabelLayout, PlacesTheThreeTexts) {
    const auto r = LayoutMultiLabel("Left", mwtNone, "Center", "Right", mwtNone, false, 200, kTen);
    EXPECT_EQ(r.Near.Text, "Left");
    EXPECT_EQ(r.Near.X, 0);
    EXPECT_EQ(r.Far.Text, "Right");
    EXPECT_EQ(r.Far.X, 150);
    EXPECT_EQ(r.Center.Text, "Center");
    EXPECT_EQ(r.Center.X, 70);
    const auto rtl = LayoutMultiLabel("Left", mwtNone, "", "Right", mwtNone, true, 200, kTen);
    EXPECT_EQ(rtl.Near.Text, "Right");
    EXPECT_EQ(rtl.Far.Text, "Left");
    EXPECT_EQ(rtl.Far.X, 160);
}

TEST(MultiLabelLayout, FittingRoom) {
    struct Case {
        const char* left;
        TMultiLabelWordWrapType leftMode;
        const char* center;
        const char* right;
        TMultiLabelWordWrapType rightMode;
        int32_t width;
        const char* nearText;
        const char* farText;
        const char* centerText;
    };
    const Case cases[] = {
        // Room beside the right text: 200 - 50 - 10 = 140 pixels.
        {"abcdefghijklmnopqrst", mwtDotsRight, "", "right", mwtNone, 200, "abcdefghijk...", "right", ""},
        // With a centre text: 200/2 - 20/2 - 10 = 80.
        {"abcdefghijkl", mwtDotsRight, "cc", "r", mwtNone, 200, "abcde...", "r", "cc"},
        // Too little room: only dots.
        {"abcdef", mwtDotsRight, "", "abcdefghijklmn", mwtNone, 150, "...", "abcdefghijklmn", ""},
        // Hiding the others: the left text alone, shortened against nothing.
        {"abcdefghijklmnopqrst", mwtDotsRightAndHideOthers, "cc", "right", mwtNone, 200, "abcdefghijklmnop...", "",
         ""},
        {"abcdefghijklmnopqrstuvwxy", mwtDotsRightAndHideOthers, "", "right", mwtNone, 200, "abcdefghijklmnop...",
         "", ""},
        {"ab", mwtDotsRightAndHideOthers, "cc", "right", mwtNone, 200, "ab", "right", "cc"},
        // The right text alone exactly when W - w(left) < w(right) + 10.
        {"left", mwtNone, "", "abcdefghijklmn", mwtDotsRightAndHideOthers, 190, "left", "abcdefghijk...", ""},
        {"left", mwtNone, "", "abcdefghijklmn", mwtDotsRightAndHideOthers, 189, "", "abcdefghijklmn", ""},
    };
    for (const Case& c : cases) {
        const auto r = LayoutMultiLabel(c.left, c.leftMode, c.center, c.right, c.rightMode, false, c.width, kTen);
        EXPECT_EQ(r.Near.Text, c.nearText) << c.left << " " << c.width;
        EXPECT_EQ(r.Far.Text, c.farText) << c.left << " " << c.width;
        EXPECT_EQ(r.Center.Text, c.centerText) << c.left << " " << c.width;
    }
}

TEST(MultiLabelLayout, FileNamesLoseFoldersFirst) {
    EXPECT_EQ(MinimizeFileName("/home/user/pictures/sky.png", 300, kTen), "/home/user/pictures/sky.png");
    EXPECT_EQ(MinimizeFileName("/home/user/pictures/sky.png", 260, kTen), "/home/.../pictures/sky.png");
    EXPECT_EQ(MinimizeFileName("/home/user/pictures/sky.png", 200, kTen), "/home/.../sky.png");
    EXPECT_EQ(MinimizeFileName("/home/user/pictures/sky.png", 100, kTen), "/home/.../sky.png");
    EXPECT_EQ(MinimizeFileName("sky.png", 10, kTen), "sky.png");
    const auto r = LayoutMultiLabel("/home/user/pictures/sky.png", mwtMinimizeFileName, "", "", mwtNone, false, 160, kTen);
    EXPECT_LE(kTen(r.Near.Text), 150);
    EXPECT_NE(r.Near.Text.find("..."), std::string::npos);
}

}  // namespace
