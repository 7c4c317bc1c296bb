#include "controls/AdvancedLineBreakComboBox.h"

#include <cstring>

TAdvancedLineBreakComboBox::TAdvancedLineBreakComboBox(wxWindow* AParent, wxWindowID AId)
    : TIDComboBoxWithEdit(AParent, AId) {
    Fill();
    SelectFirstItem();
}

void TAdvancedLineBreakComboBox::Fill() {
    BeginUpdate();
    Clear();
    for (const auto& e : FillAdvancedLineBreakEntries(FSwitches, CaptionFunc)) AddItem(e.Caption, e.StrId, e.IntId, e.Custom);
    EndUpdate();
}

void TAdvancedLineBreakComboBox::SetSwitches(const TAdvancedLineBreakSwitches& AValue) {
    if (std::memcmp(&AValue, &FSwitches, sizeof FSwitches) == 0) return;
    FSwitches = AValue;
    Fill();
}

void TAdvancedLineBreakComboBox::RefillItems() {
    const int32_t index = ItemIndex();
    Fill();
    SetItemIndex(index);
}
