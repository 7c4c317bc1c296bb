// The date-time edit without its window: the display format built from the
// system's date and time layouts, the edit mask derived from it, and a small
// mask engine (digit slots between fixed literals, "_" for an empty slot,
// typing overwrites) that the window drives key by key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/QelBasicDates.h"

enum TDateTimeEditFormat : int32_t { defDefault };

// A C library date or time layout ("%d.%m.%Y", "%r") in the pattern letters
// d m y h n s. The AM/PM marker is dropped: the edit shows 24-hour time.
std::string PatternFromStrftime(const std::string& AFormat);
// The system's short date and long time layouts as pattern letters.
void SystemDateTimePatterns(std::string& AShortDate, std::string& ALongTime);
// Lower-cased letters and every field widened to its full digit count.
std::string BuildDateTimeDisplayFormat(const std::string& AShortDate, const std::string& ALongTime);
// "!" + the format with one "9" per field letter + ";1;_".
std::string BuildDateTimeEditMask(const std::string& ADisplayFormat);

// Edit-mask subset used here: "!" (leading, ignored), "9" a digit slot,
// "\x" the literal x, anything else a literal; after the first ";" come the
// keep-literals flag and the blank character.
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const std::string& AMask);

    size_t Length() const { return FSlots.size(); }
    bool IsSlot(size_t APos) const { return APos < FSlots.size() && FSlots[APos]; }
    char Blank() const { return FBlank; }
    // The empty form: blanks in the slots, literals in place.
    std::string EmptyText() const;
    // Any text brought to the mask's shape: its digits fill the slots in
    // order; literals are put back.
    std::string Conform(const std::string& AText) const;
    // True when no slot is blank.
    bool IsComplete(const std::string& AText) const;

    // Typing AChar at caret APos: a digit overwrites the next slot; the
    // literal at the caret is stepped over; anything else is refused (False).
    bool TypeChar(std::string& AText, size_t& APos, char32_t AChar) const;
    // Backspace clears the slot before the caret; Delete the one at it (or
    // each slot of a selection, the caret going to its start).
    void Backspace(std::string& AText, size_t& APos) const;
    void Delete(std::string& AText, size_t& APos) const;
    void ClearRange(std::string& AText, size_t AFrom, size_t ATo) const;
    // The first slot at or after APos (Length() when none).
    size_t NextSlot(size_t APos) const;

private:
    std::vector<bool> FSlots;
    std::string FLiterals;
    char FBlank = '_';
};

// The edit's value rules.
class TDateTimeEditModel {
public:
    TDateTimeEditModel(const std::string& AShortDate, const std::string& ALongTime, TDateTime ANow);

    // True when the value changed and the text must show it.
    bool SetDateTime(TDateTime AValue);
    TDateTime DateTime() const { return FValue; }
    std::string Stamp() const { return DateTimeToStamp(FValue); }
    bool SetStamp(const std::string& AStamp) { return SetDateTime(StampToDateTime(AStamp, FValue)); }
    // Reads a typed text; a text with blank slots or no valid date leaves
    // the value. True when the value changed.
    bool ParseText(const std::string& AText);
    std::string Text() const { return FormatDateTimePattern(FDisplayFormat, FValue); }
    // True when the text is complete and names a valid date and time.
    bool IsValidText(const std::string& AText) const;

    const std::string& DisplayFormat() const { return FDisplayFormat; }
    const std::string& MaskText() const { return FMaskText; }
    const TEditMask& Mask() const { return FMask; }

private:
    std::string FDisplayFormat, FMaskText;
    TEditMask FMask;
    TDateTime FValue = 0;
};
