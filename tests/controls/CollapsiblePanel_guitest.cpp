#include "controls/CollapsiblePanel.h"

#include "controls/ControlsFixture.h"
#include "controls/MirrorPanels.h"

namespace {

using CollapsiblePanel = ControlWindow;

TEST_F(CollapsiblePanel, HeaderCaptionAndArrowEachToggleOnce) {
    auto* cp = new TCollapsiblePanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(200, 120));
    new wxButton(cp->GetTab(), wxID_ANY, "content");
    int changes = 0;
    cp->OnChange = [&](wxObject* s) {
        EXPECT_EQ(s, cp);
        ++changes;
    };
    testutil::Pump(50);
    ASSERT_TRUE(cp->Open());
    EXPECT_TRUE(cp->Arrow()->Checked());
    EXPECT_TRUE(cp->GetTab()->IsShown());

    const wxRect arrow = cp->Arrow()->GetRect();
    const wxRect label = cp->CaptionLabel()->GetRect();
    const struct {
        wxWindow* where;
        wxPoint at;
    } clicks[] = {
        {cp->Header(), wxPoint(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2)},
        {cp->Header(), wxPoint(label.x + 3, label.y + label.height / 2)},
        {cp->Header(), wxPoint((label.GetRight() + arrow.x) / 2, 2)},  // bare header
    };
    bool open = true;
    for (const auto& c : clicks) {
        const int before = changes;
        testutil::Pump(600);  // no double click
        ClickAt(c.where, c.at.x, c.at.y);
        open = !open;
        EXPECT_EQ(changes, before + 1) << c.at.x;
        EXPECT_EQ(cp->Open(), open) << c.at.x;
        EXPECT_EQ(cp->Arrow()->Checked(), open);
        EXPECT_EQ(cp->GetTab()->IsShown(), open);
    }
    testutil::Screenshot(frame, "collapsible_panel_closed");

    cp->SetOpen(cp->Open());
    EXPECT_EQ(changes, 3);  // unchanged: no event
    for (auto [value, result] : {std::pair{1, 1}, {2, 0}, {1, 1}, {-1, 0}}) {
        cp->SetOpenAsInt(value);
        EXPECT_EQ(cp->GetOpenAsInt(), result) << value;
    }
}

TEST_F(CollapsiblePanel, ShrinkDropsTheBottomSpacingWhileClosed) {
    auto* cp = new TCollapsiblePanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(200, 120));
    cp->SetCaptionBorderSpacingBottom(6);
    const int open = cp->Header()->GetBestSize().y;
    cp->SetOpen(false);
    EXPECT_EQ(cp->Header()->GetBestSize().y, open);  // no change without shrinking
    cp->CollapseBehaviorCaptionBorderSpacing = cbcbsShrink;
    EXPECT_EQ(cp->Header()->GetBestSize().y, open);  // only at the next open or close
    cp->SetOpen(true);
    cp->SetOpen(false);
    EXPECT_EQ(cp->Header()->GetBestSize().y, open - 6);
    cp->SetOpen(true);
    EXPECT_EQ(cp->Header()->GetBestSize().y, open);
}

TEST_F(CollapsiblePanel, LinkedMenuItemTogglesOnlyWhileLinked) {
    wxMenu menu;
    wxMenuItem* first = menu.AppendCheckItem(wxID_ANY, "first");
    wxMenuItem* second = menu.AppendCheckItem(wxID_ANY, "second");
    auto* cp = new TCollapsiblePanel(panel);
    cp->SetMenuItem(first);
    menu.SendEvent(first->GetId());
    EXPECT_FALSE(cp->Open());
    EXPECT_FALSE(first->IsChecked());
    cp->SetOpen(true);
    EXPECT_TRUE(first->IsChecked());

    cp->SetMenuItem(second);
    menu.SendEvent(first->GetId());  // the old item no longer reaches the panel
    EXPECT_TRUE(cp->Open());
    menu.SendEvent(second->GetId());
    EXPECT_FALSE(cp->Open());

    cp->Destroy();
    testutil::Pump(20);
    menu.SendEvent(second->GetId());  // nothing left to call into
}

TEST_F(CollapsiblePanel, RightToLeftPutsTheArrowFirstExactlyOnce) {
    auto* cp = new TCollapsiblePanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(200, 100));
    auto* box = new wxBoxSizer(wxVERTICAL);  // the program lays its panels out by sizers
    box->Add(cp, 0, wxALL, 10);
    panel->SetSizer(box);
    panel->Layout();
    testutil::Pump(30);
    auto arrowFirst = [&] { return cp->Arrow()->GetPosition().x < cp->CaptionLabel()->GetPosition().x; };
    EXPECT_FALSE(arrowFirst());
    cp->SetBiDiMode(bdRightToLeft);
    EXPECT_TRUE(arrowFirst());
    EXPECT_EQ(cp->Arrow()->GetPosition().x, 0);
    cp->SetCaption("A longer caption");  // a new layout keeps the mirror image
    EXPECT_TRUE(arrowFirst());
    testutil::Screenshot(frame, "collapsible_panel_rtl");
    cp->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(arrowFirst());

    // inside a panel the program mirrors already, the panel is mirrored with
    // it and not a second time
    PanelMirror(panel)->FlipChildren(true);
    cp->SetBiDiMode(bdRightToLeft);
    EXPECT_TRUE(arrowFirst());
    cp->SetCaption("Caption");
    EXPECT_TRUE(arrowFirst());
}

TEST_F(CollapsiblePanel, KeepsItsFirstPage) {
    auto* cp = new TCollapsiblePanel(panel);
    TCollapsiblePanelTab* page = cp->GetTab();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->CreatedByPanel);
    auto* second = new TCollapsiblePanelTab(cp);
    EXPECT_EQ(cp->GetTab(), page);
    page->Reparent(panel);
    EXPECT_EQ(cp->GetTab(), nullptr);
    second->Reparent(panel);
    second->Reparent(cp);
    EXPECT_EQ(cp->GetTab(), second);
}

}  // namespace
