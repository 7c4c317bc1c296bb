/*
 * Drives the edit controls in a real window with simulated keys and clicks, and checks the text,
 * the colours and the number of change events. The tests share a fixture that supplies the window,
 * the panel and the click helper, and they type through one method that first waits for the focus.
 * Event loops are pumped between steps, because simulated input reaches a control only when its
 * events are processed.
 */
#include "controls/EditWithButton.h"

#include <wx/sizer.h>

#include "controls/AdvancedEdit.h"
#include "controls/ColorEdit.h"
#include "controls/ControlsFixture.h"

namespace {

class Edits : public ControlWindow {
protected:
    // Types at the end of the present text. The focus has to arrive first, since simulated keys go
    // to whatever window holds it, and a pause after each character lets its event be handled
    // before the next one.
    void Type(wxWindow* w, const char* text, int modifiers = wxMOD_NONE) {
        w->SetFocus();
        EXPECT_TRUE(
            testutil::WaitFor("the focus in the control typed into", [w] { return wxWindow::FindFocus() == w; }));
        testutil::Pump(60);
        if (auto* entry = dynamic_cast<wxTextEntry*>(w)) entry->SetInsertionPointEnd();
        wxUIActionSimulator sim;
        for (const char* p = text; *p; ++p) {
            if (modifiers != wxMOD_NONE) {
                sim.Char(static_cast<unsigned char>(*p), modifiers);
            } else {
                // Text() takes a terminated string, so each character is wrapped in one of its
                // own.
                const char c[2] = {*p, 0};
                sim.Text(c);
            }
            testutil::Pump(30);
        }
        testutil::Pump(60);
    }
};

TEST_F(Edits, EditWithButtonReportsValueAndButton) {
    auto* e = new TEditWithButton(panel);
    e->SetSize(10, 10, 200, -1);
    testutil::Pump(50);
    int changes = 0, clicks = 0;
    e->OnChange = [&](wxObject*) { ++changes; };
    e->OnButtonClick = [&](wxObject*) { ++clicks; };
    // Setting the same value twice counts once. Typing "/x" afterwards adds one change per
    // character, which takes the count from 1 to 3.
    e->SetValue("/tmp");
    e->SetValue("/tmp");
    EXPECT_EQ(changes, 1) << "an unchanged value is no change";
    EXPECT_EQ(e->Edit()->GetToolTipText(), "/tmp");
    Type(e->Edit(), "/x");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(e->Value(), "/tmp/x");
    ClickAt(e->Button(), 5, 5);
    EXPECT_EQ(clicks, 1);

    // The button sits at the right, or at the left under right to left.
    EXPECT_GT(e->Button()->GetPosition().x, e->Edit()->GetPosition().x);
    e->SetRightToLeft(true);
    EXPECT_LT(e->Button()->GetPosition().x, e->Edit()->GetPosition().x);
    EXPECT_EQ(e->Button()->GetPosition().x, 0);
}

TEST_F(Edits, AdvancedEditDigitsOnly) {
    auto* e = new TAdvancedEdit(panel);
    e->SetSize(10, 10, 150, -1);
    e->SetAllowedCharacters(acOnlyDigits);
    Type(e, "a5-7");
    EXPECT_EQ(e->GetValue(), "57");
    wxUIActionSimulator sim;
    sim.Char(WXK_BACK);
    testutil::Pump(60);
    EXPECT_EQ(e->GetValue(), "5");
    // ChangeValue puts the text in without a key press, so the filter, which works on keys, never
    // sees the "x".
    e->ChangeValue("x1");  // text set by code is not filtered
    EXPECT_EQ(e->GetValue(), "x1");
    e->SetAllowedCharacters(acAllowAll);
    Type(e, "b");
    EXPECT_EQ(e->GetValue(), "x1b");
}

TEST_F(Edits, ColorEdit) {
    auto* c = new TColorEdit(panel);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(c, 0, wxALL, 8);
    panel->SetSizer(sizer);
    panel->Layout();
    testutil::Pump(50);
    // A new colour edit starts as white with black text, and shows the code with a # that
    // ColorAsHexColor leaves out.
    EXPECT_EQ(c->Edit()->GetValue(), "#FFFFFF");
    EXPECT_EQ(c->ColorAsHexColor(), "FFFFFF");
    EXPECT_EQ(c->Edit()->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(c->Edit()->GetForegroundColour(), *wxBLACK);

    int changes = 0;
    c->OnChange = [&](wxObject*) { ++changes; };
    // 0x800000 has its 0x80 in the blue byte, so the code reads #000080, and the dark background
    // turns the text white.
    c->SetColorAsTColor(0x800000);  // dark blue
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c->Edit()->GetValue(), "#000080");
    EXPECT_EQ(c->Edit()->GetForegroundColour(), *wxWHITE);
    c->SetColorAsTColor(0x800000);
    EXPECT_EQ(changes, 1) << "the shown colour again: nothing";
    // Blanks around the code and the leading # are dropped. The incomplete "ff80" that follows
    // leaves both the colour and the change count alone.
    c->SetColorAsHexColor("  #ff8000 ");
    EXPECT_EQ(c->ColorAsTColor(), 0x0080FF);
    c->SetColorAsHexColor("ff80");
    EXPECT_EQ(c->ColorAsTColor(), 0x0080FF);
    EXPECT_EQ(changes, 2);

    // Typing: "#" and "g" are refused, an incomplete code fires nothing,
    // the digit that completes a code recolours and fires once.
    c->Edit()->ChangeValue("");
    Type(c->Edit(), "#g12ab");
    EXPECT_EQ(c->Edit()->GetValue(), "12ab");
    EXPECT_EQ(changes, 2);
    // The d is the sixth digit and completes 12abcd. The field is then rewritten in the normal
    // form, with a # and upper-case digits.
    Type(c->Edit(), "cd");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(c->ColorAsHexColor(), "12ABCD");
    EXPECT_EQ(c->Edit()->GetValue(), "#12ABCD");

    TColor offered = -1;
    // The callback stands in for a colour dialog: it receives the current colour by reference, and
    // returning true takes over what it wrote there.
    c->ChooseColor = [&](TColor& color) {
        offered = color;
        color = 0x00FF00;
        return true;
    };
    ClickAt(c->Button(), 5, 5);
    // The code 12ABCD is 0xCDAB12 as a TColor, because red sits in the lowest byte.
    EXPECT_EQ(offered, 0xCDAB12);
    EXPECT_EQ(c->ColorAsHexColor(), "00FF00");
    EXPECT_EQ(changes, 4);
    testutil::Screenshot(frame, "color_edit");
}

}  // namespace
