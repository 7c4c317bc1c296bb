#include "controls/NumberComboBox.h"

TNumberComboBox::TNumberComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    SetDropDownCount(15);
    SetLines(FModel.Lines);
    Show();
}

void TNumberComboBox::Show() {
    if (FModel.ItemIndex >= 0)
        SetItemIndex(FModel.ItemIndex);
    else if (!ReadOnly())
        SetText(FModel.ValueAsString());
    else
        SetItemIndex(-1);
}

void TNumberComboBox::Refill() {
    // A list too long to show leaves only typing; the box is rebuilt
    // empty first, so the switch never copies a long list.
    const bool readOnly = !FAllowEditing && !FModel.TooManyLines();
    if (readOnly != ReadOnly()) {
        SetLines({});
        SetReadOnly(readOnly);
    }
    SetLines(FModel.Lines);
    Show();
}

void TNumberComboBox::SetValue(int32_t AValue) {
    // A box that takes typed numbers shows any number of its range, as it
    // shows a typed one; a list only its lines. The same value again still
    // shows it: a refill may have cleared the box.
    const bool typed = !ReadOnly();
    const bool shown = typed ? AValue >= FModel.ValueMin() && AValue <= FModel.ValueMax() : FModel.IsStep(AValue);
    if ((typed ? FModel.SetTypedValue(AValue) : FModel.SetValue(AValue)) || (AValue == FModel.Value() && shown))
        Show();
}

void TNumberComboBox::SetValueAsString(const std::string& AText) {
    int32_t n = 0;
    if (IsWholeNumberText(AText, n)) SetValue(n);
}

void TNumberComboBox::SetValueMin(int32_t AValue) {
    if (FModel.SetValueMin(AValue)) Refill();
}

void TNumberComboBox::SetValueMax(int32_t AValue) {
    if (FModel.SetValueMax(AValue)) Refill();
}

void TNumberComboBox::SetValueInterval(int32_t AValue) {
    if (FModel.SetValueInterval(AValue)) Refill();
}

void TNumberComboBox::SetRange(int32_t AMin, int32_t AMax, int32_t AInterval) {
    if (FModel.SetRange(AMin, AMax, AInterval)) Refill();
}

void TNumberComboBox::SetAllowEditing(bool AValue) {
    if (AValue == FAllowEditing) return;
    FAllowEditing = AValue;
    SetReadOnly(!AValue && !FModel.TooManyLines());
    Show();
}

void TNumberComboBox::Change() {
    FModel.Change(Text());
    FModel.ItemIndex = ItemIndex();
    RaiseOnChange();
}

void TNumberComboBox::Leave() {
    if (ReadOnly() || Text() == FModel.ValueAsString()) return;
    SetText(FModel.ValueAsString());
    FModel.ItemIndex = ItemIndex();
}
