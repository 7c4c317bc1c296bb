#include "controls/AlignmentVerticalComboBox.h"

TAlignmentVerticalComboBox::TAlignmentVerticalComboBox(wxWindow* AParent, wxWindowID AId)
    : TComboBoxHost(AParent, AId, true) {
    SetDropDownCount(3);
    SetLines({FTop, FBottom, FCenter});
    SetItemIndex(0);
}

void TAlignmentVerticalComboBox::SetAlignment(TAlignmentVertical AValue) {
    if (AValue == FAlignment) return;
    FAlignment = AValue;
    SetItemIndex(AlignmentVerticalLine(AValue));
}

void TAlignmentVerticalComboBox::SetAlignmentAsText(const std::string& AText) {
    if (AText == "top" || AText == "center" || AText == "bottom") SetAlignment(StrToAlignmentVertical(AText, tavTop));
}

void TAlignmentVerticalComboBox::SetCaption(std::string& AField, TAlignmentVertical AWhich, const std::string& AText) {
    if (AField == AText) return;
    AField = AText;
    SetLine(AlignmentVerticalLine(AWhich), AText);
}

void TAlignmentVerticalComboBox::SetCaptions(const std::string& ATop, const std::string& ABottom,
                                             const std::string& ACenter) {
    SetLine(0, ATop);
    SetLine(1, ABottom);
    SetLine(2, ACenter);
}

void TAlignmentVerticalComboBox::Change() {
    const int32_t i = ItemIndex();
    if (i < 0) return;
    FAlignment = AlignmentVerticalOfLine(i);
    if (OnSelectionChange) OnSelectionChange(this, FAlignment);
    RaiseOnChange();
}
