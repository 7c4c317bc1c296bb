#include "controls/SizeTypeComboBox.h"

#include "controls/ValueComboBoxModels.h"

TSizeTypeComboBox::TSizeTypeComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    SetLines(SizeTypeCaptions(FBestUnit));
    SetItemIndex(FSizeType);
}

void TSizeTypeComboBox::SetSizeType(TSizeType AValue) {
    FSizeType = AValue;
    SetItemIndex(AValue);
}

void TSizeTypeComboBox::SetStrBestUnit(const std::string& AText) {
    if (AText == FBestUnit) return;
    FBestUnit = AText;
    SetLine(0, AText);
}

void TSizeTypeComboBox::Change() {
    const int32_t i = ItemIndex();
    if (i < 0) return;
    FSizeType = static_cast<TSizeType>(i);
    if (OnSelectionChange) OnSelectionChange(this, FSizeType);
    RaiseOnChange();
}
