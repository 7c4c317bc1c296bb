/*
 * Tests the list box in a live window with simulated mouse and keyboard input: dragging the
 * selected rows, deleting with Del, and selecting all with Ctrl+A. The fixture builds five rows of
 * 24 pixels whose IDs equal their starting row numbers. After a drag the two differ, and the
 * handlers have to be read with that in mind. Input is delivered asynchronously, so events are
 * pumped after the steps before results are checked.
 */
#include "controls/VirtualListBox.h"

#include "controls/ControlsFixture.h"

namespace {

class VirtualListBoxWindow : public ControlWindow {
protected:
    void SetUp() override {
        ControlWindow::SetUp();
        list = new TVirtualListBox(panel, wxID_ANY, true);
        list->SetItemHeight(24);
        for (int i = 0; i < 5; ++i) list->AddItem("Row " + std::to_string(i), i, "r" + std::to_string(i), i != 4);
        list->SetSize(10, 10, 200, 160);
        testutil::Pump(80);
    }
    // The middle of the row for an unscrolled list: row 1 gives y = 24 + 12 = 36.
    wxPoint RowPoint(int row) const { return list->ClientToScreen(wxPoint(40, row * 24 + 12)); }
    // A real drag with the pointer through the X server.
    void Drag(int fromRow, wxPoint to) {
        wxUIActionSimulator sim;
        sim.MouseMove(RowPoint(fromRow));
        testutil::Pump(50);
        sim.MouseDown();
        testutil::Pump(50);
        const wxPoint from = RowPoint(fromRow);
        for (int k = 1; k <= 5; ++k) {
            // Moves in five steps so that the list sees motion with the button held. Multiplying
            // before dividing makes the last step land exactly on the target.
            sim.MouseMove(from + (to - from) * k / 5);
            testutil::Pump(30);
        }
        sim.MouseUp();
        testutil::Pump(100);
    }
    void SelectRows(std::initializer_list<int> rows) {
        list->DeselectAll();
        for (int r : rows) list->Select(static_cast<size_t>(r), true);
    }
    TVirtualListBox* list = nullptr;
};

TEST_F(VirtualListBoxWindow, DragMovesTheSelection) {
    int done = 0;
    list->OnRearrangingDone = [&](wxObject*) { ++done; };
    SelectRows({1, 3});
    // Row 1 is grabbed, but the whole selection moves, so row 3 comes along.
    Drag(1, RowPoint(0));
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{1, 3, 0, 2, 4}));
    EXPECT_EQ(done, 1);

    SelectRows({0, 1});  // rows now holding IDs 1 and 3
    // Five rows end at y = 120, so 150 is empty space inside the 160 high list and means "to the
    // end".
    Drag(0, list->ClientToScreen(wxPoint(40, 150)));  // below the last row
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{0, 2, 4, 1, 3}));
    EXPECT_EQ(done, 2);

    // A veto keeps the order and reports no completion.
    TIntArray offered;
    list->OnRearrangingInit = [&](wxObject*, const TIntArray& order, bool& can) {
        offered = order;
        can = false;
    };
    SelectRows({4});
    Drag(4, RowPoint(0));
    // The offered order holds row indexes, not IDs: row 4 holds ID 3 at this point, yet the list
    // starts with 4.
    EXPECT_EQ(offered, (TIntArray{4, 0, 1, 2, 3}));
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{0, 2, 4, 1, 3}));
    EXPECT_EQ(done, 2);

    list->SetAllowItemRearranging(false);
    // Without the vetoing handler the switch alone must stop the drag.
    list->OnRearrangingInit = nullptr;
    Drag(4, RowPoint(0));
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{0, 2, 4, 1, 3}));
    testutil::Screenshot(frame, "virtual_list_box");
}

TEST_F(VirtualListBoxWindow, DelKeyDeletesWithVeto) {
    int done = 0;
    list->OnDeletionDone = [&](wxObject*) { ++done; };
    // Refuses ID 3, so of the selected rows just row 1 goes. The selection is still empty
    // afterwards.
    list->OnDeleteItem = [](wxObject*, int32_t, int32_t id, const std::string&, bool& can) { can = id != 3; };
    SelectRows({1, 3});
    // The key events go to the focused window, so the list needs the focus first.
    list->SetFocus();
    testutil::Pump(50);
    wxUIActionSimulator sim;
    sim.MouseMove(RowPoint(2));
    testutil::Pump(30);
    sim.Char(WXK_DELETE);
    testutil::Pump(100);
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{0, 2, 3, 4}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(list->GetSelectedCount(), 0u);

    list->OnDeleteItem = nullptr;
    sim.Char('a', wxMOD_CONTROL);
    testutil::Pump(100);
    EXPECT_EQ(list->GetSelectedCount(), 4u);
    sim.Char(WXK_DELETE);
    testutil::Pump(100);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(done, 2);
}

TEST_F(VirtualListBoxWindow, RowsAndPreferredHeight) {
    // Room for the five rows and one more, 144 pixels.
    EXPECT_EQ(list->PreferredClientHeight(), 6 * 24);
    // Height 0 makes the list measure its font instead.
    list->SetItemHeight(0);
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    EXPECT_EQ(list->PreferredClientHeight(), 6 * dc.GetTextExtent("Wg").y);
    TIntArray ids{4, 0};
    EXPECT_TRUE(list->SetItemOrder(ids));
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{4, 0, 1, 2, 3}));
    // An unknown ID is dropped only when there are too many: with too few
    // as well the stored order cannot be followed and nothing moves.
    TIntArray mixed{3, 9};
    EXPECT_FALSE(list->SetItemOrder(mixed));
    EXPECT_EQ(list->GetItemIntIDs(), (TIntArray{4, 0, 1, 2, 3}));
}

}  // namespace
