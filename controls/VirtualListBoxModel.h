// Rows of the virtual list box: ID items with their selection marks, and the
// rules for deleting (with a veto per row), rearranging by a drop and
// following a stored order of IDs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/QelBasic.h"

struct TVirtualListBoxItem {
    int32_t TextId = -1;
    std::string StrId;
    int32_t IntId = 0;
    std::string Caption;
    bool Enabled = true;
};
using TVirtualListBoxItems = std::vector<TVirtualListBoxItem>;

// (index, IntId, StrId, can delete) -> the handler may clear the flag.
using TVirtualListBoxDeleteVeto = std::function<void(int32_t, int32_t, const std::string&, bool&)>;

class TVirtualListBoxModel {
public:
    int32_t AddItem(const std::string& ACaption, int32_t AIntId, const std::string& AStrId, bool AEnabled,
                    int32_t ATextId);
    void ClearItems();
    // Deletes the selected rows (AInverse: the others). Returns False when
    // nothing was selected and so nothing happened; every selection mark is
    // cleared otherwise. AWholeClear tells that the whole list went at once.
    bool DeleteItems(bool AInverse, const TVirtualListBoxDeleteVeto& AVeto, bool& AWholeClear);
    TIntArray GetItemIntIDs() const;
    int32_t IndexOfIntId(int32_t AIntId) const;
    bool ApplyItemOrder(const TIntArray& ANewOrder);
    // Reconciles AIds with the items (drops unknown IDs when there are too
    // many, appends missing ones when too few) and follows it.
    bool SetItemOrder(TIntArray& AIds);
    // The order after dropping the selected rows before row ATarget (-1:
    // after the last row).
    TIntArray DropOrder(int32_t ATarget) const;

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    bool AnySelected() const;

    TVirtualListBoxItems Items;
    std::vector<bool> Selected;  // one mark per row
};

// Preferred height of a list with ACount rows.
inline int32_t VirtualListBoxPreferredHeight(int32_t ACount, int32_t AItemHeight, int32_t ATextHeight) {
    return (ACount + 1) * (AItemHeight > 0 ? AItemHeight : ATextHeight);
}
