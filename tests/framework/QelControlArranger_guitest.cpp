/*
 * Checks the pixel arithmetic that places, sizes and centres controls, and the helpers that check
 * boxes without events, pick a monospace font and hide menu items. The arranger carries a cursor
 * from call to call: a placement starts from the current left and top and the last width and
 * height, and leaves new ones behind, so the order of calls in a test decides the expected
 * numbers. Layout tests place real windows on a panel in a shown frame. Menu tests compare the
 * visible entries as one short string, with a dash for each divider.
 */
#include "framework/QelControlArranger.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/fontenum.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <climits>

#include "controls/CheckBoxML.h"
#include "framework/QelControlHelpers.h"
#include "support/wx_test_util.h"

namespace {

// A frame with plain fixed-size windows to place.
class Layout : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "layout", wxPoint(50, 50), wxSize(600, 400));
        panel = new wxPanel(frame);
        frame->Show();
        // Runs the event loop for a moment, so that the events from showing the frame are handled
        // before a test measures anything.
        testutil::Pump(50);
    }
    void TearDown() override {
        // wx puts off deleting a top-level window until the event loop is idle; the pump
        // afterwards lets that happen before the next test. The panel and its controls go with the
        // frame.
        frame->Destroy();
        testutil::Pump(20);
    }
    // Starts at (300, 300), a position no test expects, so a control that was never moved is
    // noticed. The panel owns the window.
    wxWindow* Box(int w, int h) { return new wxWindow(panel, wxID_ANY, wxPoint(300, 300), wxSize(w, h)); }
    int CaptionWidth(const wxString& s) {
        // A memory DC needs a bitmap before it can measure text; its size of 8 by 8 does not limit
        // the extent returned.
        wxBitmap bmp(8, 8);
        wxMemoryDC dc(bmp);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        return dc.GetTextExtent(s).x;
    }
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(Layout, PlaceBelowStartsWithoutGapThenAddsHeightAndGap) {
    TControlArranger a;
    a.SetPosition(10, 20);
    wxWindow *b1 = Box(50, 21), *b2 = Box(60, 25), *b3 = Box(70, 10);
    a.PlaceBelow(b1);
    a.PlaceBelow(b2);
    EXPECT_EQ(b1->GetPosition(), wxPoint(10, 20));
    EXPECT_EQ(b2->GetPosition(), wxPoint(10, 20 + 21 + 7));
    // 48 is the top of b2: 20 for the start, 21 for the height of b1 and 7 for the gap. The next
    // free top is then 48 + 25 + 7 = 80.
    EXPECT_EQ(a.NextTop(), 48 + 25 + 7);
    // SetPosition moved the cursor but not the start. The reset also forgets the last height; with
    // the 25 of b2 still remembered, b3 would land at 32 instead of 0.
    a.ResetToStart();  // start is (0, 0)
    a.PlaceBelow(b3);
    EXPECT_EQ(b3->GetPosition(), wxPoint(0, 0));
    // PlaceBelowEach skips nil
    a.SetPosition(5, 5);
    a.PlaceBelowEach(b1, nullptr, b2);
    EXPECT_EQ(b1->GetPosition(), wxPoint(5, 5));
    EXPECT_EQ(b2->GetPosition(), wxPoint(5, 5 + 21 + 7));
}

