#include "controls/EditKeyFilters.h"

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
std::string WithoutHashes(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '#') out += c;
    return out;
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

bool ColorEditIsHexCode(const std::string& AText) {
    const std::string s = WithoutHashes(AText);
    if (s.size() != 6) return false;
    for (char c : s)
        if (HexValue(c) < 0) return false;
    return true;
}

std::string ColorEditHexOf(TColor AColor) {
    static const char digits[] = "0123456789ABCDEF";
    const auto c = static_cast<uint32_t>(AColor);
    std::string s;
    for (uint32_t b : {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

TColor ColorEditColorOf(const std::string& AText, TColor ADefault) {
    if (!ColorEditIsHexCode(AText)) return ADefault;
    const std::string s = WithoutHashes(AText);
    auto byte = [&](size_t i) { return HexValue(s[i]) * 16 + HexValue(s[i + 1]); };
    return byte(0) + 256 * byte(2) + 65536 * byte(4);
}

TColor ColorEditContrast(TColor AColor) {
    const auto c = static_cast<uint32_t>(AColor);
    const float l = 0.25f * (c & 0xFF) + 0.625f * ((c >> 8) & 0xFF) + 0.125f * ((c >> 16) & 0xFF);
    return l > 128 ? 0 : 0xFFFFFF;
}
