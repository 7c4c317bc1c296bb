#include "controls/NumberComboBox.h"

TNumberComboBox::TNumberComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    SetDropDownCount(15);
    SetLines(FModel.Lines);
    SetItemIndex(0);
}

void TNumberComboBox::Show() { SetItemIndex(FModel.ItemIndex); }

void TNumberComboBox::SetValue(int32_t AValue) {
    if (FModel.SetValue(AValue)) Show();
}

void TNumberComboBox::SetValueAsString(const std::string& AText) {
    if (FModel.SetValueAsString(AText)) Show();
}

void TNumberComboBox::SetValueMin(int32_t AValue) {
    if (FModel.SetValueMin(AValue)) SetLines(FModel.Lines);
}

void TNumberComboBox::SetValueMax(int32_t AValue) {
    if (FModel.SetValueMax(AValue)) SetLines(FModel.Lines);
}

void TNumberComboBox::SetValueInterval(int32_t AValue) {
    if (FModel.SetValueInterval(AValue)) SetLines(FModel.Lines);
}

void TNumberComboBox::Change() {
    FModel.Change(Text());
    FModel.ItemIndex = ItemIndex();
    RaiseOnChange();
}
