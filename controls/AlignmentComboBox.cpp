#include "controls/AlignmentComboBox.h"

// Lines in the order left, right, center: the line index is the value.
TAlignmentComboBox::TAlignmentComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    SetDropDownCount(3);
    SetLines({FCaptions[0], FCaptions[1], FCaptions[2]});
    SetItemIndex(FAlignment);
}

void TAlignmentComboBox::SetAlignment(TAlignment AValue) {
    if (AValue == FAlignment) return;
    FAlignment = AValue;
    SetItemIndex(AValue);
}

void TAlignmentComboBox::SetAlignmentAsText(const std::string& AText) {
    TAlignment a = FAlignment;
    if (TextToAlignment(AText, a)) SetAlignment(a);
}

void TAlignmentComboBox::SetCaption(TAlignment AWhich, const std::string& AText) {
    if (FCaptions[AWhich] == AText) return;
    FCaptions[AWhich] = AText;
    SetLine(AWhich, AText);
}

void TAlignmentComboBox::SetCaptions(const std::string& ALeft, const std::string& ARight, const std::string& ACenter) {
    SetLine(0, ALeft);
    SetLine(1, ARight);
    SetLine(2, ACenter);
}

void TAlignmentComboBox::Change() {
    const int32_t i = ItemIndex();
    if (i < 0) return;
    FAlignment = static_cast<TAlignment>(i);
    if (OnSelectionChange) OnSelectionChange(this, FAlignment);
    RaiseOnChange();
}
