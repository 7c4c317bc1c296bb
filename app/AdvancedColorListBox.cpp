/*
 * Shows a list of colours in a wxVListBox and lets the user select, delete and drag them. FItems
 * holds the colours, while the window holds the row count, the selection and the focus, so the two
 * have to be kept in step. Removing by selection and reordering take the window's selection first,
 * change items and flags together, and then hand the result back through ShowSelection. The mouse
 * handlers carry a drag from press to release in FDragStart, FDragArmed and FDragging.
 */
#include "app/AdvancedColorListBox.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cmath>

#include "controls/ControlTypes.h"

// Handlers bound here run ahead of the toolkit's own for the same events, and each one calls Skip
// so that the built-in selection, focus and scrolling still happen.
TAdvancedColorListBox::TAdvancedColorListBox(wxWindow* AParent, bool AMultiSelect, wxWindowID AId)
    : wxVListBox(AParent, AId, wxDefaultPosition, wxDefaultSize, AMultiSelect ? wxLB_MULTIPLE : 0) {
    SetItemCount(0);
    Bind(wxEVT_KEY_DOWN, &TAdvancedColorListBox::KeyDown, this);
    Bind(wxEVT_LISTBOX, &TAdvancedColorListBox::SelectionChange, this);
    Bind(wxEVT_LEFT_DOWN, &TAdvancedColorListBox::MouseDown, this);
    Bind(wxEVT_MOTION, &TAdvancedColorListBox::MouseMove, this);
    Bind(wxEVT_LEFT_UP, &TAdvancedColorListBox::MouseUp, this);
    Bind(wxEVT_DPI_CHANGED, &TAdvancedColorListBox::DPIChanged, this);
}

void TAdvancedColorListBox::SetAllowItemRearranging(bool AValue) {
    if (AValue == FAllowItemRearranging) return;
    FAllowItemRearranging = AValue;
    // Changing the setting in mid-drag drops the drag, so the next button release moves nothing.
    FDragArmed = FDragging = false;
}

void TAdvancedColorListBox::SetColorRectWidth(int32_t AValue) {
    if (AValue == FColorRectWidth) return;
    FColorRectWidth = AValue;
    Refresh();
}

void TAdvancedColorListBox::SetColorRectOffset(int32_t AValue) {
    if (AValue == FColorRectOffset) return;
    FColorRectOffset = AValue;
    Refresh();
}

void TAdvancedColorListBox::SetColorFormat(TAdvancedColorListBoxColorFormat AValue) {
    if (AValue == FColorFormat) return;
    FColorFormat = AValue;
    Refresh();
}

void TAdvancedColorListBox::SetDecimalPlaces(int32_t AValue) {
    if (AValue == FDecimalPlaces) return;
    FDecimalPlaces = AValue;
    Refresh();
}

void TAdvancedColorListBox::SetItemHeight(int32_t AValue) {
    if (AValue == FItemHeight || AValue < 1) return;
    FItemHeight = AValue;
    RefreshAll();
}

TColor TAdvancedColorListBox::SelectedColor() const {
    const int32_t i = ItemIndex();
    // With no focused item the colour remembered last is returned. In a multiple-selection list
    // the focused item counts here even when it is not selected.
    return i >= 0 ? FItems.Get(i) : FSelectedColor;
}

void TAdvancedColorListBox::SetSelectedColor(TColor AValue) {
    const int32_t i = FItems.IndexOf(AValue);
    if (i < 0) return;
    if (HasMultipleSelection()) {
        DeselectAll();
        Select(static_cast<size_t>(i), true);
        DoSetCurrent(i);
    } else {
        SetSelection(i);
    }
    FSelectedColor = AValue;
}

int32_t TAdvancedColorListBox::AddColor(TColor AColor) {
    // Cleared first, so that a refusal for a full list or a duplicate does not look like a memory
    // shortage.
    FLastAddShort = false;
    if (IsFull()) return -1;
    if (!FAllowDuplicates && FItems.Contains(AColor)) return -1;
    const int32_t i = FItems.Add(AColor);
    FLastAddShort = i < 0;
    if (i < 0) return -1;  // no memory for it
    SetItemCount(static_cast<size_t>(FItems.Count()));
    // After a select-all the toolkit counts a new item as selected.
    if (HasMultipleSelection() && IsSelected(static_cast<size_t>(i))) {
        const int32_t current = ItemIndex();
        Select(static_cast<size_t>(i), false);  // also moves the focus
        DoSetCurrent(current);
    }
    RefreshRow(static_cast<size_t>(i));
    return i;
}

