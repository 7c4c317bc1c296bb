#include "controls/TextComboBox.h"

#include <wx/numformatter.h>

TTextComboBox::TTextComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, false) {}

void TTextComboBox::SetLanguage(int32_t ALanguage) {
    FPlaceholders.Language = ALanguage;
    FPlaceholders.SystemDecimalSeparator = wxString(wxNumberFormatter::GetDecimalSeparator()).utf8_string();
    const std::string shown = ConvertText(Text());
    std::vector<std::string> lines = Lines();
    for (auto& l : lines) l = ConvertText(l);
    const int32_t index = ItemIndex();
    SetLines(lines);
    if (index >= 0) SetItemIndex(index);
    SetText(shown);
}

void TTextComboBox::SetRightToLeft(bool AValue) {
    SetLayoutDirection(AValue ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    Inner()->SetLayoutDirection(GetLayoutDirection());
    Inner()->SetInsertionPointEnd();
    Refresh();
}

void TTextComboBox::Change() {
    if (OnSelectionChange) OnSelectionChange(this, Text(), GetTextReplaced());
    RaiseOnChange();
}
