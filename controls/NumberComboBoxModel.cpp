#include "controls/NumberComboBoxModel.h"

#include <algorithm>
#include <string_view>

void TNumberComboBoxModel::Fill() {
    Lines.clear();
    ItemIndex = -1;
    // 64-bit arithmetic: a maximum near the top of the range cannot overflow.
    const int64_t count = (static_cast<int64_t>(FMax) - FMin) / FInterval + 1;
    FTooManyLines = count > NumberComboBoxMaxLines;
    if (FTooManyLines) return;
    Lines.reserve(static_cast<size_t>(count));
    for (int64_t n = FMin; n <= FMax; n += FInterval) Lines.push_back(std::to_string(n));
    if (IsStep(FValue)) ItemIndex = static_cast<int32_t>((static_cast<int64_t>(FValue) - FMin) / FInterval);
}

bool TNumberComboBoxModel::IsStep(int32_t AValue) const {
    return AValue >= FMin && AValue <= FMax && (static_cast<int64_t>(AValue) - FMin) % FInterval == 0;
}

bool TNumberComboBoxModel::SetValueMin(int32_t AValue) {
    if (AValue == FMin || AValue > FMax) return false;
    FMin = AValue;
    Fill();
    return true;
}

bool TNumberComboBoxModel::SetValueMax(int32_t AValue) {
    if (AValue == FMax || AValue < FMin) return false;
    FMax = AValue;
    Fill();
    return true;
}

bool TNumberComboBoxModel::SetValueInterval(int32_t AValue) {
    if (AValue == FInterval || AValue < 1) return false;
    FInterval = AValue;
    Fill();
    return true;
}

bool TNumberComboBoxModel::SetRange(int32_t AMin, int32_t AMax, int32_t AInterval) {
    if (AMin > AMax || AInterval < 1) return false;
    if (AMin == FMin && AMax == FMax && AInterval == FInterval) return false;
    FMin = AMin;
    FMax = AMax;
    FInterval = AInterval;
    Fill();
    return true;
}

bool TNumberComboBoxModel::SetValue(int32_t AValue) {
    if (AValue == FValue || !IsStep(AValue)) return false;
    FValue = AValue;
    ItemIndex = FTooManyLines ? -1 : static_cast<int32_t>((static_cast<int64_t>(AValue) - FMin) / FInterval);
    return true;
}

bool TNumberComboBoxModel::SetTypedValue(int32_t AValue) {
    if (IsStep(AValue)) return SetValue(AValue);
    if (AValue == FValue || AValue < FMin || AValue > FMax) return false;
    FValue = AValue;
    ItemIndex = -1;
    return true;
}

bool TNumberComboBoxModel::SetValueAsString(const std::string& AText) {
    int32_t n = 0;
    return IsWholeNumberText(AText, n) && SetValue(n);
}

void TNumberComboBoxModel::Change(const std::string& AText) {
    int32_t n = 0;
    if (TypedValue(AText, n)) FValue = n;
}

bool TNumberComboBoxModel::TypedValue(const std::string& AText, int32_t& AValue) const {
    int32_t n = 0;
    if (IsWholeNumberText(AText, n)) {
        AValue = std::clamp(n, FMin, FMax);
        return true;
    }
    // More digits than 32 bits hold are still a number, one beyond a limit.
    std::string_view t = AText;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    const bool negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    AValue = negative ? FMin : FMax;
    return true;
}

bool IsWholeNumberText(const std::string& AText, int32_t& AValue) {
    if (AText.empty() || StrToIntDef(AText, 0) != StrToIntDef(AText, 1)) return false;
    AValue = StrToIntDef(AText, 0);
    return true;
}

std::string AlignmentVerticalToText(TAlignmentVertical AValue) {
    switch (AValue) {
        case tavCenter: return "center";
        case tavBottom: return "bottom";
        default: return "top";
    }
}

TAlignmentVertical StrToAlignmentVertical(const std::string& AText, TAlignmentVertical ADefault) {
    if (AText == "top") return tavTop;
    if (AText == "center") return tavCenter;
    if (AText == "bottom") return tavBottom;
    return ADefault;
}

TAlignmentVertical IntToAlignmentVertical(int32_t AValue) {
    return AValue == 1 ? tavCenter : AValue == 2 ? tavBottom : tavTop;
}

int32_t AlignmentVerticalLine(TAlignmentVertical AValue) {
    return AValue == tavBottom ? 1 : AValue == tavCenter ? 2 : 0;
}

TAlignmentVertical AlignmentVerticalOfLine(int32_t ALine) {
    return ALine == 1 ? tavBottom : ALine == 2 ? tavCenter : tavTop;
}