TEST_F(Layout, RowsCentreOnTheTallestControl) {
    TControlArranger a;
    a.SetPosition(14, 30);
    wxWindow *edit = Box(100, 21), *button = Box(80, 25), *label = Box(40, 14);
    // The left edge runs 14, 121, 208 and ends at 255, each step being a width plus the gap of 7;
    // the null entry takes no room. The tallest control sets the row's height, and the others are
    // lowered by half the difference, rounded down: (25 - 14) / 2 = 5 for the label.
    const int32_t x = a.PlaceRowBelow(edit, button, nullptr, label);
    EXPECT_EQ(button->GetPosition(), wxPoint(14 + 100 + 7, 30));
    EXPECT_EQ(edit->GetPosition(), wxPoint(14, 32));  // 2 lower than the button
    EXPECT_EQ(label->GetPosition(), wxPoint(14 + 107 + 87, 30 + (25 - 14) / 2));
    EXPECT_EQ(x, 14 + 107 + 87 + 47);
    EXPECT_EQ(a.LastHeight, 25);
    EXPECT_EQ(a.LastWidth, x);  // a left position, not a width
    // The row leaves the left edge alone, so the control placed below starts under the row's first
    // one. Its top comes from LastHeight, the height of the whole row: 30 + 25 + 7 = 62.
    EXPECT_EQ(a.CurrentLeft, 14);
    wxWindow* below = Box(10, 10);
    a.PlaceBelow(below);
    EXPECT_EQ(below->GetPosition(), wxPoint(14, 30 + 25 + 7));

    // a row to the right stays on the current top
    TControlArranger r;
    r.SetPosition(0, 0);
    wxWindow *first = Box(30, 10), *r1 = Box(20, 10), *r2 = Box(20, 20);
    r.PlaceRight(first);
    // The row goes on after the first control at 30 + 7 = 37. r1 is lowered by (20 - 10) / 2 = 5
    // to centre it on r2.
    r.PlaceRowRight(r1, r2);
    EXPECT_EQ(r1->GetPosition(), wxPoint(30 + 7, 5));
    EXPECT_EQ(r2->GetPosition(), wxPoint(37 + 27, 0));
    // Clears the progress to the right but keeps LastHeight, which a following PlaceBelow needs to
    // get past the row.
    r.NewLine();
    EXPECT_EQ(r.CurrentLeft, 0);
    EXPECT_EQ(r.LastWidth, 0);
    EXPECT_EQ(r.LastHeight, 20);
}

TEST_F(Layout, PlaceRightAndSpaces) {
    TControlArranger a;
    // The start takes effect through ResetToStart, which takes the cursor to (3, 4) here instead
    // of its default (0, 0).
    a.SetStartPosition(3, 4);
    a.ResetToStart();
    wxWindow *b1 = Box(40, 10), *b2 = Box(40, 10);
    a.PlaceRight(b1);
    a.PlaceRight(b2);
    EXPECT_EQ(b1->GetPosition(), wxPoint(3, 4));
    EXPECT_EQ(b2->GetPosition(), wxPoint(3 + 40 + 7, 4));
    struct Case {
        int space, full, half;
    };
    for (const Case c : {Case{18, 18, 9}, Case{13, 13, 6}}) {
        a.SpaceVertical = c.space;
        // Read anew for each case, since the spaces add up: the cursor is not reset between them.
        // Half of 13 is 6, as integer division drops the rest, so the second case moves it by 13 +
        // 6 = 19.
        const int top = a.CurrentTop;
        a.AddSpace();
        EXPECT_EQ(a.CurrentTop, top + c.full);
        a.AddHalfSpace();
        EXPECT_EQ(a.CurrentTop, top + c.full + c.half);
    }
}

TEST_F(Layout, FitToCaptionWidths) {
    TControlArranger a;
    for (const char* caption : {"OK", "A considerably longer caption"}) {
        auto* b = new wxButton(panel, wxID_ANY, caption);
        a.FitToCaption(b);
        // The caption gets 13 pixels on either side, but the button is never narrower than 75; a
        // caption of up to 49 pixels therefore ends at the minimum.
        EXPECT_EQ(b->GetSize().x, std::max(75, CaptionWidth(caption) + 26)) << caption;
    }
    // a check box reports what it needs and keeps its width
    auto* cb = new wxCheckBox(panel, wxID_ANY, "Save settings on exit", wxDefaultPosition, wxSize(40, -1));
    wxBitmap bmp(8, 8);
    wxMemoryDC dc(bmp);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // For a check box 25 pixels are added to the text, not twice the margin of 13 passed in. The
    // result is only returned, so the caller has to apply it.
    EXPECT_EQ(FitWidthToCaption(cb, dc, 75, 13), std::max(75, CaptionWidth("Save settings on exit") + 25));
    EXPECT_EQ(cb->GetSize().x, 40);
    auto* ml = new TCheckBoxML(panel, wxID_ANY, "Wrapped caption", wxDefaultPosition, wxSize(40, -1));
    // a subclass counts as a check box too (its caption is wrapped to its width)
    EXPECT_EQ(FitWidthToCaption(ml, dc, 0, 13), dc.GetTextExtent(ml->GetLabel()).x + 25);
    // it keeps its width, but never less than GTK needs for its box and widest word
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(ml->GetHandle()), &minimum, &natural);
    EXPECT_EQ(ml->GetSize().x, std::max(40, minimum));
    // any other control is widened and its width returned
    auto* label = new wxStaticText(panel, wxID_ANY, "Label text");
    const int32_t fitted = FitWidthToCaption(label, dc, 10, 5);
    EXPECT_EQ(fitted, label->GetSize().x);
    // Here the margin counts on both sides: 5 + 5 gives the 10 added to the text width.
    EXPECT_EQ(fitted, std::max(10, dc.GetTextExtent("Label text").x + 10));
}

