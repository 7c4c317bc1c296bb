#include "controls/LineBreakComboBox.h"

TLineBreakComboBox::TLineBreakComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    Fill();
}

void TLineBreakComboBox::Fill() {
    ShowValueList(FillLineBreakEntries(CaptionFunc, FAutoDetect, FKeep, FSystem, FExtended, FLineBreak));
}

void TLineBreakComboBox::SetLineBreak(int32_t AValue) {
    if (AValue != FLineBreak && SelectValue(AValue)) FLineBreak = AValue;
}

void TLineBreakComboBox::SetSwitch(bool& ASwitch, bool AValue) {
    if (ASwitch == AValue) return;
    ASwitch = AValue;
    Fill();
}

void TLineBreakComboBox::SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AExtended) {
    FAutoDetect = AAutoDetect;
    FKeep = AKeep;
    FSystem = ASystem;
    FExtended = AExtended;
    Fill();
}

void TLineBreakComboBox::RefillItems() {
    const int32_t index = ItemIndex();
    Fill();
    SetItemIndex(index);
}

void TLineBreakComboBox::Change() {
    if (!SelectedValue(FLineBreak)) return;
    if (OnSelectionChange) OnSelectionChange(this, FLineBreak);
    RaiseOnChange();
}
