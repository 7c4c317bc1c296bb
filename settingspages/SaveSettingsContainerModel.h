#pragma once
// Window-free part of the save-settings container: the "<keep>" token and
// placeholder translation, the storage profiles' suggestion lists, and the
// values with their settings keys.
#include <cstdint>
#include <string>

#include "core/QelBasic.h"

class TDocINI;

// Language numbers whose "<keep>" token and date placeholders are translated.
constexpr int32_t SaveSettingsLangDE = 1;
constexpr int32_t SaveSettingsLangES = 4;
constexpr int32_t SaveSettingsLangFR = 6;

inline constexpr const char* KeepToken = "<keep>";

std::string NormalizeKeepToken(const std::string& Text, int32_t Language);
std::string TranslatePlaceholders(const std::string& Text, int32_t Language);