void TAdvancedColorListBox::SetItemColor(int32_t AIndex, TColor AColor) {
    if (FItems.Set(AIndex, AColor)) RefreshRow(static_cast<size_t>(AIndex));
}

bool TAdvancedColorListBox::SaveColorListToFile(const std::string& AFileName) const {
    return WriteColorListFile(AFileName, FItems.Colors());
}

bool TAdvancedColorListBox::LoadColorListFromFile(const std::string& AFileName, bool AClearFirst, TFileStamp* AStamp) {
    std::string text;
    FLastLoadResult = ReadColorListFile(AFileName, text, AStamp);
    // For now this says whether the file could be read; after parsing it is replaced by whether
    // every colour line was taken.
    FLastLoadComplete = FLastLoadResult == TColorListReadResult::Ok;
    FLastLoadSkippedLines = 0;
    if (!FLastLoadComplete) return false;
    // The items first, the window once: a long file must not redraw the
    // list for every line. Loaded whole or not at all.
    TColorListSelection selection = AClearFirst ? TColorListSelection() : TakeSelection();
    const TColorListLoadResult r = LoadColorListText(FItems, selection, text, FAllowDuplicates, AClearFirst);
    FLastLoadSkippedLines = r.SkippedLines;
    FLastLoadComplete = r.Complete;
    // Without memory for it the list stays as it was, and says why.
    if (!r.Loaded) {
        FLastLoadResult = TColorListReadResult::NoMemory;
        return false;
    }
    ShowSelection(selection);
    return true;
}

void TAdvancedColorListBox::Clear() {
    FItems.Clear();
    ShowSelection({});
}

TColorListSelection TAdvancedColorListBox::TakeSelection() const {
    TColorListSelection s;
    // The count comes from the window and not from FItems, so this must run before the items
    // change, or flags and rows no longer match.
    const int32_t count = static_cast<int32_t>(GetItemCount());
    s.Selected.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) s.Selected.push_back(IsSelected(static_cast<size_t>(i)));
    s.Current = ItemIndex();
    return s;
}

void TAdvancedColorListBox::ShowSelection(const TColorListSelection& ASelection) {
    const size_t count = static_cast<size_t>(FItems.Count());
    if (HasMultipleSelection()) {
        // Deselecting a range of more than half the items is what returns
        // the toolkit's store to "none selected" with no exceptions; with
        // fewer than three items no range is that large, so count three.
        wxVListBox::SetItemCount(std::max<size_t>(count, 3));
        DeselectAll();
        wxVListBox::SetItemCount(count);
        SetSelection(wxNOT_FOUND);  // forgets the range anchor as well
        // Neighbouring selected rows go to the toolkit as one range: flags 1, 1, 0, 1 give the
        // ranges 0 to 1 and 3 to 3. Rows beyond the end of the flags stay unselected.
        for (size_t i = 0; i < count; ++i) {
            if (i >= ASelection.Selected.size() || !ASelection.Selected[i]) continue;
            size_t last = i;
            while (last + 1 < count && last + 1 < ASelection.Selected.size() && ASelection.Selected[last + 1]) ++last;
            SelectRange(i, last);
            i = last;
        }
        const int32_t current = ASelection.Current;
        DoSetCurrent(current >= 0 && static_cast<size_t>(current) < count ? current : wxNOT_FOUND);
    } else {
        wxVListBox::SetItemCount(count);
        const int32_t current = ASelection.Current;
        SetSelection(current >= 0 && static_cast<size_t>(current) < count ? current : wxNOT_FOUND);
    }
    RefreshAll();
}

