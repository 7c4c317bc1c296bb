/*
 * Joins a wxVListBox to a TVirtualListBoxModel: the model holds the items and the rules for
 * deleting and reordering, while the control holds the live selection and paints the rows. The two
 * meet in ReadSelection, which copies the control's selection into the model's marks and has to
 * run before any model step that depends on them. After a change the new row count goes back to
 * the control, or the rows are just repainted if the count stayed the same. The mouse handlers
 * share the press state and turn press, move and release into either a click or a call to
 * DropSelectionAt.
 */
#include "controls/VirtualListBox.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

TVirtualListBox::TVirtualListBox(wxWindow* AParent, wxWindowID AId, bool AMultiSelect)
    : wxVListBox(AParent, AId, wxDefaultPosition, wxDefaultSize, AMultiSelect ? wxLB_MULTIPLE : 0) {
    ColorHighlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    ColorFontHighlightEnabled = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    // Disabled selected rows start with the same text colour as enabled ones; they look different
    // only once the owner sets this field.
    ColorFontHighlightDisabled = ColorFontHighlightEnabled;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    Bind(wxEVT_KEY_DOWN, &TVirtualListBox::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &TVirtualListBox::OnLeftDown, this);
    Bind(wxEVT_MOTION, &TVirtualListBox::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &TVirtualListBox::OnLeftUp, this);
}

// Runs after the model has gained rows or lost all of them. With three rows, row 1 selected and a
// fourth just added, ReadSelection yields the marks no, yes, no, no; the count then becomes 4 and
// row 1 is selected again. After a clear the marks are empty and the loop does nothing.
void TVirtualListBox::SyncCount() {
    // SetItemCount drops the selection: keep the marks by row.
    ReadSelection();
    SetItemCount(static_cast<size_t>(FModel.Count()));
    for (int32_t i = 0; i < FModel.Count(); ++i)
        if (FModel.Selected[static_cast<size_t>(i)]) {
            // Select works on lists with multiple selection, SetSelection marks the row in a
            // single-selection list.
            if (HasMultipleSelection())
                Select(static_cast<size_t>(i), true);
            else
                SetSelection(i);
        }
    // wxWidgets caches the best size, and DoGetBestClientSize depends on the number of rows.
    InvalidateBestSize();
    RefreshAll();
}

void TVirtualListBox::ReadSelection() {
    FModel.Selected.assign(FModel.Items.size(), false);
    const size_t shown = GetItemCount();
    // Stops at the shorter of the two counts: right after an insertion the model has a row the
    // control doesn't know yet, and that row stays unmarked.
    for (size_t i = 0; i < FModel.Items.size() && i < shown; ++i) FModel.Selected[i] = IsSelected(i);
}

int32_t TVirtualListBox::AddItem(const std::string& ACaption, int32_t AIntId, const std::string& AStrId,
                                 bool AEnabled, int32_t ATextId) {
    const int32_t i = FModel.AddItem(ACaption, AIntId, AStrId, AEnabled, ATextId);
    SyncCount();
    return i;
}

void TVirtualListBox::ClearItems() {
    FModel.ClearItems();
    SyncCount();
    // Fires even if the list was empty before, whereas DeleteItems stays silent when nothing is
    // selected.
    if (OnDeletionDone) OnDeletionDone(this);
}

void TVirtualListBox::DeleteItems(bool AInverse) {
    ReadSelection();
    TVirtualListBoxDeleteVeto veto;
    // The wrapper stays empty without a handler, which lets the model take its short way of
    // clearing the whole list. The handler runs while the model walks its rows, so it must not add
    // or remove items itself.
    if (OnDeleteItem)
        veto = [this](int32_t index, int32_t intId, const std::string& strId, bool& can) {
            OnDeleteItem(this, index, intId, strId, can);
        };
    bool whole = false;
    if (!FModel.DeleteItems(AInverse, veto, whole)) return;
    // The control selects by index, so its marks must go before the count shrinks. With A, B, C
    // and B deleted, C moves to index 1 and would otherwise appear selected in B's place.
    if (HasMultipleSelection()) DeselectAll();
    else SetSelection(wxNOT_FOUND);
    SetItemCount(static_cast<size_t>(FModel.Count()));
    InvalidateBestSize();
    RefreshAll();
    if (OnDeletionDone) OnDeletionDone(this);
}

