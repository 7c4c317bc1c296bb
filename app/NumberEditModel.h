// The logic of a number field: the text it shows for a value, how it reads
// typed text ("," and "." both separate decimals) and how a step moves it.
// No window involved.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class TNumberEditModel {
public:
    TNumberEditModel(double AMin, double AMax, bool AWhole) : FMin(AMin), FMax(AMax), FWhole(AWhole) {}

    double Min() const { return FMin; }
    double Max() const { return FMax; }
    bool Whole() const { return FWhole; }
    int32_t Digits() const { return FWhole ? 0 : FDigits; }
    void SetDigits(int32_t AValue);
    double Increment() const { return FIncrement; }
    // Whole-number fields step by whole numbers, at least 1; a step that is
    // not a positive finite number is refused and the old one kept.
    void SetIncrement(double AValue);

    double Clamp(double AValue) const;
    // The value as the field shows it: clamped, with Digits() decimals and ".".
    std::string Format(double AValue) const;
    // The longest text Format can give; the field must have room for it.
    std::string WidestText() const;
    // The value a field holds: the exact value it was given while its text
    // still shows that value, else the typed value (clamped); AExact when
    // the typed text does not read. Formatting never changes the value, so
    // more decimals later show more of it.
    double ValueOf(std::string_view AText, double AExact) const;
    // Reads a typed text, without the blanks and control characters at its
    // ends. A whole-number field takes the framework's whole-number text
    // (TryStrToInt): an optional "+" or "-", then decimal digits, leading
    // zeros allowed ("007" is 7), or "$", "0x" or "0X" and hex digits read
    // as 32 bits ("0x10" is 16); more decimal digits than 32 bits hold are
    // a number beyond the limit on their side; "1e3" and "2.5" are no
    // number. A decimal field takes an optional "+" or "-", digits with one
    // "," or "." as the separator and an optional exponent ("1e3" is 1000,
    // "1,000" is 1); "0x10", "inf" and "nan" are no number. False for a
    // text that is no number.
    bool Read(std::string_view AText, double& AValue) const;
    // The value after ASteps steps up (negative: down) from the typed text,
    // or from AFallback when the text does not read; clamped to the limits.
    double Stepped(std::string_view AText, double AFallback, int ASteps) const;

private:
    double FMin, FMax;
    bool FWhole;
    int32_t FDigits = 2;
    double FIncrement = 1;
};