void TAdvancedColorListBox::RemoveSelected() {
    // With a single selection the focused item is the selected one.
    TColorListSelection selection = TakeSelection();
    // RemoveColors also closes up the flags and shifts the focus index, so the selection shown
    // afterwards fits the shorter list. With nothing selected the list stays as it is.
    RemoveColors(FItems, selection, TColorListRemoval::Selected);
    ShowSelection(selection);
}

void TAdvancedColorListBox::RemoveNotSelected() {
    TColorListSelection selection = TakeSelection();
    // Unselected rows go whether or not anything is selected, so with no selection this empties
    // the list.
    RemoveColors(FItems, selection, TColorListRemoval::NotSelected);
    ShowSelection(selection);
}

void TAdvancedColorListBox::SetColorFormatByName(const std::string& AName) {
    TAdvancedColorListBoxColorFormat f;
    if (ColorFormatFromName(AName, f)) SetColorFormat(f);
}

int32_t TAdvancedColorListBox::ItemIndex() const {
    // GetSelection is meant for single-selection lists; with multiple selection the focused row
    // has to be searched for.
    if (!HasMultipleSelection()) {
        const int i = GetSelection();
        return i >= 0 && i < Count() ? i : -1;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (IsCurrent(static_cast<size_t>(i))) return i;
    return -1;
}

int32_t TAdvancedColorListBox::SelCount() const {
    if (!HasMultipleSelection()) return ItemIndex() >= 0 ? 1 : 0;
    return static_cast<int32_t>(GetSelectedCount());
}

void TAdvancedColorListBox::SelectAllItems() {
    if (HasMultipleSelection()) SelectAll();
}

bool TAdvancedColorListBox::ItemDragOver() const { return FAllowItemRearranging && ItemIndex() >= 0; }

void TAdvancedColorListBox::ItemDragDrop(int AX, int AY) {
    if (!ItemDragOver()) return;
    const int32_t from = ItemIndex();
    int32_t target = VirtualHitTest(AY);
    (void)AX;
    // A point below the last row finds no row and stands for the end of the list. With 21-pixel
    // rows and no scrolling, y 50 hits row 2, while y 200 in a five-row list gives row 4.
    if (target < 0 || target >= Count()) target = Count() - 1;
    if (target == from) return;
    // The selection moves with the items.
    TColorListSelection selection = TakeSelection();
    MoveColor(FItems, selection, from, target);
    ShowSelection(selection);
}

wxCoord TAdvancedColorListBox::OnMeasureItem(size_t) const { return FItemHeight; }

void TAdvancedColorListBox::SetBiDiMode(TBiDiMode AValue) {
    if (AValue == FBiDiMode) return;
    FBiDiMode = AValue;
    RefreshAll();
}

void TAdvancedColorListBox::OnDrawItem(wxDC& ADC, const wxRect& ARect, size_t AIndex) const {
    // The row count can briefly exceed the items, as when ShowSelection sets it to at least 3, and
    // FItems.Get throws on a bad index.
    if (AIndex >= static_cast<size_t>(Count())) return;
    const TColor color = FItems.Get(static_cast<int32_t>(AIndex));
    const bool rtl = FBiDiMode == bdRightToLeft;
    wxRect sw;
    sw.y = ARect.y + FColorRectOffset;
    sw.height = ARect.height - 2 * FColorRectOffset;
    sw.width = FColorRectWidth;
    // With the default offset 3 and width 14 the swatch starts at x 3 left to right. Right to
    // left, in a row spanning 0 to 199, it starts at 199 + 1 - 3 - 14 = 183.
    sw.x = rtl ? ARect.GetRight() + 1 - FColorRectOffset - FColorRectWidth : FColorRectOffset;
    {
        wxDCBrushChanger brush(ADC, wxBrush(ColorToWx(color)));
        wxDCPenChanger pen(ADC, wxPen(*wxBLACK));
        ADC.DrawRectangle(sw);
    }
    const std::string text = ColorListItemText(color, FColorFormat, FDecimalPlaces);
    const wxString wtext = wxString::FromUTF8(text);
    const wxSize textSize = ADC.GetTextExtent(wtext);
    const int zeroHeight = ADC.GetTextExtent("0").y;
    // Two offsets separate text and swatch. With the defaults the text starts at 9 + 14 = 23 left
    // to right; right to left in a 200-pixel row it ends at 200 - 14 - 9 = 177.
    const int x = rtl ? ARect.GetRight() + 1 - FColorRectWidth - 3 * FColorRectOffset - textSize.x
                      : 3 * FColorRectOffset + FColorRectWidth;
    const int y = ARect.y + (ARect.height - zeroHeight) / 2;
    ADC.SetTextForeground(wxSystemSettings::GetColour(IsSelected(AIndex) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                           : wxSYS_COLOUR_LISTBOXTEXT));
    // The text never runs over the swatch: clipped at its own start left to
    // right, before the swatch's gap right to left.
    wxRect clip = ARect;
    if (rtl) {
        clip.width = sw.x - FColorRectOffset - clip.x;
    } else {
        // The width is cut while clip.x still holds the row's left edge; moving clip.x first would
        // make the difference 0 and let the clip reach past the row.
        clip.width -= x - clip.x;
        clip.x = x;
    }
    wxDCClipper clipper(ADC, clip);
    ADC.DrawText(wtext, x, y);
}

void TAdvancedColorListBox::KeyDown(wxKeyEvent& AEvent) {
    const int mods = AEvent.GetModifiers();
    const int key = AEvent.GetKeyCode();
    if ((key == 'A' || key == 'a') && (mods == wxMOD_CONTROL || mods == wxMOD_META)) {
        SelectAllItems();
    } else if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && FAllowDelKey) {
        // The modifiers must match exactly. Shift alone keeps the selected items, Ctrl alone
        // empties the list, and anything else, such as both together, removes the selected ones.
        if (mods == wxMOD_SHIFT)
            RemoveNotSelected();
        else if (mods == wxMOD_CONTROL)
            Clear();
        else
            RemoveSelected();
    }
    AEvent.Skip();
}

