#include "controls/CheckPanel.h"

#include "controls/ControlsFixture.h"

namespace {

using CheckPanel = ControlWindow;

wxPoint Centre(wxWindow* w) { return wxPoint(w->GetSize().x / 2, w->GetSize().y / 2); }

// Two clicks on one spot closer than this make a double click.
void PastDoubleClickTime() { testutil::Pump(600); }

// The counts per start state and action are tested without a window; here
// the real clicks reach the same rules.
TEST_F(CheckPanel, ClicksOnTheGlyphAndTheCheckBox) {
    auto* cp = new TCheckPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(220, 120));
    new wxButton(cp->GetTab(), wxID_ANY, "content");
    int changes = 0;
    cp->OnChange = [&](wxObject*) { ++changes; };
    testutil::Pump(50);
    ASSERT_TRUE(cp->Open());
    ASSERT_FALSE(cp->Checked());
    EXPECT_EQ(cp->Caption(), "CheckPanel");

    cp->SetChecked(true);  // open panel: once
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(cp->CheckBox()->GetValue());

    // the glyph of an open, checked panel closes it and leaves the box ticked
    ClickAt(cp->Glyph(), Centre(cp->Glyph()).x, Centre(cp->Glyph()).y);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(cp->Open());
    EXPECT_TRUE(cp->Checked());
    EXPECT_FALSE(cp->GetTab()->IsShown());
    PastDoubleClickTime();
    ClickAt(cp->Glyph(), Centre(cp->Glyph()).x, Centre(cp->Glyph()).y);
    EXPECT_TRUE(cp->Open());
    changes = 0;

    // unticking the box of an open panel closes it: two notifications
    ClickAt(cp->CheckBox(), 8, Centre(cp->CheckBox()).y);
    EXPECT_FALSE(cp->CheckBox()->GetValue());
    EXPECT_FALSE(cp->Checked());
    EXPECT_FALSE(cp->Open());
    EXPECT_FALSE(cp->Glyph()->Checked());
    EXPECT_EQ(changes, 2);
    testutil::Screenshot(frame, "check_panel_closed");

    // ticking it again opens the closed panel: two more
    PastDoubleClickTime();
    ClickAt(cp->CheckBox(), 8, Centre(cp->CheckBox()).y);
    EXPECT_TRUE(cp->Open());
    EXPECT_EQ(changes, 4);
    cp->SetChecked(true);
    cp->SetOpen(true);
    EXPECT_EQ(changes, 4);
    testutil::Screenshot(frame, "check_panel");
}

TEST_F(CheckPanel, SpacingsAndRightToLeft) {
    auto* cp = new TCheckPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(220, 120));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(cp, 0, wxALL, 10);
    panel->SetSizer(box);
    panel->Layout();
    testutil::Pump(30);
    cp->SetCaptionBorderSpacingLeft(8);
    cp->SetCaptionBorderSpacingRight(5);
    cp->SetCaptionBorderSpacingTop(3);
    const int headerWidth = cp->Header()->GetSize().x;
    EXPECT_EQ(cp->CheckBox()->GetPosition().x, 8);
    EXPECT_EQ(cp->CheckBox()->GetPosition().y, 3);
    EXPECT_EQ(cp->Glyph()->GetRect().GetRight(), headerWidth - 1 - 5);
    // the spacing stands on both sides: the box's preferred room grows by 16
    const int bare = cp->CheckBox()->GetBestSize().x + cp->Glyph()->GetBestSize().x + 2 * 5;
    EXPECT_EQ(cp->Header()->GetBestSize().x, bare + 2 * 8);

    cp->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(cp->Glyph()->GetPosition().x, 5);
    EXPECT_EQ(cp->CheckBox()->GetRect().GetRight(), headerWidth - 1 - 8);
    testutil::Screenshot(frame, "check_panel_rtl");
}

TEST_F(CheckPanel, KeepsItsFirstPage) {
    auto* cp = new TCheckPanel(panel);
    TCheckPanelTab* page = cp->GetTab();
    ASSERT_NE(page, nullptr);
    new TCheckPanelTab(cp);
    EXPECT_EQ(cp->GetTab(), page);
}

}  // namespace
