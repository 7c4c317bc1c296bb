#include "controls/CSVParamComboBox.h"

#include <cstring>

TCSVParamComboBox::TCSVParamComboBox(wxWindow* AParent, wxWindowID AId) : TIDComboBoxWithEdit(AParent, AId) {
    FillItems();
    SelectFirstItem();
}

void TCSVParamComboBox::FillItems() {
    BeginUpdate();
    Clear();
    for (const auto& e : FillCSVParamEntries(FSwitches, CaptionProvider)) AddItem(e.Caption, e.StrId, e.IntId, e.Custom);
    EndUpdate();
}

void TCSVParamComboBox::SetSwitches(const TCSVParamSwitches& AValue) {
    if (std::memcmp(&AValue, &FSwitches, sizeof FSwitches) == 0) return;
    FSwitches = AValue;
    FillItems();
}

void TCSVParamComboBox::SetShowItems(bool AAutoDetect, bool AKeep, bool AFieldSeparatorSystem, bool AFieldSeparators,
                                     bool AQuotes, bool ACustomStr, bool ACustomStrs, bool ACustomCP, bool ACustomCPs,
                                     bool AFixedLength, bool ANoChar) {
    FSwitches = {AAutoDetect, AKeep, AFieldSeparatorSystem, AFieldSeparators, AQuotes, ACustomStr,
                 ACustomStrs, ACustomCP, ACustomCPs, AFixedLength, ANoChar};
    FillItems();
}

void TCSVParamComboBox::RefreshItems() {
    // The refill empties the selection and the typed values; assigning the
    // old string ID again brings both back (the value into the edit).
    const int32_t index = ItemIndex();
    const std::string selected = SelectedStrId();
    FillItems();
    SetSelectedStrId(selected);
    if (ItemIndex() < 0) SetItemIndex(index);
}
