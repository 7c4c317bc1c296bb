/*
 * Checks the list box's data without a window: reordering by ID, the order that results from a
 * drop, deletion with a veto, and the preferred height. Rows are addressed in two ways, by index
 * in the current order and by a caller-given integer ID. Selection flags run parallel to the items
 * and have to keep their length after a deletion.
 */
#include "controls/VirtualListBoxModel.h"

#include <gtest/gtest.h>

namespace {

// The IDs also supply the texts, so ID 2 gives "row2" and "s2". The second list holds row indexes,
// not IDs, and they must exist because the vector access is unchecked.
TVirtualListBoxModel Rows(std::initializer_list<int32_t> ids, std::initializer_list<int32_t> selected = {}) {
    TVirtualListBoxModel m;
    for (int32_t id : ids) m.AddItem("row" + std::to_string(id), id, "s" + std::to_string(id), true, -1);
    for (int32_t i : selected) m.Selected[static_cast<size_t>(i)] = true;
    return m;
}

TEST(VirtualListBoxModel, SetItemOrderReconciles) {
    struct Case {
        TIntArray ids;
        bool result;
        TIntArray order;
        TIntArray reconciled;
    };
    // The ID list is passed by reference and comes back reconciled. Unknown IDs are dropped only
    // if the list is longer than the rows: {7, 8, 9, 1} shrinks to {1} and is refused, while {2}
    // is completed to {2, 1, 3}. A refused order leaves the rows as they were.
    const Case cases[] = {
        {{3, 1, 2}, true, {3, 1, 2}, {3, 1, 2}},
        {{3, 9, 1, 2}, true, {3, 1, 2}, {3, 1, 2}},  // unknown 9 dropped
        {{2}, true, {2, 1, 3}, {2, 1, 3}},           // missing ones appended in item order
        {{}, true, {1, 2, 3}, {1, 2, 3}},
        {{1, 1, 2}, false, {1, 2, 3}, {1, 1, 2}},     // a repeated ID
        {{7, 8, 9, 1}, false, {1, 2, 3}, {1}},       // too few left after dropping
    };
    for (const Case& c : cases) {
        TVirtualListBoxModel m = Rows({1, 2, 3});
        TIntArray ids = c.ids;
        EXPECT_EQ(m.SetItemOrder(ids), c.result);
        EXPECT_EQ(m.GetItemIntIDs(), c.order);
        EXPECT_EQ(ids, c.reconciled);
    }
}

TEST(VirtualListBoxModel, DropOrder) {
    const TVirtualListBoxModel m = Rows({0, 1, 2, 3, 4}, {1, 3});
    // The result is the unselected rows above the target, then the selected block, then the rest.
    // For target 3 that is 0, 2, then 1, 3, then 4; -1 puts the block at the end.
    EXPECT_EQ(m.DropOrder(0), (TIntArray{1, 3, 0, 2, 4}));
    EXPECT_EQ(m.DropOrder(-1), (TIntArray{0, 2, 4, 1, 3}));
    EXPECT_EQ(m.DropOrder(3), (TIntArray{0, 2, 1, 3, 4})) << "onto a selected row";
    EXPECT_EQ(m.DropOrder(1), (TIntArray{0, 1, 3, 2, 4})) << "onto itself: unchanged";
}

TEST(VirtualListBoxModel, ApplyItemOrderRefusesBadOrders) {
    TVirtualListBoxModel m = Rows({10, 20, 30});
    // An order must be a permutation of the row indexes; these are too short, out of range and
    // repeated.
    EXPECT_FALSE(m.ApplyItemOrder({0, 1}));
    EXPECT_FALSE(m.ApplyItemOrder({0, 1, 3}));
    EXPECT_FALSE(m.ApplyItemOrder({0, 0, 1}));
    EXPECT_EQ(m.GetItemIntIDs(), (TIntArray{10, 20, 30}));
    // Entry i names the old index that moves to place i, so {2, 0, 1} brings 30 to the front.
    EXPECT_TRUE(m.ApplyItemOrder({2, 0, 1}));
    EXPECT_EQ(m.GetItemIntIDs(), (TIntArray{30, 10, 20}));
    EXPECT_EQ(m.IndexOfIntId(20), 2);
    EXPECT_EQ(m.IndexOfIntId(99), -1);
}

TEST(VirtualListBoxModel, DeleteWithVeto) {
    struct Case {
        std::initializer_list<int32_t> selected;
        bool inverse;
        int32_t refuseId;  // 0: no handler
        bool happened;
        bool whole;
        TIntArray left;
    };
    // The selected values are indexes, so {1, 3} means IDs 2 and 4. Whole is true only when all
    // rows really went; one refusal clears it. An inverse run with everything selected still
    // counts as happened although no row leaves.
    const Case cases[] = {
        {{}, false, 0, false, false, {1, 2, 3, 4, 5}},
        {{1, 3}, false, 0, true, false, {1, 3, 5}},
        {{1, 3}, false, 4, true, false, {1, 3, 4, 5}},
        {{0, 1, 2, 3, 4}, false, 0, true, true, {}},
        {{0, 1, 2, 3, 4}, false, 2, true, false, {2}},
        {{1, 3}, true, 0, true, false, {2, 4}},
        {{0, 1, 2, 3, 4}, true, 0, true, false, {1, 2, 3, 4, 5}},  // nothing unselected to delete
    };
    for (const Case& c : cases) {
        TVirtualListBoxModel m = Rows({1, 2, 3, 4, 5}, c.selected);
        std::vector<int32_t> asked;
        TVirtualListBoxDeleteVeto veto;
        if (c.refuseId)
            veto = [&](int32_t index, int32_t id, const std::string& strId, bool& can) {
                EXPECT_EQ(strId, "s" + std::to_string(id));
                // Holds for later rows too, so the veto gets the index from before the deletion
                // began.
                EXPECT_EQ(id, index + 1);
                asked.push_back(id);
                if (id == c.refuseId) can = false;
            };
        bool whole = false;
        EXPECT_EQ(m.DeleteItems(c.inverse, veto, whole), c.happened);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(m.GetItemIntIDs(), c.left);
        EXPECT_EQ(m.Selected.size(), c.left.size());
        if (c.happened) {
            EXPECT_FALSE(m.AnySelected());
        }
    }
}

TEST(VirtualListBoxModel, PreferredHeight) {
    // One row more than there are items: (3 + 1) * 17 = 68. An item height above 0 replaces the
    // fallback of 17.
    EXPECT_EQ(VirtualListBoxPreferredHeight(3, 0, 17), 68);
    EXPECT_EQ(VirtualListBoxPreferredHeight(3, 20, 17), 80);
    EXPECT_EQ(VirtualListBoxPreferredHeight(0, 0, 17), 17);
}

}  // namespace