TEST_F(Layout, FitRowToCaptionsLinesUpFromTheFirstLeft) {
    TControlArranger a;
    auto* b1 = new wxButton(panel, wxID_ANY, "One", wxPoint(20, 5));
    auto* b2 = new wxButton(panel, wxID_ANY, "Two", wxPoint(300, 5));
    // Only the first control's left edge counts: b2 leaves its old place at 300 and moves up
    // behind b1. The result is one gap past the last control, ready for another one.
    const int32_t x = a.FitRowToCaptions(b1, nullptr, b2);
    EXPECT_EQ(b1->GetPosition().x, 20);
    EXPECT_EQ(b2->GetPosition().x, 20 + b1->GetSize().x + 7);
    EXPECT_EQ(x, b2->GetPosition().x + b2->GetSize().x + 7);
    // Without any control there is no left edge to start from, and -1 says so.
    EXPECT_EQ(a.FitRowToCaptions(nullptr), -1);
}

TEST_F(Layout, StretchToParentWidth) {
    TControlArranger a;
    a.CurrentLeft = 14;
    panel->SetSize(400, 300);
    wxWindow* b = Box(50, 20);
    // With true, CurrentLeft is kept free on both sides: 400 - 2 * 14 = 372. With false the
    // control fills the parent from edge to edge.
    a.StretchToParentWidth(b, true);
    EXPECT_EQ(b->GetPosition().x, 14);
    EXPECT_EQ(b->GetSize().x, 400 - 28);
    a.StretchToParentWidth(b, false);
    EXPECT_EQ(b->GetPosition().x, 0);
    EXPECT_EQ(b->GetSize().x, 400);

    // in a scroll box: the width it would have without its vertical bar
    auto* scroll = new wxScrolledWindow(panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 100), wxBORDER_NONE | wxVSCROLL);
    scroll->SetScrollRate(0, 10);
    // The content is ten times as high as the box, so a vertical bar is needed; one that takes
    // room would narrow the client area, yet the control must still get the full 300.
    scroll->SetVirtualSize(300, 1000);
    testutil::Pump(50);
    auto* inner = new wxWindow(scroll, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    a.StretchToParentWidth(inner, false);
    EXPECT_EQ(inner->GetSize().x, 300);
}

TEST_F(Layout, HeightsTopsAndCentring) {
    wxWindow *a = Box(10, 20), *b = Box(10, 30), *c = Box(10, 10);
    a->Move(0, 50);
    b->Move(0, 40);
    c->Move(0, 70);
    EXPECT_EQ(MaxControlHeight(a, nullptr, b), 30);
    EXPECT_EQ(MaxControlHeight(nullptr), 0);
    EXPECT_EQ(MaxHeightOf({}), 0);
    // With no control to look at, the minimum stays at the largest value, so a caller must not use
    // it as a position unchecked. The maximum above falls back to 0.
    EXPECT_EQ(MinTopOf({nullptr}), INT32_MAX);
    // The middle of the tallest control, 40 + 30 / 2 = 55, becomes everyone's middle. The tops
    // that a and c had before, 50 and 70, do not matter.
    CenterControlsVertically({a, nullptr, b, c});
    EXPECT_EQ(b->GetPosition().y, 40);  // the tallest keeps its top
    EXPECT_EQ(a->GetPosition().y, 40 + 5);
    EXPECT_EQ(c->GetPosition().y, 40 + 10);

    wxWindow* hidden = Box(10, 100);
    hidden->Hide();
    // Controls stack in argument order from 0 and without gaps: c takes 0 to 10, a takes 10 to 30,
    // and b follows at 30. The hidden one would have added 100.
    StackControlsVertically(c, hidden, nullptr, a, b);
    EXPECT_EQ(c->GetPosition().y, 0);
    EXPECT_EQ(a->GetPosition().y, 10);
    EXPECT_EQ(b->GetPosition().y, 30);
}

