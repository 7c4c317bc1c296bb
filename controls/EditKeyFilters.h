// Key filters of the edits and the colour edit's text rules.
#pragma once
#include <cstdint>
#include <string>

#include "core/QelBasic.h"

enum TAllowedChars : int32_t { acAllowAll, acOnlyDigits };

// AKey: the typed character (8 backspace, 127 delete).
bool AdvancedEditAcceptsKey(TAllowedChars AAllowed, char32_t AKey);
// Backspace and hex digits always; anything else only while Ctrl is held.
bool ColorEditAcceptsKey(char32_t AKey, bool ACtrlDown);

// Six hex digits once every "#" is taken out.
bool ColorEditIsHexCode(const std::string& AText);
// RRGGBB in upper case.
std::string ColorEditHexOf(TColor AColor);
// The colour of a hex code, or ADefault when it is not one.
TColor ColorEditColorOf(const std::string& AText, TColor ADefault);
// Black on light colours, white on dark ones.
TColor ColorEditContrast(TColor AColor);
