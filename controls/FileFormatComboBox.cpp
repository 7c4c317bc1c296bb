#include "controls/FileFormatComboBox.h"

#include "core/QelBasic.h"

TFileFormatComboBox::TFileFormatComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, false) {
    Refill();
}

void TFileFormatComboBox::Refill() {
    const TFileFormatProfileLines p = FileFormatProfileLines(FProfile);
    // The custom profile keeps whatever style the box has.
    if (FProfile != ffpCustom) SetReadOnly(!p.Editable);
    if (p.DropDownCount > 0) SetDropDownCount(p.DropDownCount);
    SetLines(p.Lines);
    SetItemIndex(p.Lines.empty() ? -1 : 0);
}

void TFileFormatComboBox::SetProfile(TFileFormatComboBoxProfile AValue) {
    if (AValue == FProfile) return;
    FProfile = AValue;
    Refill();
}

void TFileFormatComboBox::SetProfileByNumber(int32_t ANumber) {
    if (ANumber < 0 || ANumber > ffpTextDefNew) return;
    FProfile = static_cast<TFileFormatComboBoxProfile>(ANumber);
    Refill();
}

void TFileFormatComboBox::SetExtension(const std::string& AValue) {
    const int32_t i = FileFormatFindExtension(Lines(), AValue);
    if (i >= 0)
        SetItemIndex(i);
    else if (!ReadOnly())
        SetText(AValue);
}

void TFileFormatComboBox::SetLanguage(int32_t ALanguage) {
    // The refill would fall back to the first line; the chosen or typed
    // extension is put back after the translation.
    const std::string extension = Extension();
    Refill();
    std::string from, to;
    if (FileFormatLanguageReplacement(ALanguage, from, to)) {
        const int32_t index = ItemIndex();
        std::vector<std::string> lines = Lines();
        StrArrayReplaceAll(lines, from, to);
        SetLines(lines);
        SetItemIndex(index);
    }
    if (!extension.empty()) SetExtension(extension);
}