TEST_F(Layout, SetCheckedSilentlyRunsNoHandler) {
    auto* cb = new wxCheckBox(panel, wxID_ANY, "box");
    auto* ml = new TCheckBoxML(panel, wxID_ANY, "multi-line box");
    auto* rb = new wxRadioButton(panel, wxID_ANY, "radio", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    new wxRadioButton(panel, wxID_ANY, "other radio");
    int calls = 0;
    // Command events travel up from a control to its parent, so one handler on the panel counts
    // those of all the boxes.
    panel->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++calls; });
    panel->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { ++calls; });
    SetCheckedSilently(cb, true);
    SetCheckedSilently(ml, true);
    SetCheckedSilently(rb, true);
    // Gives an event that was queued rather than sent at once the time to arrive before the count
    // is checked.
    testutil::Pump(50);
    EXPECT_TRUE(cb->GetValue());
    EXPECT_TRUE(ml->GetValue());
    EXPECT_TRUE(rb->GetValue());
    EXPECT_EQ(calls, 0);
    auto* edit = new wxTextCtrl(panel, wxID_ANY, "x");
    SetCheckedSilently(edit, true);  // other controls are left alone
    EXPECT_EQ(edit->GetValue(), "x");
}

TEST_F(Layout, ApplyMonospaceFontSizesToTheReferenceText) {
    auto* ref = new wxStaticText(panel, wxID_ANY, "Reference");
    auto* list = new wxListBox(panel, wxID_ANY);
    // Kept for the case where no suitable face is installed: the list must then still have exactly
    // this font.
    const wxFont before = list->GetFont();
    ApplyMonospaceFont(ref, list, nullptr);
    const wxString face = list->GetFont().GetFaceName();
    const wxArrayString installed = wxFontEnumerator::GetFacenames();
    bool anyInstalled = false;
    for (const char* n : {"Consolas", "Lucida Console", "Courier New", "Menlo", "Andale Mono", "Courier 10 Pitch",
                          "Liberation Mono", "FreeMono", "Courier"})
        anyInstalled |= installed.Index(n) != wxNOT_FOUND;
    if (!anyInstalled) {
        EXPECT_EQ(list->GetFont(), before);
        GTEST_SKIP() << "no monospace face of the list is installed";
    }
    wxClientDC dc(ref);
    dc.SetFont(ref->GetFont());
    const int refHeight = dc.GetTextExtent("Wg").y;
    dc.SetFont(list->GetFont());
    // Two bounds pin the size down: this one is high enough, and one point less is too low. If 9,
    // 10 and 11 points were 15, 16 and 18 pixels high and the reference 17, only 11 would pass
    // both.
    EXPECT_GE(dc.GetTextExtent("Wg").y, refHeight);
    wxFont smaller = list->GetFont();
    smaller.SetPointSize(smaller.GetPointSize() - 1);
    dc.SetFont(smaller);
    EXPECT_LT(dc.GetTextExtent("Wg").y, refHeight);  // the smallest size that reaches it
}

// wx cannot hide a menu item; hidden items are kept aside in their place.
class MenuDividers : public testing::Test {
protected:
    void TearDown() override {
        // Clears what is kept aside for this menu while the menu still exists; it is a member and
        // goes with the fixture.
        ForgetHiddenMenuItems(&menu);
    }
    wxMenu menu;
    // Hidden items are out of the menu's own list, so walking that list gives just what a user
    // would see, in order.
    std::string Shown() {
        std::string s;
        for (wxMenuItem* it : menu.GetMenuItems()) s += it->IsSeparator() ? "-" : it->GetItemLabel().utf8_string();
        return s;
    }
};

