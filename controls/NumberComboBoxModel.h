// Value rules of the number chooser and the vertical-alignment key words.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/QelBasic.h"

class TNumberComboBoxModel {
public:
    TNumberComboBoxModel() { Fill(); }

    // Each setter returns whether the list was refilled.
    bool SetValueMin(int32_t AValue);
    bool SetValueMax(int32_t AValue);
    // Steps below 1 are refused: the list would never reach its maximum.
    bool SetValueInterval(int32_t AValue);
    // Taken only inside the range and when the number is a line; selects it.
    bool SetValue(int32_t AValue);
    bool SetValueAsString(const std::string& AText);
    // The user picked or typed AText: a whole number becomes the value as
    // it is, without range or list checks.
    void Change(const std::string& AText);

    int32_t Value() const { return FValue; }
    std::string ValueAsString() const { return std::to_string(FValue); }
    int32_t ValueMin() const { return FMin; }
    int32_t ValueMax() const { return FMax; }
    int32_t ValueInterval() const { return FInterval; }

    std::vector<std::string> Lines;
    int32_t ItemIndex = -1;

private:
    void Fill();
    int32_t FValue = 0, FMin = 0, FMax = 10, FInterval = 1;
};

// Whole decimal (or the framework's hex) number text, as typed in a chooser.
bool IsWholeNumberText(const std::string& AText, int32_t& AValue);

std::string AlignmentVerticalToText(TAlignmentVertical AValue);
// Exactly "top", "center" or "bottom"; ADefault otherwise.
TAlignmentVertical StrToAlignmentVertical(const std::string& AText, TAlignmentVertical ADefault);
TAlignmentVertical IntToAlignmentVertical(int32_t AValue);
// Line of each alignment in the chooser: Top 0, Bottom 1, Center 2.
int32_t AlignmentVerticalLine(TAlignmentVertical AValue);
TAlignmentVertical AlignmentVerticalOfLine(int32_t ALine);
