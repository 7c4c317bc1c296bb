/*
 * Puts a tab panel and its strip in a window and checks that the current page, the strip's marked
 * tab and the change event agree as tabs are added, clicked and selected from code. The strip
 * works out its tab edges while painting, so a click test pumps events first and then aims by
 * those edges. A last test draws the strip into an image and reads single pixels to find the
 * borders.
 */
#include "controls/TabPanel.h"

#include "controls/ControlsFixture.h"

namespace {

using TabPanel = ControlWindow;

TEST_F(TabPanel, ClickingTabsSelectsPages) {
    auto* tp = new TTabPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(360, 200));
    std::vector<int32_t> changes;
    // Set before the first AddTab, because adding that tab selects it and fires the event straight
    // away; a later handler would miss index 0.
    tp->OnTabChange = [&](wxObject*, int32_t i) { changes.push_back(i); };
    TTabPanelTab* first = tp->AddTab("General");
    new wxButton(first, wxID_ANY, "first page");
    TTabPanelTab* second = tp->AddTab("Files");
    new wxButton(second, wxID_ANY, "second page", wxPoint(20, 20));
    // An empty caption is replaced by "Tab" and the one-based number, so index 2 becomes "Tab3".
    TTabPanelTab* third = tp->AddTab("");
    EXPECT_EQ(third->Caption(), "Tab3");
    EXPECT_EQ(changes, std::vector<int32_t>{0});  // the first page at once
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(tp->GetTab(3), nullptr);
    EXPECT_EQ(tp->GetTab(-1), nullptr);
    testutil::Pump(80);  // painted: the strip knows where its tabs are

    TTabbedLabel* strip = tp->Strip();
    const TTabStripLayout& layout = strip->LastLayout();
    ASSERT_EQ(layout.TabEnds.size(), 3u);
    // TabEnds holds right edges, so halfway between ends 0 and 1 lies inside the tab with index 1.
    ClickAt(strip, (layout.TabEnds[0] + layout.TabEnds[1]) / 2, strip->GetSize().y / 2);
    EXPECT_EQ(tp->TabIndex(), 1);
    EXPECT_EQ(changes, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(second->GetPosition().y, strip->GetSize().y);
    EXPECT_EQ(strip->TabIndex(), 1);
    testutil::Screenshot(frame, "tab_panel");

    ClickAt(strip, layout.TabEnds[2] + 5, strip->GetSize().y / 2);  // right of the last
    EXPECT_EQ(tp->TabIndex(), 1);
    EXPECT_EQ(changes.size(), 2u);

    // Selecting -1 hides the page without firing OnTabChange, hence the count still at 2.
    tp->SetTabIndex(-1);
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(strip->TabIndex(), 1);  // the strip keeps its mark
    EXPECT_EQ(changes.size(), 2u);
    // 3 is one past the last index and -2 lies below the "no page" value; both leave the index at
    // -1.
    for (int32_t refused : {3, -2}) {
        tp->SetTabIndex(refused);
        EXPECT_EQ(tp->TabIndex(), -1);
    }
    tp->ShowControl(third);
    EXPECT_EQ(tp->TabIndex(), 2);

    second->SetCaption("Folders");
    EXPECT_EQ(strip->Tabs()[1], "Folders");
}

TEST_F(TabPanel, StripPosition) {
    auto* tp = new TTabPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(300, 150));
    TTabPanelTab* page = tp->AddTab("One");
    tp->AddTab("Two");
    testutil::Pump(30);
    EXPECT_EQ(tp->Strip()->GetPosition().y, 0);
    tp->SetTabsPosition(tpBottom);
    // wxRect's bottom is the last row inside, y + height - 1, so a strip flush with a 150 high
    // panel ends at 149.
    EXPECT_EQ(tp->Strip()->GetRect().GetBottom(), 149);
    EXPECT_EQ(page->GetPosition().y, 0);
    tp->SetTabsPosition(tpLeft);  // stored only: the strip goes back to the top
    EXPECT_EQ(tp->TabsPosition(), tpLeft);
    EXPECT_EQ(tp->Strip()->GetPosition().y, 0);
}

TEST_F(TabPanel, StripDrawsItsBordersAtFixedWidths) {
    auto* strip = new TTabbedLabel(panel, wxID_ANY, wxPoint(10, 10), wxSize(300, 25));
    strip->SetBackgroundColour(*wxWHITE);
    strip->SetTabs({"a", "b", "c"});
    EXPECT_EQ(strip->TabIndex(), 0);
    strip->SetFixedTabWidth(80);
    strip->SetTabStartPosition(40);
    strip->SetTabBorderColor(0x000000);
    const wxImage img = Render(strip->GetClientSize(), [&](wxDC& dc) { strip->DrawStrip(dc); });
    // The border columns are multiples of the fixed width, 80 and 160; the start position of 40
    // shows up in the best width instead, 240 + 40 = 280.
    for (int x : {79, 80, 81, 160, 240})
        EXPECT_EQ(IsDark(img, x, 12), x == 80 || x == 160) << x;  // none after the last tab
    EXPECT_EQ(strip->GetBestSize().x, 3 * 80 + 40);
}

}  // namespace
