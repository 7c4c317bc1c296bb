#include "controls/CodePageComboBox.h"

#include "core/QelTextFiles.h"

TCodePageComboBox::TCodePageComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    Fill();
}

void TCodePageComboBox::Fill() {
    ShowValueList(FillCodePageEntries(CaptionFunc, FAutoDetect, FKeep, FCodePage));
}

void TCodePageComboBox::SetCodePage(int32_t AValue) {
    if (AValue != FCodePage && SelectValue(AValue)) FCodePage = AValue;
}

std::string TCodePageComboBox::CodePageAsStrId() const { return EncodingKeyName(FCodePage); }
std::string TCodePageComboBox::CodePageAsIsoString() const { return EncodingStdName(FCodePage, true, true); }
std::string TCodePageComboBox::CodePageAsString() const { return EncodingDisplayName(FCodePage, false); }
void TCodePageComboBox::SetCodePageAsStrId(const std::string& AText) { SetCodePage(ParseEncodingName(AText)); }

void TCodePageComboBox::SetShowItemAutoDetect(bool AValue) {
    if (AValue == FAutoDetect) return;
    FAutoDetect = AValue;
    Fill();
}

void TCodePageComboBox::SetShowItemKeep(bool AValue) {
    if (AValue == FKeep) return;
    FKeep = AValue;
    Fill();
}

void TCodePageComboBox::SetShowItems(bool AAutoDetect, bool AKeep) {
    FAutoDetect = AAutoDetect;
    FKeep = AKeep;
    Fill();
}

void TCodePageComboBox::RefillItems() {
    const int32_t index = ItemIndex();
    Fill();
    SetItemIndex(index);
}

void TCodePageComboBox::Change() {
    if (!SelectedValue(FCodePage)) return;
    if (OnSelectionChange) OnSelectionChange(this, FCodePage);
    RaiseOnChange();
}
