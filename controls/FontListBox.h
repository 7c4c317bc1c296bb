// A list that shows each font as a sample text drawn in that font, with an
// optional subtitle below; items differ in height and scroll whole. The
// owner supplies every item's texts by index through OnData.
#pragma once
#include <wx/scrolbar.h>
#include <wx/window.h>

#include <functional>
#include <string>

#include "controls/FontListBoxModel.h"
#include "controls/FontManagerModel.h"
#include "core/QelBasic.h"

using TFontListBoxOnDataProc = std::function<void(wxObject* ASender, std::string& AFontName, std::string& ATextFont,
                                                  std::string& ATextSubTitle, TFontStyles& AFontStyles,
                                                  int32_t AIndex)>;
using TFontListBoxSelectItemProc = std::function<void(wxObject* ASender, const std::string& AFontName)>;

// The colour shifted by 50 per channel, towards the middle.
TColor FontListOffsetColor(TColor AColor);

// The window keeps colours, sizes and spacings itself and leaves selection, measured heights,
// scroll position and page step to FModel, which draws nothing. The inline setters for shown
// parts, sizes and spacings go through SetLayoutValue, so heights measured under an old setting
// are not used again.
class TFontListBox : public wxWindow {
public:
    explicit TFontListBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    bool OwnerData() const { return FModel.OwnerData; }
    // The model takes a new count only while this is on, so set it before SetCount.
    void SetOwnerData(bool AValue) { FModel.OwnerData = AValue; }
    int32_t Count() const { return FModel.Count(); }
    void SetCount(int32_t AValue);
    // Forgets all item states and repaints, for new contents of equal count.
    void ResetItems();
    // The focus item, or -1 when there is none, as after a reset or a press below the last item.
    // With MultiSelect, other items can be marked besides this one.
    int32_t ItemIndex() const { return FModel.ItemIndex(); }
    bool MultiSelect() const { return FModel.MultiSelect; }
    // Changes the flag alone; marks already set stay until the next selection or clearing.
    void SetMultiSelect(bool AValue) { FModel.MultiSelect = AValue; }
    const std::string& InitialFontName() const { return FModel.InitialFontName; }
    // Sets the name that the model's TakeSelection compares with and does not move the selection.
    // A focus item of this same name then counts as no change.
    void SetInitialFontName(const std::string& AValue) { FModel.InitialFontName = AValue; }
    bool ShowFont() const { return FShowFont; }
    void SetShowFont(bool AValue) { SetLayoutValue(FShowFont, AValue); }
    bool ShowSubTitle() const { return FShowSubTitle; }
    void SetShowSubTitle(bool AValue) { SetLayoutValue(FShowSubTitle, AValue); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AValue);
    int32_t FontSize() const { return FFontSize; }
    void SetFontSize(int32_t AValue) { SetLayoutValue(FFontSize, AValue); }
    const std::string& SubTitleFont() const { return FSubTitleFont; }
    void SetSubTitleFont(const std::string& AValue);
    TColor SubTitleFontColor() const { return FSubTitleFontColor; }
    void SetSubTitleFontColor(TColor AValue);
    int32_t SubTitleFontSize() const { return FSubTitleFontSize; }
    void SetSubTitleFontSize(int32_t AValue) { SetLayoutValue(FSubTitleFontSize, AValue); }
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor AValue);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor AValue);
    TColor SelectionColor() const { return FSelectionColor; }
    int32_t SpacingBetweenItems() const { return FSpacingBetweenItems; }
    void SetSpacingBetweenItems(int32_t AValue) { SetLayoutValue(FSpacingBetweenItems, AValue); }
    int32_t SpacingInItems() const { return FSpacingInItems; }
    void SetSpacingInItems(int32_t AValue) { SetLayoutValue(FSpacingInItems, AValue); }
    bool AllowDelKey() const { return FAllowDelKey; }
    void SetAllowDelKey(bool AValue) { FAllowDelKey = AValue; }
    bool RightToLeft() const { return FRightToLeft; }
    void SetRightToLeft(bool AValue);

    void SelectAll();
    void DeselectAll();
    void SelectIndex(int32_t AIndex, bool AClearOthers);
    bool IsSelected(int32_t AIndex) const;
    // Scrolling counts whole items, not pixels: 5 means that items 0 to 4 lie above the view.
    int32_t TopIndex() const { return FModel.TopIndex; }
    int32_t ItemHeight(int32_t AIndex) const;
    // At least 1, because the model raises smaller values; it is 3 until a step is set.
    int32_t PageStep() const { return FModel.LargeChange(); }
    wxScrollBar* ScrollBar() const { return FScrollBar; }
    // Draws the list as Paint does, into ADC of the control's size.
    void PaintTo(wxDC& ADC);
    // The input handlers, reachable for tests.
    void HandleKey(int AKeyCode, bool ACtrl, bool AShift, bool AMeta);
    void HandleWheel(int ARotation, bool ACtrl);

    TFontListBoxOnDataProc OnData;
    TFontListBoxSelectItemProc OnSelectFont;

private:
    // Stores a setting that affects item heights and sets the measured heights back to 0. Refresh
    // only queues a repaint, so until the items are measured again a hit test finds nothing: at y
    // = 10 the sum of heights stays 0 and ItemAt gives -1.
    template <class T>
    void SetLayoutValue(T& AField, T AValue) {
        // Setting the same value again must not throw away good heights or cause a repaint.
        if (AField == AValue) return;
        AField = AValue;
        FModel.ForgetHeights();
        Refresh();
    }
    void UpdateSelectionColor();
    void UpdateScrollBar();
    void SetTop(int32_t ATop);
    void Report();
    void ScrollTo(int32_t AIndex);
    wxRect ListRect() const;

    TFontListBoxModel FModel;
    // Has no default value, so the constructor must set it before anything reads it.
    wxScrollBar* FScrollBar;
    bool FShowFont = true;
    bool FShowSubTitle = false;
    TColor FFontColor = 0;
    int32_t FFontSize = 0;
    std::string FSubTitleFont;
    TColor FSubTitleFontColor = 0x808080;
    int32_t FSubTitleFontSize = 0;
    TColor FBackgroundColor = 0xFFFFFF;
    TColor FHighlightColor = 0xFFEBD7;
    // Starts equal to FHighlightColor. It has a public getter but no public setter, unlike the
    // highlight colour.
    TColor FSelectionColor = 0xFFEBD7;
    int32_t FSpacingBetweenItems = 8;
    int32_t FSpacingInItems = 4;
    bool FAllowDelKey = false;
    bool FRightToLeft = false;
};
