#include "controls/LineBreakComboBox.h"

TLineBreakComboBox::TLineBreakComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    Fill();
}

void TLineBreakComboBox::Fill() {
    const TValueComboFill fill = FillLineBreakEntries(CaptionFunc, FAutoDetect, FKeep, FSystem, FExtended, FLineBreak);
    std::vector<std::string> lines;
    FIds.clear();
    for (const auto& e : fill.Entries) {
        lines.push_back(e.Caption);
        FIds.push_back(e.Id);
    }
    SetLines(lines);
    SetItemIndex(fill.Selected);
    SetDropDownCount(static_cast<int32_t>(lines.size()));
}

void TLineBreakComboBox::SetLineBreak(int32_t AValue) {
    if (AValue == FLineBreak) return;
    for (size_t i = 0; i < FIds.size(); ++i)
        if (FIds[i] == AValue) {
            SetItemIndex(static_cast<int32_t>(i));
            FLineBreak = AValue;
            return;
        }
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
    const int32_t i = ItemIndex();
    if (i < 0 || i >= static_cast<int32_t>(FIds.size())) return;
    FLineBreak = FIds[static_cast<size_t>(i)];
    if (OnSelectionChange) OnSelectionChange(this, FLineBreak);
    RaiseOnChange();
}
