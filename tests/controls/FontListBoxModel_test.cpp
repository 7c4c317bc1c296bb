/*
 * Exercises the font list's logic without painting: item count, selection, scrolling by key, click
 * and wheel, and the reporting of a chosen font. The model does not measure fonts itself, so a
 * helper gives the items heights and names first. Clicks and page moves then work from those
 * heights and from the top item. Indices count from 0, and an item index of -1 means that nothing
 * is selected.
 */
#include "controls/FontListBoxModel.h"

#include <gtest/gtest.h>

namespace {

// Ten items of 30 pixels in a 100-pixel view: three fit.
TFontListBoxModel Measured(int32_t ACount = 10) {
    TFontListBoxModel m;
    // OwnerData has to be set before SetCount, which otherwise leaves the list empty.
    m.OwnerData = true;
    m.SetCount(ACount);
    for (int32_t i = 0; i < ACount; ++i) {
        m.Items[i].Height = 30;
        m.Items[i].FontName = "F" + std::to_string(i);
    }
    return m;
}

// Joins the indices of the selected items, so "012" means items 0, 1 and 2. This is unambiguous
// only for up to ten items.
std::string Selected(const TFontListBoxModel& m) {
    std::string s;
    for (size_t i = 0; i < m.Items.size(); ++i)
        if (m.Items[i].Selected) s += std::to_string(i);
    return s;
}

TEST(FontListBoxModelTest, CountNeedsOwnerDataButAlwaysResets) {
    TFontListBoxModel m;
    m.SetCount(5);
    EXPECT_EQ(m.Count(), 0);
    m.OwnerData = true;
    m.SetCount(5);
    m.SelectIndex(3, true);
    m.OwnerData = false;
    // Without OwnerData the new count is refused and five items remain, yet the selection is
    // cleared as if the list had been filled anew.
    m.SetCount(9);
    EXPECT_EQ(m.Count(), 5);
    EXPECT_EQ(m.ItemIndex(), -1);
    EXPECT_EQ(Selected(m), "");
}

TEST(FontListBoxModelTest, KeysMoveSelectAndScroll) {
    struct Step {
        TFontListKey Key;
        bool Ctrl;
        const char* Selected;
        int32_t ItemIndex, Top;
    };
    // The steps run on one model, so each row starts from the state the row before left behind. A
    // page move goes three items: from 0 to 3 the top becomes 1, which shows items 1 to 3.
    // Ctrl+Down adds to the selection although MultiSelect is off, unlike a Ctrl+click.
    const Step steps[] = {
        {TFontListKey::Up, false, "0", 0, 0},  // no selection yet: the first item
        {TFontListKey::Down, true, "01", 1, 0},
        {TFontListKey::Down, false, "2", 2, 0},
        {TFontListKey::Down, false, "3", 3, 3},  // below the page: it becomes the top
        {TFontListKey::End, false, "9", 9, 9},
        {TFontListKey::PageUp, false, "6", 6, 6},
        {TFontListKey::Home, false, "0", 0, 0},
        {TFontListKey::PageDown, false, "3", 3, 1},  // the selected item ends the page
        {TFontListKey::PageDown, false, "6", 6, 4},
        {TFontListKey::PageDown, false, "9", 9, 7},
        {TFontListKey::PageDown, false, "9", 9, 7},
        {TFontListKey::A, true, "0123456789", 9, 7},
    };
    TFontListBoxModel m = Measured();
    for (const Step& s : steps) {
        m.Key(s.Key, s.Ctrl, false, false);
        EXPECT_EQ(Selected(m), s.Selected) << static_cast<int>(s.Key);
        EXPECT_EQ(m.ItemIndex(), s.ItemIndex);
        EXPECT_EQ(m.TopIndex, s.Top);
    }
    m.DeselectAll();
    m.Key(TFontListKey::A, true, true, false);  // Ctrl+Shift+A is no select-all
    EXPECT_EQ(Selected(m), "");

    // With no items these keys return false and leave the index at -1, so none of them may work
    // out a position from the count alone.
    TFontListBoxModel empty = Measured(0);
    for (TFontListKey k : {TFontListKey::Home, TFontListKey::End, TFontListKey::PageUp, TFontListKey::PageDown})
        EXPECT_FALSE(empty.Key(k, false, false, false));
    EXPECT_EQ(empty.ItemIndex(), -1);
}

TEST(FontListBoxModelTest, PageStepNeverDropsBelowOne) {
    TFontListBoxModel m = Measured();
    // A step of 0 would leave PageDown in place and a negative one would reverse it, so both are
    // raised to 1.
    for (int32_t step : {-1, 0}) {
        m.SetLargeChange(step);
        EXPECT_EQ(m.LargeChange(), 1);
    }
    m.SelectIndex(4, true);
    m.Key(TFontListKey::PageDown, false, false, false);
    EXPECT_EQ(m.ItemIndex(), 5);  // onwards, never back or in place
    m.Key(TFontListKey::PageUp, false, false, false);
    EXPECT_EQ(m.ItemIndex(), 4);
}

TEST(FontListBoxModelTest, ClicksSelectSingleAndRanges) {
    TFontListBoxModel m = Measured();
    // With rows of 30 pixels, y 35 lies in the second row, which is item 1, and y 75 lies in item
    // 2.
    m.Click(35, false, false);
    EXPECT_EQ(Selected(m), "1");
    m.Click(75, true, false);  // Ctrl without MultiSelect replaces
    EXPECT_EQ(Selected(m), "2");
    m.MultiSelect = true;
    m.Click(5, false, false);
    m.TopIndex = 3;
    // Rows count from the top item: y 65 is the third row, and with item 3 on top that is item 5.
    // The range starts at item 0, which was clicked before the list scrolled.
    m.Click(65, false, true);  // Shift: item 0 to item 5
    EXPECT_EQ(Selected(m), "012345");
    m.Click(15, true, false);  // Ctrl adds item 3
    EXPECT_EQ(m.ItemIndex(), 3);
    // Items 8 and 9 fill y 0 to 59, so a click at 90 hits no item and clears the selection.
    m.TopIndex = 8;
    m.Click(90, false, false);  // below the last item: nothing selected
    EXPECT_EQ(m.ItemIndex(), -1);
    EXPECT_EQ(Selected(m), "");
    std::string name;
    EXPECT_FALSE(m.TakeSelection(name));
}

TEST(FontListBoxModelTest, SelectionIsReportedOnlyWhenTheNameChanges) {
    TFontListBoxModel m = Measured();
    // The name known at the start counts as already reported, so selecting that same font is no
    // news to the caller.
    m.InitialFontName = "F2";
    std::string name;
    m.SelectIndex(2, true);
    EXPECT_FALSE(m.TakeSelection(name));
    m.Items[4].FontName = "F2";  // another item of the same font
    m.SelectIndex(4, true);
    EXPECT_FALSE(m.TakeSelection(name));
    m.SelectIndex(5, true);
    EXPECT_TRUE(m.TakeSelection(name));
    EXPECT_EQ(name, "F5");
    // A report also stores the name, which makes it the one the next selection is compared with.
    EXPECT_EQ(m.InitialFontName, "F5");
}

TEST(FontListBoxModelTest, WheelAndResetKeepTheTopInRange) {
    TFontListBoxModel m = Measured();
    EXPECT_EQ(m.WheelTop(true), 0);
    EXPECT_EQ(m.WheelTop(false), 3);
    m.TopIndex = 9;
    // Three lines on from 9 would be 12. The result is held at 10, the number of items and one
    // more than the last index.
    EXPECT_EQ(m.WheelTop(false), 10);
    m.SelectIndex(9, true);
    m.ResetItems();  // same count, new fonts: nothing of the old list stays
    EXPECT_EQ(m.ItemIndex(), -1);
    EXPECT_EQ(m.Items[9].FontName, "");
    EXPECT_EQ(m.Items[9].Height, 0);
    // The top item was 9 and would lie outside a list of four, so a new count scrolls back to the
    // start.
    m.SetCount(4);
    EXPECT_EQ(m.TopIndex, 0);
}

}  // namespace