void TAdvancedColorListBox::SelectionChange(wxCommandEvent& AEvent) {
    const int32_t i = ItemIndex();
    // With multiple selection the event can also come from an item just taken out of the
    // selection; it has the focus but is not reported. FSelectedColor is set before the callback
    // runs.
    if (i >= 0 && Selected(i)) {
        FSelectedColor = FItems.Get(i);
        if (OnSelectColor) OnSelectColor(this, i, FSelectedColor);
    }
    AEvent.Skip();
}

void TAdvancedColorListBox::MouseDown(wxMouseEvent& AEvent) {
    FDragStart = AEvent.GetPosition();
    FDragArmed = FAllowItemRearranging;
    FDragging = false;
    AEvent.Skip();
}

void TAdvancedColorListBox::MouseMove(wxMouseEvent& AEvent) {
    if (FDragArmed && AEvent.LeftIsDown() && !FDragging) {
        const wxPoint d = AEvent.GetPosition() - FDragStart;
        // The distances along both axes are added: a move of 2 and 2 gives 4 and is still a click,
        // 3 and 2 gives 5 and can start the drag.
        if (std::abs(d.x) + std::abs(d.y) > 4 && ItemDragOver()) FDragging = true;
    }
    if (FDragging) SetCursor(wxCursor(wxCURSOR_HAND));
    AEvent.Skip();
}

void TAdvancedColorListBox::MouseUp(wxMouseEvent& AEvent) {
    if (FDragging) {
        SetCursor(wxNullCursor);
        ItemDragDrop(AEvent.GetX(), AEvent.GetY());
    }
    FDragArmed = FDragging = false;
    AEvent.Skip();
}

void TAdvancedColorListBox::DPIChanged(wxDPIChangedEvent& AEvent) {
    // An old DPI of 0 would divide by zero. From 96 to 144 DPI a width of 14 becomes 21; from 96
    // to 120 it is 17.5, which nearbyint in its default mode rounds to the even 18.
    if (AEvent.GetOldDPI().x > 0)
        SetColorRectWidth(static_cast<int32_t>(
            std::nearbyint(FColorRectWidth * double(AEvent.GetNewDPI().x) / AEvent.GetOldDPI().x)));
    AEvent.Skip();
}
