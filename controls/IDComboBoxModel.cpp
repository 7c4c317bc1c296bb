#include "controls/IDComboBoxModel.h"

#include <functional>

#include "core/QelBasic.h"
#include "core/QelUTF8Funcs.h"

std::string IDComboNoStrId() { return std::string(1, '\0'); }

namespace {

// Quicksort with the middle element as pivot (Hoare partition), recursing on
// the left part and looping on the right, as the framework sorts its lists.
template <typename T>
void QuickSortBy(std::vector<T>& a, const std::function<const std::string&(const T&)>& key, int lo, int hi) {
    while (lo < hi) {
        int i = lo, j = hi;
        const std::string pivot = key(a[static_cast<size_t>((lo + hi) / 2)]);
        do {
            while (key(a[static_cast<size_t>(i)]) < pivot) ++i;
            while (pivot < key(a[static_cast<size_t>(j)])) --j;
            if (i <= j) {
                std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) QuickSortBy(a, key, lo, j);
        lo = i;
    }
}

bool InRange(int32_t i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; }

}  // namespace

// ---- TIDComboBoxModel ----

TIDComboBoxModel::TIDComboBoxModel() : SelectedStrId(IDComboNoStrId()) {}

int32_t TIDComboBoxModel::AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId) {
    Items.push_back({-1, AStrId, AIntId, ACaption, {}});
    Lines.push_back(ACaption);
    return Count() - 1;
}

int32_t TIDComboBoxModel::AddItemWithTextId(int32_t ATextId, const std::string& AStrId, int32_t AIntId) {
    Items.push_back({ATextId, AStrId, AIntId, {}, {}});
    Lines.emplace_back();
    return Count() - 1;
}

bool TIDComboBoxModel::DeleteItem(int32_t AIndex, bool& AChanged) {
    if (!InRange(AIndex, Items.size())) return false;
    Items.erase(Items.begin() + AIndex);
    if (InRange(AIndex, Lines.size())) Lines.erase(Lines.begin() + AIndex);
    if (Items.empty()) {
        ItemIndex = -1;
        return true;
    }
    ItemIndex = AIndex < Count() ? AIndex : Count() - 1;
    AChanged = Change(ItemIndex) || AChanged;
    return true;
}

bool TIDComboBoxModel::DeleteItemById(const std::string& AStrId, int32_t AIntId, bool& AChanged) {
    AChanged = false;
    bool deleted = false;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        // The list may have shrunk by more than one step in between.
        if (i >= Count()) continue;
        if (Items[static_cast<size_t>(i)].StrId == AStrId && Items[static_cast<size_t>(i)].IntId == AIntId)
            deleted = DeleteItem(i, AChanged) || deleted;
    }
    return deleted;
}

void TIDComboBoxModel::Clear() {
    Items.clear();
    Lines.clear();
    ItemIndex = -1;
    SelectedIntId = -1;
    SelectedStrId = IDComboNoStrId();
}

int32_t TIDComboBoxModel::SelectFirstItem() {
    if (Items.empty()) return -1;
    SetSelectedIntId(Items[0].IntId);
    return Items[0].IntId;
}

void TIDComboBoxModel::SetSelectedIntId(int32_t AValue) {
    if (AValue == SelectedIntId) return;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].IntId == AValue) {
            ItemIndex = static_cast<int32_t>(i);
            SelectedIntId = AValue;
            SelectedStrId = Items[i].StrId;
            return;
        }
}

void TIDComboBoxModel::SetSelectedStrId(const std::string& AValue) {
    if (AValue == SelectedStrId) return;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].StrId == AValue) {
            ItemIndex = static_cast<int32_t>(i);
            SelectedStrId = AValue;
            SelectedIntId = Items[i].IntId;
            return;
        }
}

bool TIDComboBoxModel::Change(int32_t AIndex) {
    ItemIndex = AIndex;
    if (!InRange(AIndex, Items.size())) return false;
    SelectedIntId = Items[static_cast<size_t>(AIndex)].IntId;
    SelectedStrId = Items[static_cast<size_t>(AIndex)].StrId;
    return true;
}

void TIDComboBoxModel::SortItems() {
    if (Items.size() < 2 || Items.size() != Lines.size()) return;
    for (size_t i = 0; i < Items.size(); ++i) Items[i].SortText = FoldAccentsToASCII(UTF8LowerCase(Lines[i]));
    // Sort by the folded key, then show the display texts again.
    std::vector<std::pair<std::string, size_t>> order;
    for (size_t i = 0; i < Items.size(); ++i) order.emplace_back(Items[i].SortText, i);
    QuickSortBy<std::pair<std::string, size_t>>(
        order, [](const std::pair<std::string, size_t>& p) -> const std::string& { return p.first; }, 0,
        Count() - 1);
    TIDComboBoxItems sorted;
    std::vector<std::string> lines;
    for (const auto& [key, i] : order) {
        sorted.push_back(Items[i]);
        sorted.back().SortText = Lines[i];
        lines.push_back(Lines[i]);
    }
    Items = std::move(sorted);
    Lines = std::move(lines);
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].IntId == SelectedIntId && Items[i].StrId == SelectedStrId) {
            ItemIndex = static_cast<int32_t>(i);
            break;
        }
}

