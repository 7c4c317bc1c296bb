/*
 * Moves a layout cursor through a window and places existing controls at it. The cursor stays at
 * the top left of the last item placed, and the size remembered from that item tells the next call
 * how far to advance. Vertical calls consume the remembered height and horizontal ones the
 * remembered width, so the order of calls decides the layout. Changing the cursor through the
 * position setters clears both sizes, so that the next control lands exactly on the cursor.
 */
#include "framework/QelControlArranger.h"

#include <wx/wx.h>
#include <wx/scrolwin.h>

#include "controls/MirrorPanels.h"
#include "framework/QelControlHelpers.h"

TControlArranger::TControlArranger() : FMeasureBitmap(std::make_unique<wxBitmap>(16, 16)) {}

// Defined here because the header only forward-declares wxBitmap, and the unique_ptr needs the
// complete type to delete it.
TControlArranger::~TControlArranger() = default;

void TControlArranger::SetPosition(int32_t ALeft, int32_t ATop) {
    CurrentLeft = ALeft;
    CurrentTop = ATop;
    LastWidth = LastHeight = 0;
}

// Leaves the cursor where it is; ResetToStart takes over both coordinates, NewLine only the left
// one.
void TControlArranger::SetStartPosition(int32_t ALeft, int32_t ATop) {
    StartLeft = ALeft;
    StartTop = ATop;
    LastWidth = LastHeight = 0;
}

void TControlArranger::ResetToStart() {
    CurrentLeft = StartLeft;
    CurrentTop = StartTop;
    LastWidth = LastHeight = 0;
}

// LastHeight is kept, so the next PlaceBelow or PlaceRowBelow still goes under what was placed
// last.
void TControlArranger::NewLine() {
    CurrentLeft = StartLeft;
    LastWidth = 0;
}

void TControlArranger::SetReadingDirection(bool ARightToLeft) { FRightToLeft = ARightToLeft; }