TEST_F(MenuDividers, TidyShowsOnlySeparatingDividers) {
    struct Case {
        const char* layout;  // letters are items, "-" dividers, lower case hidden
        const char* shown;
    };
    // A divider stays only between two visible items. In "A-b-C" hiding b brings two dividers
    // together and one goes; in "ab-C" nothing visible comes before the divider, so it goes as
    // well.
    const Case cases[] = {
        {"-a-B-", "B"},     {"A-B-C", "A-B-C"}, {"-A--B-", "A-B"},
        {"A-b-C", "A-C"},   {"A-bc", "A"},      {"ab-C", "C"},
    };
    for (const Case& c : cases) {
        // Comes before the menu is emptied and refilled, so that items hidden in the previous case
        // cannot return among the new ones.
        ForgetHiddenMenuItems(&menu);
        while (menu.GetMenuItemCount()) menu.Destroy(menu.FindItemByPosition(0));
        // The whole layout is built first and items are hidden afterwards, so each one has its
        // neighbours when it is taken out.
        std::vector<std::pair<wxMenuItem*, bool>> items;
        for (const char* p = c.layout; *p; ++p) {
            // The label is always upper case; the letter's case in the layout only says whether
            // the item is to be hidden.
            wxMenuItem* it = *p == '-' ? menu.AppendSeparator() : menu.Append(wxID_ANY, wxString(*p).Upper());
            items.emplace_back(it, *p == '-' || std::isupper(static_cast<unsigned char>(*p)));
        }
        for (auto& [it, visible] : items)
            if (!visible) SetMenuItemVisible(&menu, it, false);
        TidyMenuSeparators(&menu);
        EXPECT_EQ(Shown(), c.shown) << c.layout;
    }
}

TEST_F(MenuDividers, HiddenItemsComeBackInTheirPlace) {
    wxMenuItem* a = menu.Append(wxID_ANY, "A");
    wxMenuItem* div = menu.AppendSeparator();
    wxMenuItem* b = menu.Append(wxID_ANY, "B");
    wxMenuItem* c = menu.Append(wxID_ANY, "C");
    SetMenuItemVisible(&menu, b, false);
    SetMenuItemVisible(&menu, c, false);
    // With B and C hidden the divider would end the menu, so the tidying hides it too, and it then
    // counts as not visible like any hidden item.
    TidyMenuSeparators(&menu);
    EXPECT_EQ(Shown(), "A");
    EXPECT_FALSE(IsMenuItemVisible(&menu, div));
    SetMenuItemVisible(&menu, c, true);
    // Showing C does not bring the divider back by itself; this call finds items on both sides of
    // it again.
    TidyMenuSeparators(&menu);
    EXPECT_EQ(Shown(), "A-C");
    // B returns between the divider and C, although C was already back, so the place is not simply
    // the end of the menu.
    SetMenuItemVisible(&menu, b, true);
    EXPECT_EQ(Shown(), "A-BC");
    // an item appended later keeps its place after the others
    menu.Append(wxID_ANY, "D");
    SetMenuItemVisible(&menu, a, false);
    // Now the divider would come first, so it is hidden again, while D stays behind C.
    TidyMenuSeparators(&menu);
    EXPECT_EQ(Shown(), "BCD");
    EXPECT_TRUE(IsMenuItemVisible(&menu, b));
    EXPECT_FALSE(IsMenuItemVisible(&menu, a));
}

TEST_F(MenuDividers, ShownInAPopupUnderXvfb) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(50, 50), wxSize(200, 200));
    frame->Show();
    menu.Append(wxID_ANY, "Open");
    menu.AppendSeparator();
    wxMenuItem* hidden = menu.Append(wxID_ANY, "Remove selected");
    menu.AppendSeparator();
    menu.Append(wxID_ANY, "Close");
    SetMenuItemVisible(&menu, hidden, false);
    // Without this the two dividers round the hidden item would stand side by side.
    TidyMenuSeparators(&menu);
    EXPECT_EQ(Shown(), "Open-Close");
    // the popup closes at once when no one answers it
    frame->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    // PopupMenu returns only when the menu has closed. The Escape key therefore has to be queued
    // beforehand, to be sent from the loop that runs while the menu is open.
    frame->PopupMenu(&menu, 10, 10);
    // The menu was only lent to the frame for the popup, so it outlives the frame and stays the
    // fixture's.
    frame->Destroy();
    testutil::Pump(20);
}

}  // namespace
