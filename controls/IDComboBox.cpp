#include "controls/IDComboBox.h"

TIDComboBox::TIDComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, false) {
    SetDropDownCount(16);
}

void TIDComboBox::Show() {
    if (FUpdating > 0) return;
    SetLines(FModel.Lines);
    // Text typed into an editable box stays while no line is chosen.
    if (FModel.ItemIndex >= 0 || ItemIndex() >= 0) SetItemIndex(FModel.ItemIndex);
}

int32_t TIDComboBox::AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId) {
    const int32_t i = FModel.AddItem(ACaption, AStrId, AIntId);
    Show();
    return i;
}

int32_t TIDComboBox::AddItemWithTextId(int32_t ATextId, const std::string& AStrId, int32_t AIntId) {
    const int32_t i = FModel.AddItemWithTextId(ATextId, AStrId, AIntId);
    Show();
    return i;
}

bool TIDComboBox::DeleteItemById(const std::string& AStrId, int32_t AIntId) {
    FModel.ItemIndex = ItemIndex();
    bool changed = false;
    const bool deleted = FModel.DeleteItemById(AStrId, AIntId, changed);
    Show();
    if (changed) {
        if (OnSelectionChange) OnSelectionChange(this, FModel.SelectedStrId, FModel.SelectedIntId);
        RaiseOnChange();
    }
    return deleted;
}

void TIDComboBox::Clear() {
    FModel.Clear();
    Show();
}

void TIDComboBox::BeginUpdate() { ++FUpdating; }

void TIDComboBox::EndUpdate() {
    if (FUpdating > 0) --FUpdating;
    Show();
    Refresh();
}

int32_t TIDComboBox::SelectFirstItem() {
    const int32_t id = FModel.SelectFirstItem();
    Show();
    return id;
}

void TIDComboBox::SetItemCaption(int32_t AIndex, const std::string& ACaption) {
    const bool shown = FModel.SetItemCaption(AIndex, ACaption);
    if (FUpdating == 0) SetLine(AIndex, ACaption);
    if (shown && !ReadOnly()) SetText(ACaption);
}

void TIDComboBox::SortItems() {
    // Inside an update the box still shows the old lines; the model's are current.
    if (FUpdating == 0) FModel.Lines = Lines();
    FModel.SortItems();
    Show();
}

void TIDComboBox::SetSelectedIntId(int32_t AValue) {
    FModel.SetSelectedIntId(AValue);
    Show();
}

void TIDComboBox::SetSelectedStrId(const std::string& AValue) {
    FModel.SetSelectedStrId(AValue);
    Show();
}

void TIDComboBox::SetSorted(bool AValue) {
    if (AValue) SortItems();
    FSorted = AValue;
}

void TIDComboBox::Change() {
    if (!FModel.Change(ItemIndex())) return;
    if (OnSelectionChange) OnSelectionChange(this, FModel.SelectedStrId, FModel.SelectedIntId);
    RaiseOnChange();
}
