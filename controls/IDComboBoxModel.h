// The item lists behind the ID-item choosers: entries carrying a string and
// an integer ID, the selection kept as that ID pair, and the rules for
// selecting, deleting and sorting. The windows only mirror `Lines` and
// `ItemIndex` and report the user's picks back through `Change`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The string ID of an empty selection: one U+0000 character, so that an
// entry whose string ID is empty can still be selected by its ID.
std::string IDComboNoStrId();

struct TIDComboBoxItem {
    int32_t TextId = -1;
    std::string StrId;
    int32_t IntId = 0;
    std::string Caption;
    std::string SortText;
};
using TIDComboBoxItems = std::vector<TIDComboBoxItem>;

class TIDComboBoxModel {
public:
    TIDComboBoxModel();

    int32_t AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId);
    int32_t AddItemWithTextId(int32_t ATextId, const std::string& AStrId, int32_t AIntId);
    // True when an entry was deleted; `AChanged` is set when the deletion
    // selected an entry, which the window reports like a user's pick.
    bool DeleteItemById(const std::string& AStrId, int32_t AIntId, bool& AChanged);
    void Clear();
    int32_t SelectFirstItem();
    void SetSelectedIntId(int32_t AValue);
    void SetSelectedStrId(const std::string& AValue);
    // The user picked line AIndex (or typed, giving -1): True when the
    // selection events are due.
    bool Change(int32_t AIndex);
    void SortItems();

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    int32_t GetItemTextId(int32_t AIndex) const;
    std::string GetItemCaption(int32_t AIndex) const;
    int32_t GetItemIntId(int32_t AIndex) const;
    // True when the shown text of the box must become ACaption as well.
    bool SetItemCaption(int32_t AIndex, const std::string& ACaption);
    const TIDComboBoxItem& Item(int32_t AIndex) const { return Items[static_cast<size_t>(AIndex)]; }

    int32_t SelectedIntId = -1;
    std::string SelectedStrId;
    // The list the window shows, and its selected line (-1: none).
    std::vector<std::string> Lines;
    int32_t ItemIndex = -1;

private:
    bool DeleteItem(int32_t AIndex, bool& AChanged);
    TIDComboBoxItems Items;
};

struct TIDComboBoxWithEditItem {
    int32_t TextId = -1;
    std::string StrId;
    int32_t IntId = 0;
    std::string Caption;
    std::string SortKey;
    bool Custom = false;
    std::string CustomValue;
};
using TIDComboBoxWithEditItems = std::vector<TIDComboBoxWithEditItem>;

// The chooser whose custom entries take a typed value after their key.
class TIDComboBoxWithEditModel {
public:
    TIDComboBoxWithEditModel();

    int32_t AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId, bool ACustom);
    void Clear();
    int32_t SelectFirstItem();
    void SetSelectedIntId(int32_t AValue);
    // For a custom entry the value after the key goes to `EditText` and
    // becomes the entry's typed value.
    void SetSelectedStrId(const std::string& AValue);
    // A change from the list (AFromEdit False) or the edit (True, with the
    // edit's text). False when nothing is selected: no event is due.
    bool Change(bool AFromEdit, const std::string& AEditText);
    void SortItems();
    // Index of the first entry matching AStrId by the chooser's rules.
    int32_t FindStrId(const std::string& AStrId) const;

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    const TIDComboBoxWithEditItem& Item(int32_t AIndex) const { return Items[static_cast<size_t>(AIndex)]; }

    int32_t SelectedIntId = -1;
    std::string SelectedStrId;
    bool CaseSensitiveStrIds = false;
    std::vector<std::string> Lines;
    int32_t ItemIndex = -1;
    bool EditVisible = false;
    std::string EditText;

private:
    bool Matches(const TIDComboBoxWithEditItem& AItem, const std::string& AWanted) const;
    TIDComboBoxWithEditItems Items;
};
