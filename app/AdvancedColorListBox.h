// A list box of colours: each item a small swatch and the colour's text in a
// chosen notation. Adds and finds colours, removes them by key or method,
// reorders them by dragging, reports the colour the user selects, and saves
// and loads the colour list file.
#pragma once
#include <wx/vlbox.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/AdvancedColorListBoxModel.h"
#include "controls/CaptionBar.h"

using TAdvancedColorListBoxSelectColorProc = std::function<void(wxObject* Sender, int32_t AIndex, TColor AColor)>;

class TAdvancedColorListBox : public wxVListBox {
public:
    explicit TAdvancedColorListBox(wxWindow* AParent, bool AMultiSelect = false, wxWindowID AId = wxID_ANY);

    bool AllowDuplicates() const { return FAllowDuplicates; }
    void SetAllowDuplicates(bool AValue) { FAllowDuplicates = AValue; }
    bool AllowItemRearranging() const { return FAllowItemRearranging; }
    void SetAllowItemRearranging(bool AValue);
    bool AllowDelKey() const { return FAllowDelKey; }
    void SetAllowDelKey(bool AValue) { FAllowDelKey = AValue; }
    int32_t ColorRectWidth() const { return FColorRectWidth; }
    void SetColorRectWidth(int32_t AValue);
    int32_t ColorRectOffset() const { return FColorRectOffset; }
    void SetColorRectOffset(int32_t AValue);
    TAdvancedColorListBoxColorFormat ColorFormat() const { return FColorFormat; }
    void SetColorFormat(TAdvancedColorListBoxColorFormat AValue);
    int32_t DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int32_t AValue);
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t AValue);
    // Right to left, an item shows its swatch at the right edge and its text
    // right-aligned before it. The toolkit's own direction stays left to
    // right, so the drawing is never mirrored a second time.
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode AValue);
    TColor SelectedColor() const;
    void SetSelectedColor(TColor AValue);

    TAdvancedColorListBoxSelectColorProc OnSelectColor;

    int32_t Count() const { return FItems.Count(); }
    const std::vector<TColor>& Colors() const { return FItems.Colors(); }
    // Adds unless the colour is already there and duplicates are not
    // allowed, or the list is full (then -1).
    int32_t AddColor(TColor AColor);
    // Whether the last AddColor was refused for lack of memory.
    bool LastAddShortOfMemory() const { return FLastAddShort; }
    // The list holds kMaxColorListColors colours and takes no more.
    bool IsFull() const { return FItems.Count() >= kMaxColorListColors; }
    int32_t IndexOfColor(TColor AColor) const { return FItems.IndexOf(AColor); }
    TColor GetItemColor(int32_t AIndex) const { return FItems.Get(AIndex); }
    void SetItemColor(int32_t AIndex, TColor AColor);
    // The file writer's result; the old file survives a failed write.
    bool SaveColorListToFile(const std::string& AFileName) const;
    // False when the file does not exist or cannot be read, or memory ran
    // out on the way (then nothing changes, the list is not even cleared);
    // else true. AStamp: the file read, as ReadColorListFile gives it.
    bool LoadColorListFromFile(const std::string& AFileName, bool AClearFirst, TFileStamp* AStamp = nullptr);
    // How the last load went: read, and every colour line taken (or left
    // out only as a duplicate); false as well when the list filled up.
    TColorListReadResult LastLoadResult() const { return FLastLoadResult; }
    bool LastLoadComplete() const { return FLastLoadComplete; }
    // Lines of the last load that were neither colours nor blank; reading
    // skips them silently, the owner decides whether that matters.
    int32_t LastLoadSkippedLines() const { return FLastLoadSkippedLines; }
    void Clear();  // hides the base class's, which leaves the colours
    void RemoveSelected();
    void RemoveNotSelected();
    void SetColorFormatByName(const std::string& AName);

    // The focused item (-1 for none) and the selection.
    int32_t ItemIndex() const;
    int32_t SelCount() const;
    bool Selected(int32_t AIndex) const { return IsSelected(static_cast<size_t>(AIndex)); }
    void SelectAllItems();
    // Drop of the dragged item at a point of the control.
    void ItemDragDrop(int AX, int AY);
    bool ItemDragOver() const;

protected:
    void OnDrawItem(wxDC& ADC, const wxRect& ARect, size_t AIndex) const override;
    wxCoord OnMeasureItem(size_t AIndex) const override;

private:
    void KeyDown(wxKeyEvent& AEvent);
    void SelectionChange(wxCommandEvent& AEvent);
    void MouseDown(wxMouseEvent& AEvent);
    void MouseMove(wxMouseEvent& AEvent);
    void MouseUp(wxMouseEvent& AEvent);
    void DPIChanged(wxDPIChangedEvent& AEvent);
    // The selection and focus as the window holds them, and the way back.
    // The toolkit's store carries an "all selected" state over to items
    // added later; every change of the items goes through these two so that
    // only the items shown selected are selected.
    TColorListSelection TakeSelection() const;
    void ShowSelection(const TColorListSelection& ASelection);

    TColorListItems FItems;
    TColorListReadResult FLastLoadResult = TColorListReadResult::Ok;
    bool FLastLoadComplete = true;
    bool FLastAddShort = false;
    int32_t FLastLoadSkippedLines = 0;
    bool FAllowDuplicates = false;
    bool FAllowItemRearranging = true;
    bool FAllowDelKey = true;
    int32_t FColorRectWidth = 14;
    int32_t FColorRectOffset = 3;
    TAdvancedColorListBoxColorFormat FColorFormat = cfHEX;
    int32_t FDecimalPlaces = 2;
    int32_t FItemHeight = 21;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TColor FSelectedColor = 0;
    wxPoint FDragStart;
    bool FDragArmed = false;
    bool FDragging = false;
};
