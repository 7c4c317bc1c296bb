// Combo box of ID items: reports and takes its selection as a string and an
// integer ID. The item rules live in TIDComboBoxModel.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/IDComboBoxModel.h"

using TIDComboBoxChangeNotification = std::function<void(wxObject*, const std::string&, int32_t)>;

class TIDComboBox : public TComboBoxHost {
public:
    explicit TIDComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    int32_t AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId);
    int32_t AddItemWithTextId(int32_t ATextId, const std::string& AStrId, int32_t AIntId);
    bool DeleteItemById(const std::string& AStrId, int32_t AIntId);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int32_t SelectFirstItem();
    int32_t GetItemTextId(int32_t AIndex) const { return FModel.GetItemTextId(AIndex); }
    std::string GetItemCaption(int32_t AIndex) const { return FModel.GetItemCaption(AIndex); }
    int32_t GetItemIntId(int32_t AIndex) const { return FModel.GetItemIntId(AIndex); }
    void SetItemCaption(int32_t AIndex, const std::string& ACaption);
    void SortItems();

    int32_t Count() const { return FModel.Count(); }
    int32_t SelectedIntId() const { return FModel.SelectedIntId; }
    void SetSelectedIntId(int32_t AValue);
    const std::string& SelectedStrId() const { return FModel.SelectedStrId; }
    void SetSelectedStrId(const std::string& AValue);
    bool AllowEditing() const { return !ReadOnly(); }
    void SetAllowEditing(bool AValue) { SetReadOnly(!AValue); }
    // SetSorted(true) puts the items in caption order now (case and accents
    // aside); items added later are not placed. A declared settings page
    // sorts its ID combos so after each fill and language switch unless the
    // declaration's Variant is odd.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool AValue);

    TIDComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    void Show();
    TIDComboBoxModel FModel;
    int32_t FUpdating = 0;
    bool FSorted = false;
};
