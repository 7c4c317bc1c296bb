#include "controls/EditKeyFilters.h"

#include "core/QelColorConv.h"

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool AdvancedEditAcceptsKey(TAllowedChars AAllowed, char32_t AKey) {
    if (AAllowed != acOnlyDigits) return true;
    return (AKey >= U'0' && AKey <= U'9') || AKey == 8 || AKey == 127;
}

bool ColorEditAcceptsKey(char32_t AKey, bool ACtrlDown) {
    if (AKey == 8 || (AKey < 128 && HexValue(static_cast<char>(AKey)) >= 0)) return true;
    return ACtrlDown;
}

bool ColorEditIsHexCode(const std::string& AText) { return IsHexColorCode(AText); }

std::string ColorEditHexOf(TColor AColor) { return ColorToHexStr(AColor); }

TColor ColorEditColorOf(const std::string& AText, TColor ADefault) { return HexToColorDef(AText, ADefault); }

TColor ColorEditContrast(TColor AColor) { return ContrastColor(AColor); }
