// Value rules of the number chooser and the vertical-alignment key words.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/QelBasic.h"

// A drop-down longer than this is no help to anyone and costs the toolkit
// seconds to build: a range with more numbers lists none, and the box takes
// typed numbers instead.
constexpr int64_t NumberComboBoxMaxLines = 1000;

class TNumberComboBoxModel {
public:
    TNumberComboBoxModel() { Fill(); }

    // Each setter returns whether the list was refilled. A refill selects
    // the line of the value when there is one.
    bool SetValueMin(int32_t AValue);
    bool SetValueMax(int32_t AValue);
    // Steps below 1 are refused: the list would never reach its maximum.
    bool SetValueInterval(int32_t AValue);
    // All three at once with a single refill, whatever order the bounds
    // move in; false (and nothing changed) when min > max or the step is
    // below 1, or when nothing changes.
    bool SetRange(int32_t AMin, int32_t AMax, int32_t AInterval);
    // The range holds more numbers than a drop-down should list.
    bool TooManyLines() const { return FTooManyLines; }
    // Taken only inside the range and when the number is a line (a step of
    // the range when the list is too long to fill); selects it.
    bool SetValue(int32_t AValue);
    // What a box that takes typed numbers is given: any number of the
    // range, steps or not (its line selected when it is one), as if typed.
    bool SetTypedValue(int32_t AValue);
    // Whether AValue is one of the range's steps.
    bool IsStep(int32_t AValue) const;
    bool SetValueAsString(const std::string& AText);
    // The user picked or typed AText: a whole number becomes the value,
    // clamped to the range (a number beyond 32 bits to the limit on its
    // side), steps or not; any other text leaves the value. The box shows
    // the value again when it is left (ValueAsString).
    void Change(const std::string& AText);
    // The value a typed text gives; false for a text that is no number.
    // A number is the framework's whole-number text (TryStrToInt): blanks
    // or TABs before it but nothing after, an optional "+" or "-", then
    // decimal digits, leading zeros allowed ("007" is 7), or "$", "0x" or
    // "0X" and up to 8 hex digits read as 32 bits ("0x10" is 16,
    // "0xFFFFFFFF" is -1). More decimal digits than 32 bits hold give the
    // limit on their side. "1e3", "2.5", "1,000", "5 " (a blank after), ""
    // and longer hex are no number.
    bool TypedValue(const std::string& AText, int32_t& AValue) const;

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
    bool FTooManyLines = false;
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
