/*
 * Checks, without opening a window, which keys the edits accept and how colour codes are read,
 * written and paired with a contrast colour. Each test runs a table of inputs against the expected
 * answers, so a new case is one more table entry.
 */
#include "controls/EditKeyFilters.h"

#include <gtest/gtest.h>

namespace {

TEST(EditKeyFilters, AdvancedEditDigitsOnly) {
    // Backspace (8) and 127 pass the digit filter, so typed text can still be erased. The Arabic
    // digit three is refused although Unicode classes it as a digit.
    const std::pair<char32_t, bool> cases[] = {
        {U'5', true}, {U'0', true}, {U'9', true}, {8, true}, {127, true},
        {U'a', false}, {U'-', false}, {U' ', false}, {U'٣', false}, {U'.', false},
    };
    for (const auto& [key, accepted] : cases) {
        EXPECT_EQ(AdvancedEditAcceptsKey(acOnlyDigits, key), accepted) << static_cast<uint32_t>(key);
        EXPECT_TRUE(AdvancedEditAcceptsKey(acAllowAll, key));
    }
}

TEST(EditKeyFilters, ColorEditHexOrCtrl) {
    const std::pair<char32_t, bool> cases[] = {
        {U'0', true}, {U'9', true}, {U'a', true}, {U'F', true}, {8, true},
        {U'g', false}, {U'#', false}, {U'G', false}, {U' ', false}, {U'é', false},
    };
    for (const auto& [key, accepted] : cases) {
        EXPECT_EQ(ColorEditAcceptsKey(key, false), accepted) << static_cast<uint32_t>(key);
        // With the second argument true, as for a held Ctrl, even the refused keys pass.
        EXPECT_TRUE(ColorEditAcceptsKey(key, true));
    }
}

TEST(EditKeyFilters, ColorCodes) {
    // TColor keeps red in the lowest byte, so the code 123456 becomes 0x563412. Leading # signs
    // are skipped before the six digits are read.
    const std::pair<const char*, TColor> cases[] = {
        {"FFFFFF", 0xFFFFFF}, {"#ff8000", 0x0080FF}, {"##00ff00", 0x00FF00}, {"123456", 0x563412},
    };
    for (const auto& [text, color] : cases) {
        EXPECT_TRUE(ColorEditIsHexCode(text)) << text;
        EXPECT_EQ(ColorEditColorOf(text, 1), color) << text;
    }
    for (const char* bad : {"ff80", "", "#", "GG0000", "ff 800", "1234567"}) {
        EXPECT_FALSE(ColorEditIsHexCode(bad)) << bad;
        // A text that is no code returns the second argument, here 7, instead of a colour.
        EXPECT_EQ(ColorEditColorOf(bad, 7), 7);
    }
    EXPECT_EQ(ColorEditHexOf(0x0080FF), "FF8000");
    EXPECT_EQ(ColorEditHexOf(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(ColorEditContrast(0xFFFFFF), 0);
    EXPECT_EQ(ColorEditContrast(0), 0xFFFFFF);
    EXPECT_EQ(ColorEditContrast(0x0080FF), 0);         // orange: light
    EXPECT_EQ(ColorEditContrast(0x800000), 0xFFFFFF);  // dark blue
}

}  // namespace