// Does nothing until SetReadingDirection has been called; after that it also acts for
// left-to-right, which undoes an earlier right-to-left pass.
void TControlArranger::TakeDirection(wxWindow* AControl) const {
    if (!FRightToLeft || !AControl) return;
    if (wxWindow* parent = AControl->GetParent())
        parent->SetLayoutDirection(*FRightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    SetControlReadingDirection(AControl, *FRightToLeft);
}

void TControlArranger::PlaceAt(wxWindow* AControl, int32_t ALeft, int32_t ATop) {
    if (!AControl) return;
    TakeDirection(AControl);
    AControl->Move(ALeft, ATop);
    LastWidth = AControl->GetSize().x;
    LastHeight = AControl->GetSize().y;
}

// Adds the gap even when nothing has been placed: with CurrentTop 10 and LastHeight 0 it gives 17,
// while PlaceBelow would use 10.
int32_t TControlArranger::NextTop() const { return CurrentTop + LastHeight + SpaceVerticalBetweenControls; }

void TControlArranger::PlaceBelow(wxWindow* AControl) {
    if (!AControl) return;
    if (LastHeight > 0) CurrentTop += LastHeight + SpaceVerticalBetweenControls;
    PlaceAt(AControl, CurrentLeft, CurrentTop);
}

void TControlArranger::PlaceBelowEach(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4, wxWindow* C5,
                                      wxWindow* C6, wxWindow* C7, wxWindow* C8, wxWindow* C9, wxWindow* C10,
                                      wxWindow* C11) {
    for (wxWindow* c : {C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11})
        if (c) PlaceBelow(c);
}

// Measures in the system's GUI font, not the control's own. A check box keeps its size, since
// FitWidthToCaption only computes a width for it.
void TControlArranger::FitToCaption(wxWindow* AControl) {
    if (!AControl) return;
    wxMemoryDC dc(*FMeasureBitmap);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    FitWidthToCaption(AControl, dc, MinButtonWidth, ButtonPadding);
}

void TControlArranger::FitAndPlaceBelow(wxWindow* AControl) {
    FitToCaption(AControl);
    PlaceBelow(AControl);
}

int32_t TControlArranger::PlaceRow(wxWindow* const (&AControls)[5]) {
    const int32_t h = MaxControlHeight(AControls[0], AControls[1], AControls[2], AControls[3], AControls[4]);
    int32_t x = CurrentLeft;
    wxWindow* before = nullptr;
    for (wxWindow* c : AControls) {
        if (!c) continue;
        TakeDirection(c);
        // Centres each control in the tallest one's height: 21 high in a row of 27 sits 3 lower.
        c->Move(x, CurrentTop + (h - c->GetSize().y) / 2);
        x += c->GetSize().x + SpaceHorizontalBetweenControls;
        // Tab goes along the row in the order it is read, whatever order
        // its controls were made in.
        if (before && before->GetParent() == c->GetParent()) c->MoveAfterInTabOrder(before);
        before = c;
    }
    LastHeight = h;
    LastWidth = x;
    // The left edge for a further control, the trailing gap included.
    return x;
}

int32_t TControlArranger::PlaceRowBelow(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4, wxWindow* C5) {
    if (LastHeight > 0) CurrentTop += LastHeight + SpaceVerticalBetweenControls;
    return PlaceRow({C1, C2, C3, C4, C5});
}

int32_t TControlArranger::FitAndPlaceRowBelow(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4,
                                              wxWindow* C5) {
    // All widths must be final before placing, because each control's x builds on the sizes before
    // it.
    for (wxWindow* c : {C1, C2, C3, C4, C5}) FitToCaption(c);
    return PlaceRowBelow(C1, C2, C3, C4, C5);
}

// CurrentLeft moves along, so a later PlaceBelow continues in this column until NewLine or a
// position call.
void TControlArranger::PlaceRight(wxWindow* AControl) {
    if (!AControl) return;
    if (LastWidth > 0) CurrentLeft += LastWidth + SpaceHorizontalBetweenControls;
    PlaceAt(AControl, CurrentLeft, CurrentTop);
}

int32_t TControlArranger::PlaceRowRight(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4, wxWindow* C5) {
    if (LastWidth > 0) CurrentLeft += LastWidth + SpaceHorizontalBetweenControls;
    return PlaceRow({C1, C2, C3, C4, C5});
}

// Comes on top of the normal gap: after a control 25 high at 10, the next PlaceBelow lands at 10 +
// 18 + 25 + 7 = 60.
void TControlArranger::AddSpace() { CurrentTop += SpaceVertical; }

void TControlArranger::AddHalfSpace() { CurrentTop += SpaceVertical / 2; }

// Refits a row already placed: the first non-null control keeps its x, the others close up behind
// it, and tops and the cursor stay unchanged. Returns -1 when every control is null.
int32_t TControlArranger::FitRowToCaptions(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4, wxWindow* C5) {
    bool started = false;
    int32_t x = -1;
    for (wxWindow* c : {C1, C2, C3, C4, C5}) {
        if (!c) continue;
        FitToCaption(c);
        if (!started) {
            x = c->GetPosition().x;
            started = true;
        } else {
            c->Move(x, c->GetPosition().y);
        }
        x += c->GetSize().x + SpaceHorizontalBetweenControls;
    }
    return x;
}

void TControlArranger::StretchToParentWidth(wxWindow* AControl, bool AWithMargin) {
    if (!AControl || !AControl->GetParent()) return;
    wxWindow* parent = AControl->GetParent();
    int w = parent->GetSize().x;
    if (auto* scroll = dynamic_cast<wxScrolledWindow*>(parent)) {
        // the client width the scroll box would have without its vertical bar
        w = scroll->GetSize().x - scroll->GetWindowBorderSize().x;
    }
    // CurrentLeft serves as the margin on both sides: 14 in a width of 400 leaves 372.
    if (AWithMargin)
        AControl->SetSize(CurrentLeft, AControl->GetPosition().y, w - 2 * CurrentLeft, AControl->GetSize().y);
    else
        AControl->SetSize(0, AControl->GetPosition().y, w, AControl->GetSize().y);
}