// AIds is changed in place while it is matched with the items, and it may come back altered even
// when the result is False. The number of rows stays the same, so a repaint is enough.
bool TVirtualListBox::SetItemOrder(TIntArray& AIds) {
    const bool done = FModel.SetItemOrder(AIds);
    if (done) RefreshAll();
    return done;
}

bool TVirtualListBox::ApplyItemOrder(const TIntArray& ANewOrder) {
    const bool done = FModel.ApplyItemOrder(ANewOrder);
    if (done) RefreshAll();
    return done;
}

void TVirtualListBox::SetItemCaption(int32_t AIndex, const std::string& ACaption) {
    if (AIndex < 0 || AIndex >= Count()) return;
    FModel.Items[static_cast<size_t>(AIndex)].Caption = ACaption;
    // Row heights don't depend on the caption, so one row is repainted and no layout is needed.
    RefreshRow(static_cast<size_t>(AIndex));
}

void TVirtualListBox::DropSelectionAt(int32_t ATarget) {
    if (!FAllowRearranging) return;
    ReadSelection();
    // Each entry is the old index of the row that will stand at that place. With nothing selected
    // this is the present order, and both events still fire.
    const TIntArray order = FModel.DropOrder(ATarget);
    bool can = true;
    // The handler sees the planned order before any row has moved and can refuse it by clearing
    // the flag.
    if (OnRearrangingInit) OnRearrangingInit(this, order, can);
    if (!can) return;
    ApplyItemOrder(order);
    if (OnRearrangingDone) OnRearrangingDone(this);
}

// Zero or less makes the rows follow the font height again, see OnMeasureItem.
void TVirtualListBox::SetItemHeight(int32_t AValue) {
    FItemHeight = AValue;
    RefreshAll();
    InvalidateBestSize();
}

void TVirtualListBox::SetRightToLeft(bool AValue) {
    FRightToLeft = AValue;
    RefreshAll();
}

int32_t TVirtualListBox::TextHeight() const {
    // A wxClientDC needs a non-const window, hence the cast; it only measures here.
    wxClientDC dc(const_cast<TVirtualListBox*>(this));
    dc.SetFont(GetFont());
    return dc.GetTextExtent("Wg").y;
}

wxCoord TVirtualListBox::OnMeasureItem(size_t) const { return FItemHeight > 0 ? FItemHeight : TextHeight() + 4; }

wxSize TVirtualListBox::DoGetBestClientSize() const {
    const wxSize inherited = wxVListBox::DoGetBestClientSize();
    // The width stays that of wxVListBox, only the height is ours.
    return {inherited.x, PreferredClientHeight()};
}

int32_t TVirtualListBox::PreferredClientHeight() const {
    // With a fixed row height of 20 and three rows this gives (3 + 1) * 20 = 80.
    return VirtualListBoxPreferredHeight(Count(), FItemHeight, TextHeight());
}

void TVirtualListBox::OnDrawBackground(wxDC& ADC, const wxRect& ARect, size_t AIndex) const {
    // The base version isn't called, so an unselected row simply shows the window background.
    if (!IsSelected(AIndex)) return;
    ADC.SetBrush(wxBrush(ColorHighlight));
    ADC.SetPen(*wxTRANSPARENT_PEN);
    ADC.DrawRectangle(ARect);
}

