#include "controls/CollapsibleSplitterPanel.h"

#include "controls/ControlsFixture.h"

namespace {

using CollapsibleSplitterPanel = ControlWindow;

TCollapsibleSplitterPanel* Make(wxWindow* parent, wxSize size = wxSize(400, 300)) {
    auto* p = new TCollapsibleSplitterPanel(parent, wxID_ANY, wxPoint(10, 10), size);
    p->GetSide(0)->SetCaption("Side A");
    p->GetSide(1)->SetCaption("Side B");
    testutil::Pump(30);
    return p;
}

int BarHeight(TCollapsibleSplitterPanelSide* side) { return side->TopBar()->GetBestSize().y; }

TEST_F(CollapsibleSplitterPanel, ClosingOpensTheOtherSideAndStacks) {
    auto* p = Make(panel);
    TCollapsibleSplitterPanelSide* a = p->GetSide(0);
    TCollapsibleSplitterPanelSide* b = p->GetSide(1);
    EXPECT_EQ(p->GetOpenState(), 1);
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(b->Index(), 1);
    ASSERT_EQ(p->SplitterPosition(), 98);
    const int32_t proportion = p->GetSplitterProportionAsInt();
    EXPECT_EQ(proportion, 2512);  // (2.5 + 98) / 400, 2512.5 to even

    int panelChanges = 0, sideChanges = 0;
    p->OnChange = [&](wxObject* s) {
        EXPECT_EQ(s, p);
        ++panelChanges;
    };
    b->OnChange = [&](wxObject*) { ++sideChanges; };

    p->SetOpenState(0);  // closing A opens B, closing B then opens A
    EXPECT_EQ(p->GetOpenState(), 2);
    EXPECT_EQ(panelChanges, 2);
    EXPECT_EQ(sideChanges, 2);
    EXPECT_EQ(p->SplitterOrientation(), soVertical);  // one side open: stacked
    EXPECT_FALSE(p->Splitter()->IsShown());
    EXPECT_EQ(p->SplitterPosition(), -1);
    EXPECT_EQ(p->GetSplitterProportionAsInt(), proportion);  // the saved one
    EXPECT_FALSE(b->GetTab()->IsShown());
    EXPECT_EQ(b->GetRect(), wxRect(0, 300 - BarHeight(b), 400, BarHeight(b)));  // docked at the bottom
    EXPECT_EQ(a->GetRect(), wxRect(0, 0, 400, 300 - BarHeight(b)));
    testutil::Screenshot(frame, "collapsible_splitter_stacked");

    p->SetOpenState(1);
    EXPECT_EQ(p->GetOpenState(), 1);
    EXPECT_EQ(p->SplitterOrientation(), soHorizontal);
    EXPECT_TRUE(p->Splitter()->IsShown());
    EXPECT_EQ(p->SplitterPosition(), 98);
    EXPECT_EQ(p->GetSplitterProportionAsInt(), proportion);
    EXPECT_EQ(b->GetRect(), wxRect(103, 0, 297, 300));

    for (int32_t ignored : {4, -1}) {
        p->SetOpenState(ignored);
        EXPECT_EQ(p->GetOpenState(), 1);
    }
}

TEST_F(CollapsibleSplitterPanel, BothClosedSideBySideShareTheWidth) {
    auto* p = Make(panel);
    p->OpenSideOnCollapsingOtherSide = false;
    p->SetOpenState(0);
    EXPECT_EQ(p->GetOpenState(), 0);
    EXPECT_TRUE(p->Halves());
    EXPECT_EQ(p->SplitterOrientation(), soHorizontal);
    EXPECT_EQ(p->GetSide(0)->GetRect(), wxRect(0, 0, 200, 300));
    EXPECT_EQ(p->GetSide(1)->GetRect(), wxRect(200, 0, 200, 300));
    p->SetSize(300, 300);
    testutil::Pump(30);
    EXPECT_EQ(p->GetSide(0)->GetSize().x, 150);
    testutil::Screenshot(frame, "collapsible_splitter_halves");

    p->GetSide(1)->SetOpen(true);
    EXPECT_FALSE(p->Halves());
    EXPECT_EQ(p->GetOpenState(), 3);
    EXPECT_EQ(p->SplitterOrientation(), soVertical);
    EXPECT_EQ(p->GetSide(0)->GetSize().y, BarHeight(p->GetSide(0)));  // docked at the top
}

TEST_F(CollapsibleSplitterPanel, VerticalCollapseBehaviour) {
    auto* p = Make(panel);
    p->CollapseBehaviorHorizontal = cbhVertical;
    p->OpenSideOnCollapsingOtherSide = false;
    for (int side : {0, 1}) {
        p->GetSide(side)->SetOpen(false);
        EXPECT_EQ(p->SplitterOrientation(), soVertical) << side;
        p->GetSide(side)->SetOpen(true);
        EXPECT_EQ(p->SplitterOrientation(), soHorizontal) << side;
        EXPECT_EQ(p->SplitterPosition(), 98) << side;
    }
}

TEST_F(CollapsibleSplitterPanel, VetoAndLonelySides) {
    auto* p = Make(panel);
    int changes = 0, asked = 0;
    p->OnChange = [&](wxObject*) { ++changes; };
    p->OnCanCollapse = [&](wxObject*, int32_t index, bool open, bool& can) {
        ++asked;
        EXPECT_EQ(index, 1);
        EXPECT_FALSE(open);
        can = false;
    };
    p->GetSide(1)->SetOpen(false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(p->GetSide(1)->Open());
    EXPECT_TRUE(p->GetSide(1)->GetTab()->IsShown());

    auto* lonely = new TCollapsibleSplitterPanelSide(panel);
    lonely->SetOpen(false);
    EXPECT_TRUE(lonely->Open());
    EXPECT_EQ(lonely->Index(), -1);
}

TEST_F(CollapsibleSplitterPanel, NestedPanelAsksTheOuterOneToShrink) {
    auto* outer = Make(panel, wxSize(400, 400));
    outer->SetSplitterOrientation(soVertical);
    auto* inner = new TCollapsibleSplitterPanel(outer->GetSide(1)->GetTab());
    inner->OpenSideOnCollapsingOtherSide = false;
    inner->CollapseBehaviorHorizontal = cbhVertical;
    testutil::Pump(30);
    inner->SetOpenState(0);
    EXPECT_EQ(inner->GetOpenState(), 0);
    EXPECT_EQ(outer->AutoSizeSide(), cspSideB);
    EXPECT_FALSE(outer->Splitter()->IsShown());
    // side B shrinks to its own bar and the two bars of the nested panel
    const int wanted = BarHeight(outer->GetSide(1)) + BarHeight(inner->GetSide(0)) + BarHeight(inner->GetSide(1));
    EXPECT_EQ(outer->GetSide(1)->GetSize().y, wanted);
    EXPECT_EQ(outer->GetSide(0)->GetSize().y, 400 - wanted);
    testutil::Screenshot(frame, "collapsible_splitter_nested");

    inner->GetSide(0)->SetOpen(true);
    EXPECT_EQ(outer->AutoSizeSide(), cspNoSide);
    EXPECT_TRUE(outer->Splitter()->IsShown());
    EXPECT_EQ(outer->SplitterPosition(), 98);
}

TEST_F(CollapsibleSplitterPanel, MouseCollapsesAndDrags) {
    auto* p = Make(panel);
    p->SetSplitterStyle(ssStyleDots);
    TCollapsibleSplitterPanelSide* b = p->GetSide(1);
    testutil::Pump(50);
    wxUIActionSimulator sim;
    const wxPoint start = p->Splitter()->ClientToScreen(wxPoint(2, 150));
    sim.MouseMove(start);
    testutil::Pump(50);
    sim.MouseDown();
    testutil::Pump(50);
    sim.MouseMove(start + wxPoint(40, 0));
    testutil::Pump(50);
    sim.MouseMove(start + wxPoint(80, 0));
    testutil::Pump(80);
    sim.MouseUp();
    testutil::Pump(80);
    EXPECT_NEAR(p->SplitterPosition(), 178, 2);
    EXPECT_EQ(b->GetPosition().x, p->SplitterPosition() + 5);
    testutil::Screenshot(frame, "collapsible_splitter");

    const wxRect arrow = b->Arrow()->GetRect();
    ClickAt(b->TopBar(), arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
    EXPECT_FALSE(b->Open());
    EXPECT_EQ(p->GetOpenState(), 2);
    testutil::Pump(600);
    ClickAt(b->TopBar(), 4, 4);  // the bar itself
    EXPECT_TRUE(b->Open());
    EXPECT_NEAR(p->SplitterPosition(), 178, 2);  // the proportion came back
}

TEST_F(CollapsibleSplitterPanel, ShrinkingCaptionSpacings) {
    auto* p = Make(panel);
    p->CollapseBehaviorCaptionBorderSpacing = cbcbsShrink;
    p->CollapseBehaviorHorizontal = cbhVertical;
    p->OpenSideOnCollapsingOtherSide = false;
    TCollapsibleSplitterPanelSide* a = p->GetSide(0);
    TCollapsibleSplitterPanelSide* b = p->GetSide(1);
    for (auto* side : {a, b}) {
        side->SetCaptionBorderSpacingTop(9);
        side->SetCaptionBorderSpacingBottom(6);
    }
    auto spacings = [&] {
        return std::vector<int>{a->TopBar()->SpacingTop, a->TopBar()->SpacingBottom, b->TopBar()->SpacingTop,
                                b->TopBar()->SpacingBottom};
    };
    a->SetOpen(false);  // A closed: half of A's top spacing between the bars
    EXPECT_EQ(spacings(), (std::vector<int>{9, 4, 4, 6}));
    b->SetOpen(false);  // B closed too: nothing below B
    EXPECT_EQ(spacings(), (std::vector<int>{9, 4, 4, 0}));
    a->SetOpen(true);
    EXPECT_EQ(spacings(), (std::vector<int>{9, 6, 9, 0}));
    b->SetOpen(true);
    EXPECT_EQ(spacings(), (std::vector<int>{9, 6, 9, 6}));
}

TEST_F(CollapsibleSplitterPanel, LinkedMenuItem) {
    wxMenu menu;
    wxMenuItem* item = menu.AppendCheckItem(wxID_ANY, "Side B");
    auto* p = Make(panel);
    p->OpenSideOnCollapsingOtherSide = false;
    p->GetSide(1)->SetMenuItem(item);
    menu.SendEvent(item->GetId());
    EXPECT_FALSE(p->GetSide(1)->Open());
    EXPECT_FALSE(item->IsChecked());
    menu.SendEvent(item->GetId());
    EXPECT_TRUE(p->GetSide(1)->Open());
    EXPECT_TRUE(item->IsChecked());
    p->Destroy();
    testutil::Pump(20);
    menu.SendEvent(item->GetId());
}

}  // namespace