int32_t TIDComboBoxModel::GetItemTextId(int32_t AIndex) const {
    return InRange(AIndex, Items.size()) ? Items[static_cast<size_t>(AIndex)].TextId : -1;
}
std::string TIDComboBoxModel::GetItemCaption(int32_t AIndex) const {
    return InRange(AIndex, Items.size()) ? Items[static_cast<size_t>(AIndex)].Caption : std::string();
}
int32_t TIDComboBoxModel::GetItemIntId(int32_t AIndex) const {
    return InRange(AIndex, Items.size()) ? Items[static_cast<size_t>(AIndex)].IntId : -1;
}

bool TIDComboBoxModel::SetItemCaption(int32_t AIndex, const std::string& ACaption) {
    if (!InRange(AIndex, Items.size())) return false;
    Items[static_cast<size_t>(AIndex)].Caption = ACaption;
    if (InRange(AIndex, Lines.size())) Lines[static_cast<size_t>(AIndex)] = ACaption;
    return Items[static_cast<size_t>(AIndex)].IntId == SelectedIntId;
}

// ---- TIDComboBoxWithEditModel ----

TIDComboBoxWithEditModel::TIDComboBoxWithEditModel() : SelectedStrId(IDComboNoStrId()) {}

int32_t TIDComboBoxWithEditModel::AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId,
                                          bool ACustom) {
    Items.push_back({-1, AStrId, AIntId, ACaption, {}, ACustom, {}});
    Lines.push_back(ACaption);
    return Count() - 1;
}

void TIDComboBoxWithEditModel::Clear() {
    Items.clear();
    Lines.clear();
    ItemIndex = -1;
    SelectedIntId = -1;
    SelectedStrId = IDComboNoStrId();
}

int32_t TIDComboBoxWithEditModel::SelectFirstItem() {
    if (Items.empty()) return -1;
    SetSelectedIntId(Items[0].IntId);
    return Items[0].IntId;
}

void TIDComboBoxWithEditModel::SetSelectedIntId(int32_t AValue) {
    if (AValue == SelectedIntId) return;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].IntId == AValue) {
            ItemIndex = static_cast<int32_t>(i);
            SelectedIntId = AValue;
            SelectedStrId = Items[i].StrId;
            return;
        }
}

bool TIDComboBoxWithEditModel::Matches(const TIDComboBoxWithEditItem& AItem, const std::string& AWanted) const {
    const std::string id = CaseSensitiveStrIds ? AItem.StrId : UTF8LowerCase(AItem.StrId);
    const std::string wanted = CaseSensitiveStrIds ? AWanted : UTF8LowerCase(AWanted);
    return AItem.Custom ? wanted.compare(0, id.size(), id) == 0 : wanted == id;
}

int32_t TIDComboBoxWithEditModel::FindStrId(const std::string& AStrId) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (Matches(Items[i], AStrId)) return static_cast<int32_t>(i);
    return -1;
}

void TIDComboBoxWithEditModel::SetSelectedStrId(const std::string& AValue) {
    if (AValue == SelectedStrId) return;
    const int32_t i = FindStrId(AValue);
    if (i < 0) return;
    const TIDComboBoxWithEditItem& item = Items[static_cast<size_t>(i)];
    ItemIndex = i;
    SelectedIntId = item.IntId;
    SelectedStrId = AValue;
    EditVisible = item.Custom;
    if (item.Custom) {
        // The key is removed without regard to case, wherever it stands first.
        const std::string lowValue = UTF8LowerCase(AValue), lowKey = UTF8LowerCase(item.StrId);
        const size_t at = lowValue.find(lowKey);
        // Lower-casing may change byte lengths; fall back to the prefix the
        // match has already proven.
        if (at != std::string::npos && lowValue.size() == AValue.size() && lowKey.size() == item.StrId.size())
            EditText = AValue.substr(0, at) + AValue.substr(at + item.StrId.size());
        else
            EditText = AValue.substr(std::min(AValue.size(), item.StrId.size()));
        // Kept as the entry's typed value too, so that picking another entry
        // and coming back (or a refill that reassigns the ID) keeps it.
        Items[static_cast<size_t>(i)].CustomValue = EditText;
    }
}

bool TIDComboBoxWithEditModel::Change(bool AFromEdit, const std::string& AEditText) {
    if (!InRange(ItemIndex, Items.size())) return false;
    TIDComboBoxWithEditItem& item = Items[static_cast<size_t>(ItemIndex)];
    SelectedIntId = item.IntId;
    if (!item.Custom) {
        SelectedStrId = item.StrId;
    } else {
        if (AFromEdit)
            item.CustomValue = EditText = AEditText;
        else
            EditText = item.CustomValue;
        SelectedStrId = item.StrId + item.CustomValue;
    }
    EditVisible = item.Custom;
    return true;
}

void TIDComboBoxWithEditModel::SortItems() {
    if (Items.size() < 2 || Items.size() != Lines.size()) return;
    for (size_t i = 0; i < Items.size(); ++i) Items[i].SortKey = Lines[i];
    std::vector<std::pair<std::string, size_t>> order;
    for (size_t i = 0; i < Items.size(); ++i) order.emplace_back(FoldAccentsToASCII(UTF8UpperCase(Lines[i])), i);
    QuickSortBy<std::pair<std::string, size_t>>(
        order, [](const std::pair<std::string, size_t>& p) -> const std::string& { return p.first; }, 0,
        Count() - 1);
    TIDComboBoxWithEditItems sorted;
    for (const auto& [key, i] : order) sorted.push_back(Items[i]);
    Items = std::move(sorted);
    for (size_t i = 0; i < Items.size(); ++i) Lines[i] = Items[i].SortKey;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].IntId == SelectedIntId && Matches(Items[i], SelectedStrId)) {
            ItemIndex = static_cast<int32_t>(i);
            break;
        }
}