void TVirtualListBox::OnDrawItem(wxDC& ADC, const wxRect& ARect, size_t AIndex) const {
    if (AIndex >= FModel.Items.size()) return;
    const TVirtualListBoxItem& item = FModel.Items[AIndex];
    const wxString caption = wxString::FromUTF8(item.Caption);
    ADC.SetFont(GetFont());
    const wxSize text = ADC.GetTextExtent(caption);
    const int h = ARect.height;
    // The side margin is a quarter of the row height, 5 pixels in a row of 20. Right to left, in a
    // row ending at pixel 199 with a text 60 wide, x is 199 + 1 - 60 - 5 = 135, which leaves the
    // same 5 pixels on the right.
    int x = h / 4;
    if (FRightToLeft) x = ARect.GetRight() + 1 - text.x - h / 4;
    const int y = ARect.y + (h - text.y) / 2;
    // Selected rows use the highlight text colours so they stay readable on
    // the highlight.
    const bool selected = IsSelected(AIndex);
    ADC.SetTextForeground(selected ? (item.Enabled ? ColorFontHighlightEnabled : ColorFontHighlightDisabled)
                                   : (item.Enabled ? ColorFontEnabled : ColorFontDisabled));
    ADC.DrawText(caption, x, y);
}

void TVirtualListBox::OnKeyDown(wxKeyEvent& AEvent) {
    const int code = AEvent.GetKeyCode();
    // GetModifiers must equal Ctrl exactly, so Ctrl+Shift+A doesn't select everything.
    if (HasMultipleSelection() && AEvent.GetModifiers() == wxMOD_CONTROL && (code == 'A' || code == 'a')) SelectAll();
    if ((code == WXK_DELETE || code == WXK_NUMPAD_DELETE) && AllowDelKey) DeleteSelectedItems();
    // Passed on in every case, so that the list's own keyboard navigation goes on working.
    AEvent.Skip();
}

void TVirtualListBox::OnLeftDown(wxMouseEvent& AEvent) {
    FPressRow = VirtualHitTest(AEvent.GetY());
    FPressAt = AEvent.GetPosition();
    FDragging = false;
    // Read before the event is passed on, because the base class changes the selection on a press.
    FPressOnSelected = FPressRow != wxNOT_FOUND && IsSelected(static_cast<size_t>(FPressRow));
    // Pressing on a selected row without modifiers may start dragging the
    // whole selection: keep it until the button comes up without a drag.
    if (FPressOnSelected && !AEvent.HasAnyModifiers() && HasMultipleSelection()) {
        // The base handler is held back here, so the focus it would have set is set by hand.
        SetFocus();
        return;
    }
    // The base class now selects the pressed row, so a drag that starts on an unselected row moves
    // that row.
    AEvent.Skip();
}

void TVirtualListBox::OnMotion(wxMouseEvent& AEvent) {
    if (AEvent.LeftIsDown() && FPressRow != wxNOT_FOUND && FAllowRearranging && !FDragging) {
        const wxPoint d = AEvent.GetPosition() - FPressAt;
        // Sums both distances: a move by 2 and 2 pixels is still a click, one by 3 and 2 starts
        // the drag.
        if (std::abs(d.x) + std::abs(d.y) > 4) {
            FDragging = true;
            SetCursor(wxCursor(wxCURSOR_HAND));
            // With the mouse captured, the moves and the release still arrive when the pointer has
            // left the window.
            if (!HasCapture()) CaptureMouse();
        }
    }
    AEvent.Skip(!FDragging);
}

void TVirtualListBox::OnLeftUp(wxMouseEvent& AEvent) {
    // Released before DropSelectionAt, so the owner's handlers don't run with the mouse captured.
    if (HasCapture()) ReleaseMouse();
    if (FDragging) {
        FDragging = false;
        SetCursor(wxNullCursor);
        const int row = VirtualHitTest(AEvent.GetY());
        // Above the window means before row 0, however far the list is scrolled. Below the last
        // row the hit test gives -1, which DropOrder takes as the end.
        DropSelectionAt(AEvent.GetY() < 0 ? 0 : row);
        FPressRow = -1;
        return;
    }
    // Same conditions as in OnLeftDown, where the press was kept from the base class; its effect
    // is made up for here.
    if (FPressOnSelected && !AEvent.HasAnyModifiers() && HasMultipleSelection() && FPressRow != wxNOT_FOUND) {
        // A plain click on a selected row: it alone stays selected.
        DeselectAll();
        Select(static_cast<size_t>(FPressRow), true);
        DoSetCurrent(FPressRow);
        RefreshAll();
    }
    FPressRow = -1;
    AEvent.Skip();
}
