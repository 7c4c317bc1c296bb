// Selection, scrolling and keys of the font list box, without drawing: items
// of different heights (measured while painting), a top item and a page step.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class TFontListKey { Up, Down, Home, End, PageUp, PageDown, A, Other };

struct TFontListItemState {
    bool Selected = false;
    int32_t Height = 0;  // 0 = not measured yet
    std::string FontName;
};

class TFontListBoxModel {
public:
    bool OwnerData = false;
    bool MultiSelect = false;
    std::string InitialFontName;
    int32_t ViewHeight = 100;  // the control's height
    int32_t TopIndex = 0;
    int32_t SubTitleHeight = 0;
    int32_t LastPageCount = 0;
    std::vector<TFontListItemState> Items;

    int32_t Count() const { return FCount; }
    // Stored only with OwnerData; the item states are reset in any case.
    void SetCount(int32_t AValue);
    // Forgets every item's state (after a filter change that kept the count).
    void ResetItems();
    void ForgetHeights();
    int32_t ItemIndex() const { return FItemIndex; }
    int32_t LargeChange() const { return FLargeChange; }
    // The page step; an item taller than the page must not make it 0 or less.
    void SetLargeChange(int32_t AValue) { FLargeChange = AValue < 1 ? 1 : AValue; }
    int32_t ScrollMax() const;

    void SelectAll();
    void DeselectAll();
    void SelectIndex(int32_t AIndex, bool AClearOthers);
    void MoveSelection(int32_t ADelta, bool AClearOthers);
    // True when the top item changed.
    bool ScrollIntoView(int32_t AIndex);
    // The item at AY from the top of the control, or -1.
    int32_t ItemAt(int32_t AY) const;
    // A left or middle press at AY.
    void Click(int32_t AY, bool ACtrl, bool AShift);
    // True when the selection is to be reported.
    bool Key(TFontListKey AKey, bool ACtrl, bool AShift, bool AMeta);
    // Wheel without Ctrl: the new top item. APositive: towards the start.
    int32_t WheelTop(bool APositive) const;
    // Reports the focus item's name: true, with the name, when it differs
    // from InitialFontName (which then takes it).
    bool TakeSelection(std::string& AName);

private:
    int32_t FCount = 0;
    int32_t FItemIndex = -1;
    int32_t FLargeChange = 3;
};
