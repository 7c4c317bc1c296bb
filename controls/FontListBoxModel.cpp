/*
 * Tracks the marked items, the focus item and the top item of a list whose items differ in height.
 * Heights come from outside, in Items, and positions are found by adding them up from TopIndex
 * downwards. Keys that move the focus go through SelectIndex, which marks, focuses and scrolls,
 * while Click marks and focuses without scrolling. TakeSelection then turns the focus item into a
 * font name to report. Items must hold exactly FCount entries, which ResetItems ensures.
 */
#include "controls/FontListBoxModel.h"

#include <algorithm>

void TFontListBoxModel::SetCount(int32_t AValue) {
    // A negative count is stored as 0, so the cast to size_t in ResetItems cannot wrap to a huge
    // size.
    if (OwnerData && AValue != FCount) FCount = std::max(0, AValue);
    ResetItems();
}

void TFontListBoxModel::ResetItems() {
    Items.assign(static_cast<size_t>(FCount), {});
    FItemIndex = -1;
    SubTitleHeight = 0;
    LastPageCount = 0;
    // The scroll position survives if it still exists: with top item 30, a new count of 40 keeps
    // it and a count of 20 goes back to 0.
    if (TopIndex >= FCount) TopIndex = 0;
}

// Marks, focus and names stay; only measured values are dropped.
void TFontListBoxModel::ForgetHeights() {
    for (auto& it : Items) it.Height = 0;
    SubTitleHeight = 0;
    LastPageCount = 0;
}

// With 40 items of which 6 fill the last page, the result is 34. While LastPageCount is 0, it is
// the full count.
int32_t TFontListBoxModel::ScrollMax() const { return std::max(0, FCount - LastPageCount); }

void TFontListBoxModel::SelectAll() {
    for (auto& it : Items) it.Selected = true;
}

void TFontListBoxModel::DeselectAll() {
    for (auto& it : Items) it.Selected = false;
}

void TFontListBoxModel::SelectIndex(int32_t AIndex, bool AClearOthers) {
    if (AClearOthers) DeselectAll();
    if (FCount <= 0) return;
    // The empty list has to be ruled out first, since std::clamp needs a low bound that is not
    // above the high one.
    AIndex = std::clamp(AIndex, 0, FCount - 1);
    Items[static_cast<size_t>(AIndex)].Selected = true;
    FItemIndex = AIndex;
    ScrollIntoView(AIndex);
}

// Relies on the clamp in SelectIndex: with no focus item (-1), a step either way lands on item 0,
// and a step past the end stays on the last item.
void TFontListBoxModel::MoveSelection(int32_t ADelta, bool AClearOthers) {
    SelectIndex(FItemIndex + ADelta, AClearOthers);
}

// Only items that fit completely count as visible, and one outside the view becomes the top item.
// With heights 40, 40, 40 and a view of 100 from item 0, the sums are 40, 80, 120, so item 1 stays
// put but item 2 moves to the top. Unmeasured items add 0 and so seem to fit.
bool TFontListBoxModel::ScrollIntoView(int32_t AIndex) {
    const int32_t old = TopIndex;
    if (AIndex < TopIndex) {
        TopIndex = AIndex;
    } else {
        int32_t lastVisible = FCount - 1, sum = 0;
        for (int32_t i = TopIndex; i < FCount; ++i) {
            sum += Items[static_cast<size_t>(i)].Height;
            if (sum > ViewHeight) {
                lastVisible = i - 1;
                break;
            }
        }
        if (AIndex > lastVisible) TopIndex = AIndex;
    }
    return TopIndex != old;
}

// The strict comparison gives a border pixel to the lower item: with heights 30 and 50, y = 30
// hits the second item.
int32_t TFontListBoxModel::ItemAt(int32_t AY) const {
    int32_t sum = 0;
    for (int32_t i = TopIndex; i < FCount; ++i) {
        sum += Items[static_cast<size_t>(i)].Height;
        if (sum > AY) return i;
    }
    return -1;
}

void TFontListBoxModel::Click(int32_t AY, bool ACtrl, bool AShift) {
    if (!(MultiSelect && ACtrl)) DeselectAll();
    const int32_t hit = ItemAt(AY);
    // The range runs from the old focus item, so it must be marked before FItemIndex changes. With
    // focus on 2, a Shift press on 5 marks 2 to 5.
    if (MultiSelect && AShift && FItemIndex >= 0 && FItemIndex < FCount && hit >= 0)
        for (int32_t i = std::min(hit, FItemIndex); i <= std::max(hit, FItemIndex); ++i)
            Items[static_cast<size_t>(i)].Selected = true;
    FItemIndex = hit;
    if (hit >= 0) Items[static_cast<size_t>(hit)].Selected = true;
}

bool TFontListBoxModel::Key(TFontListKey AKey, bool ACtrl, bool AShift, bool AMeta) {
    switch (AKey) {
        case TFontListKey::Up:
        case TFontListKey::Down:
            MoveSelection(AKey == TFontListKey::Up ? -1 : 1, !ACtrl);
            return true;
        case TFontListKey::Home:
        case TFontListKey::End:
        case TFontListKey::PageUp:
            if (FCount <= 0) return false;
            SelectIndex(AKey == TFontListKey::Home  ? 0
                        : AKey == TFontListKey::End ? FCount - 1
                                                    : std::max(0, FItemIndex - FLargeChange),
                        true);
            return true;
        case TFontListKey::PageDown: {
            if (FCount <= 0) return false;
            // With focus on 10 and a page step of 5, item 15 is selected. If that scrolled 15 to
            // the top, the second call moves the top back to 11, so 11 to 15 form the page.
            const int32_t sel = std::max(0, std::min(FCount - 1, FItemIndex + FLargeChange));
            SelectIndex(sel, true);
            // The selected item ends the page.
            ScrollIntoView(std::max(0, std::min(FCount - 1, sel - FLargeChange + 1)));
            return true;
        }
        case TFontListKey::A:
            // Exactly one of Ctrl and Meta must be held, without Shift. The focus item does not
            // move, so there is nothing to report.
            if ((ACtrl && !AShift && !AMeta) || (AMeta && !ACtrl && !AShift)) SelectAll();
            return false;
        case TFontListKey::Other:
            return false;
    }
    return false;
}

// Only computes the position; the caller has to apply it. Going up from item 1 gives 0, not -2.
int32_t TFontListBoxModel::WheelTop(bool APositive) const {
    return std::clamp(TopIndex + (APositive ? -3 : 3), 0, std::max(0, FCount));
}

bool TFontListBoxModel::TakeSelection(std::string& AName) {
    if (FItemIndex < 0 || FItemIndex >= FCount) return false;
    const std::string& name = Items[static_cast<size_t>(FItemIndex)].FontName;
    // Compare before InitialFontName is overwritten. A second call on the same item then returns
    // false, though AName is still filled; without a focus item AName is left alone.
    const bool changed = name != InitialFontName;
    InitialFontName = name;
    AName = name;
    return changed;
}
