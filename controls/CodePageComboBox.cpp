#include "controls/CodePageComboBox.h"

#include "core/QelTextFiles.h"

TCodePageComboBox::TCodePageComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    Fill();
}

void TCodePageComboBox::Fill() {
    const TValueComboFill fill = FillCodePageEntries(CaptionFunc, FAutoDetect, FKeep, FCodePage);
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

void TCodePageComboBox::SetCodePage(int32_t AValue) {
    if (AValue == FCodePage) return;
    for (size_t i = 0; i < FIds.size(); ++i)
        if (FIds[i] == AValue) {
            SetItemIndex(static_cast<int32_t>(i));
            FCodePage = AValue;
            return;
        }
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
    const int32_t i = ItemIndex();
    if (i < 0 || i >= static_cast<int32_t>(FIds.size())) return;
    FCodePage = FIds[static_cast<size_t>(i)];
    if (OnSelectionChange) OnSelectionChange(this, FCodePage);
    RaiseOnChange();
}
