// Owner-drawn list of ID items kept in the control's own rows. Del removes
// the selected rows and a drag inside the list moves them; both can be
// vetoed. The row rules live in TVirtualListBoxModel.
#pragma once
#include <wx/vlbox.h>

#include <functional>

#include "controls/VirtualListBoxModel.h"

using TVirtualListBoxDeleteItemProc = std::function<void(wxObject*, int32_t, int32_t, const std::string&, bool&)>;
using TVirtualListBoxRearrangingInitProc = std::function<void(wxObject*, const TIntArray&, bool&)>;

class TVirtualListBox : public wxVListBox {
public:
    explicit TVirtualListBox(wxWindow* AParent, wxWindowID AId = wxID_ANY, bool AMultiSelect = false);

    int32_t AddItem(const std::string& ACaption, int32_t AIntId, const std::string& AStrId, bool AEnabled = true,
                    int32_t ATextId = -1);
    void ClearItems();
    void DeleteItems(bool AInverse);
    void DeleteSelectedItems() { DeleteItems(false); }
    TIntArray GetItemIntIDs() const { return FModel.GetItemIntIDs(); }
    int32_t IndexOfIntId(int32_t AIntId) const { return FModel.IndexOfIntId(AIntId); }
    bool SetItemOrder(TIntArray& AIds);
    bool ApplyItemOrder(const TIntArray& ANewOrder);
    int32_t Count() const { return FModel.Count(); }
    const TVirtualListBoxItem& Item(int32_t AIndex) const { return FModel.Items[static_cast<size_t>(AIndex)]; }
    void SetItemCaption(int32_t AIndex, const std::string& ACaption);
    // Drops the selected rows before row ATarget (-1: after the last one),
    // as a drag inside the list does.
    void DropSelectionAt(int32_t ATarget);

    bool AllowDelKey = true;
    bool AllowItemRearranging() const { return FAllowRearranging; }
    void SetAllowItemRearranging(bool AValue) { FAllowRearranging = AValue; }
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t AValue);
    bool MultiSelect() const { return HasMultipleSelection(); }
    void SetRightToLeft(bool AValue);
    // (rows + 1) x the row height: room for one row more than there are.
    int32_t PreferredClientHeight() const;

    wxColour ColorHighlight;
    wxColour ColorFontEnabled{0, 0, 0};
    wxColour ColorFontDisabled{0x80, 0x80, 0x80};
    wxColour ColorFontHighlightEnabled;
    wxColour ColorFontHighlightDisabled;

    TVirtualListBoxDeleteItemProc OnDeleteItem;
    std::function<void(wxObject*)> OnDeletionDone;
    TVirtualListBoxRearrangingInitProc OnRearrangingInit;
    std::function<void(wxObject*)> OnRearrangingDone;

protected:
    void OnDrawItem(wxDC& ADC, const wxRect& ARect, size_t AIndex) const override;
    void OnDrawBackground(wxDC& ADC, const wxRect& ARect, size_t AIndex) const override;
    wxCoord OnMeasureItem(size_t AIndex) const override;
    wxSize DoGetBestClientSize() const override;

private:
    int32_t TextHeight() const;
    void SyncCount();
    void ReadSelection();
    void OnKeyDown(wxKeyEvent& AEvent);
    void OnLeftDown(wxMouseEvent& AEvent);
    void OnMotion(wxMouseEvent& AEvent);
    void OnLeftUp(wxMouseEvent& AEvent);
    TVirtualListBoxModel FModel;
    bool FAllowRearranging = true;
    int32_t FItemHeight = 0;
    bool FRightToLeft = false;
    // Drag state: pressed on a row, and moved far enough to be a drag.
    int32_t FPressRow = -1;
    wxPoint FPressAt;
    bool FDragging = false;
    bool FPressOnSelected = false;
};
