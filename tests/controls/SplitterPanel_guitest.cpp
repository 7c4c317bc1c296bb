#include "controls/SplitterPanel.h"

#include "controls/ControlsFixture.h"

namespace {

using SplitterPanel = ControlWindow;

// A real drag of the bar by the pointer, from and to points in the bar's
// coordinates before the drag, holding the button at the end while `during`
// runs.
void DragBar(wxWindow* bar, wxPoint from, wxPoint to, const std::function<void()>& during = {}) {
    const wxPoint start = bar->ClientToScreen(from), end = bar->ClientToScreen(to);
    testutil::Pump(600);  // a press where the last drag ended is no double click
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    testutil::Pump(50);
    sim.MouseDown();
    testutil::Pump(50);
    sim.MouseMove((start + end) / 2);
    testutil::Pump(50);
    sim.MouseMove(end);
    testutil::Pump(80);
    if (during) during();
    sim.MouseUp();
    testutil::Pump(80);
}

TEST_F(SplitterPanel, DraggingTheBarMovesTheSidesAndTheProportion) {
    auto* sp = new TSplitterPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(400, 200));
    sp->SetSplitterStyle(ssStyleDefault);
    testutil::Pump(50);
    ASSERT_EQ(sp->SplitterPosition(), 98);
    EXPECT_EQ(sp->GetSide(0)->GetSize(), wxSize(98, 200));
    EXPECT_EQ(sp->GetSide(1)->GetRect(), wxRect(103, 0, 297, 200));
    EXPECT_EQ(sp->GetSide(2), nullptr);

    // the bar's own coordinates: drag its middle 100 pixels to the right
    DragBar(sp->Splitter(), wxPoint(2, 100), wxPoint(102, 100));
    const int32_t moved = sp->SplitterPosition();
    EXPECT_NEAR(moved, 198, 2);
    EXPECT_EQ(sp->GetSide(0)->GetSize().x, moved);
    EXPECT_EQ(sp->GetSide(1)->GetPosition().x, moved + 5);
    EXPECT_DOUBLE_EQ(sp->GetSplitterProportion(), (2.5 + moved) / 400);

    // far to the left: side A keeps its minimum of 50
    DragBar(sp->Splitter(), wxPoint(2, 100), wxPoint(-300, 100));
    EXPECT_EQ(sp->SplitterPosition(), 50);

    // proportional: the bar keeps its place relative to the panel
    sp->SetSplitterProportionAsInt(5000);
    sp->SetSize(600, 200);
    testutil::Pump(50);
    EXPECT_EQ(sp->SplitterPosition(), 298);  // 600 * 0.5 - 2.5 = 297.5, to even
    testutil::Screenshot(frame, "splitter_panel");
}

TEST_F(SplitterPanel, ResizingWhileDraggingLeavesTheBar) {
    auto* sp = new TSplitterPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(400, 200));
    testutil::Pump(50);
    int32_t during = -1;
    DragBar(sp->Splitter(), wxPoint(2, 100), wxPoint(52, 100), [&] {
        sp->SetSize(480, 200);
        testutil::Pump(30);
        during = sp->GetSide(0)->GetSize().x;
    });
    EXPECT_NEAR(during, 148, 2);
    EXPECT_EQ(sp->GetSide(0)->GetSize().x, during);
    // after the drag the layout step runs again, at the dragged proportion
    sp->SetSize(800, 200);
    testutil::Pump(30);
    EXPECT_EQ(sp->GetSide(0)->GetSize().x, RoundHalfEven(800 * (2.5 + during) / 400 - 2.5));
}

TEST_F(SplitterPanel, ResizeBehavioursAndOrientation) {
    auto* sp = new TSplitterPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(300, 300));
    testutil::Pump(50);
    sp->SetResizeBehavior(rbFixedSideB);
    const int sideB = sp->GetSide(1)->GetSize().x;
    sp->SetSize(400, 300);
    testutil::Pump(30);
    EXPECT_EQ(sp->GetSide(1)->GetSize().x, sideB);
    EXPECT_EQ(sp->SplitterPosition(), 98 + 100);

    sp->SetResizeBehavior(rbThirdOne);
    EXPECT_EQ(sp->SplitterPosition(), 131);  // 400 / 3 - 2.5 = 130.8

    sp->SetSplitterOrientation(soVertical);
    testutil::Pump(30);
    EXPECT_EQ(sp->GetSide(0)->GetRect(), wxRect(0, 0, 400, 131));
    EXPECT_EQ(sp->Splitter()->GetRect(), wxRect(0, 131, 400, 5));
    EXPECT_EQ(sp->GetSide(1)->GetRect(), wxRect(0, 136, 400, 164));
    EXPECT_FALSE(sp->Splitter()->IsVerticalBar());
    sp->SetSize(400, 600);
    testutil::Pump(30);
    EXPECT_EQ(sp->SplitterPosition(), 198);  // 600 / 3 - 2.5 = 197.5, to even
    testutil::Screenshot(frame, "splitter_panel_stacked");
}

TEST_F(SplitterPanel, AThirdSideIsNotRegistered) {
    auto* sp = new TSplitterPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(300, 200));
    TSplitterPanelSide* a = sp->GetSide(0);
    TSplitterPanelSide* b = sp->GetSide(1);
    auto* third = new TSplitterPanelSide(sp);
    EXPECT_EQ(sp->GetSide(0), a);
    EXPECT_EQ(sp->GetSide(1), b);
    sp->SetSize(350, 200);
    testutil::Pump(30);
    EXPECT_EQ(third->GetRect(), wxRect(0, 0, 50, 50));  // never laid out

    // a side taken away frees its place for the next one
    b->Reparent(panel);
    EXPECT_EQ(sp->GetSide(1), nullptr);
    third->Reparent(panel);
    third->Reparent(sp);
    EXPECT_EQ(sp->GetSide(1), third);
    EXPECT_EQ(third->GetPosition().x, sp->SplitterPosition() + 5);
}

}  // namespace
