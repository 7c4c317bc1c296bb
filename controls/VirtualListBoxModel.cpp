/*
 * Keeps the rows and one selection mark per row, and works out deletions and new orders without
 * needing a window. Selected has to be as long as Items whenever a method reads it, because the
 * loops index both by the same row number. A new order is a list of old row indexes; DropOrder
 * only computes one, SetItemOrder derives one from IDs, and ApplyItemOrder checks it and moves the
 * rows.
 */
#include "controls/VirtualListBoxModel.h"

#include <algorithm>

int32_t TVirtualListBoxModel::AddItem(const std::string& ACaption, int32_t AIntId, const std::string& AStrId,
                                      bool AEnabled, int32_t ATextId) {
    // The values follow the field order of TVirtualListBoxItem, not the parameter order; changing
    // the struct means changing this line.
    Items.push_back({ATextId, AStrId, AIntId, ACaption, AEnabled});
    Selected.push_back(false);
    return Count() - 1;
}

void TVirtualListBoxModel::ClearItems() {
    Items.clear();
    Selected.clear();
}

bool TVirtualListBoxModel::AnySelected() const {
    return std::find(Selected.begin(), Selected.end(), true) != Selected.end();
}

bool TVirtualListBoxModel::DeleteItems(bool AInverse, const TVirtualListBoxDeleteVeto& AVeto, bool& AWholeClear) {
    AWholeClear = false;
    if (!AnySelected()) return false;
    // Without a veto and with every row marked there is nothing to ask or to keep, so the list is
    // cleared in one go.
    if (!AVeto && std::find(Selected.begin(), Selected.end(), false) == Selected.end()) {
        // Inverse with every row selected has nothing to delete.
        if (!AInverse) {
            ClearItems();
            AWholeClear = true;
            return true;
        }
    }
    TVirtualListBoxItems kept;
    for (int32_t i = 0; i < Count(); ++i) {
        const TVirtualListBoxItem& item = Items[static_cast<size_t>(i)];
        // True for marked rows normally and for unmarked rows when inverse. Of A, B, C with B
        // marked, the plain call drops B and the inverse call drops A and C.
        bool drop = Selected[static_cast<size_t>(i)] != AInverse;
        // The flag goes in as True and the handler clears it to keep the row. The index refers to
        // the list as it was before the call, since Items is replaced only after the loop.
        if (drop && AVeto) AVeto(i, item.IntId, item.StrId, drop);
        if (!drop) kept.push_back(item);
    }
    Items = std::move(kept);
    // Rows saved by the veto lose their mark as well.
    Selected.assign(Items.size(), false);
    return true;
}

TIntArray TVirtualListBoxModel::GetItemIntIDs() const {
    TIntArray ids;
    for (const auto& item : Items) ids.push_back(item.IntId);
    return ids;
}

// Gives the first match if several items share the ID, and -1 if there is none.
int32_t TVirtualListBoxModel::IndexOfIntId(int32_t AIntId) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].IntId == AIntId) return static_cast<int32_t>(i);
    return -1;
}

bool TVirtualListBoxModel::ApplyItemOrder(const TIntArray& ANewOrder) {
    // The right length, no index out of range and none repeated together mean that each row occurs
    // exactly once. All of it is checked before Items changes, so a refused order leaves the rows
    // as they were.
    if (ANewOrder.size() != Items.size()) return false;
    // Indexes come from callers: refuse any that is out of range or repeated
    // instead of reading past the rows or duplicating one.
    std::vector<bool> used(Items.size(), false);
    for (int32_t k : ANewOrder) {
        if (k < 0 || k >= Count() || used[static_cast<size_t>(k)]) return false;
        used[static_cast<size_t>(k)] = true;
    }
    TVirtualListBoxItems next;
    // The order [2, 0, 1] turns A, B, C into C, A, B.
    for (int32_t k : ANewOrder) next.push_back(Items[static_cast<size_t>(k)]);
    Items = std::move(next);
    return true;
}

bool TVirtualListBoxModel::SetItemOrder(TIntArray& AIds) {
    if (AIds.size() > Items.size()) {
        // Goes backwards so that erasing an entry doesn't shift those still to be looked at. For
        // items 5 and 7, the list 7, 9, 5 loses the 9 and becomes 7, 5.
        for (size_t k = AIds.size(); k-- > 0;)
            if (IndexOfIntId(AIds[k]) < 0) AIds.erase(AIds.begin() + static_cast<std::ptrdiff_t>(k));
    } else if (AIds.size() < Items.size()) {
        // Missing IDs are added in the present row order: for items 5, 7, 8 the list 8 becomes 8,
        // 5, 7.
        for (const auto& item : Items)
            if (std::find(AIds.begin(), AIds.end(), item.IntId) == AIds.end()) AIds.push_back(item.IntId);
    }
    if (AIds.size() != Items.size()) return false;
    TIntArray order;
    std::vector<bool> used(Items.size(), false);
    for (int32_t id : AIds) {
        const int32_t k = IndexOfIntId(id);
        // Catches an unknown ID in a list that had the right length from the start, and a repeated
        // one. Items need distinct IDs for this to succeed, because a shared ID leads to the same
        // row twice.
        if (k < 0 || used[static_cast<size_t>(k)]) return false;
        used[static_cast<size_t>(k)] = true;
        order.push_back(k);
    }
    return ApplyItemOrder(order);
}

// ATarget counts in the present order. With five rows, rows 1 and 3 marked and target 2, the
// result is 0, 1, 3, 2, 4. A marked target row travels with the others, and a negative target puts
// all unmarked rows first.
TIntArray TVirtualListBoxModel::DropOrder(int32_t ATarget) const {
    TIntArray selected, before, after;
    for (int32_t i = 0; i < Count(); ++i) {
        if (Selected[static_cast<size_t>(i)]) selected.push_back(i);
        else if (ATarget < 0 || i < ATarget) before.push_back(i);
        else after.push_back(i);
    }
    TIntArray order = before;
    order.insert(order.end(), selected.begin(), selected.end());
    order.insert(order.end(), after.begin(), after.end());
    return order;
}
