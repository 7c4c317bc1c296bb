// Headless pieces of the application object: the year and version texts
// derived from the build date, the first interface language, and the choice
// of a text by language.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "lang/SprConsts.h"

// From a build date "YYYY/MM/DD" or "DD.MM.YYYY": the year (empty for a
// date of 5 characters or fewer), the version "YY.M.D" and "YYMMDD". A date
// of another form comes back unchanged from the last two.
std::string CompilationYearOfDate(const std::string& ADate);
std::string VersionOfDate(const std::string& ADate);
std::string VersionYYMMDDOfDate(const std::string& ADate);

// The language number for a "lang" value from "lang.cfg" (ALangCfgCode)
// or, when that is empty, for the first set locale variable of LC_ALL,
// LC_MESSAGES and LANG. Only offered languages count; English otherwise.
int32_t DetectLanguageNumber(const std::string& ALangCfgCode,
                             const std::function<std::string(const std::string& AName)>& AGetEnv,
                             TLanguageSet ALanguages);

// The warning about a program started from inside a ZIP archive, as a
// message box shows it. Right-to-left texts store it in screen order: a line
// break, the address, a blank, then the message. The toolkit orders the
// letters of each paragraph itself, so the message comes first and the
// address gets a paragraph of its own after it. Other texts stay as they are.
std::string ZipWarningForDisplay(const std::string& AText, int32_t ALanguage);

// German for 1, Spanish for 4, French for 6, English for every other number.
std::string TextForLanguage(int32_t ALanguage, const std::string& AEnglish, const std::string& AGerman,
                            const std::string& ASpanish, const std::string& AFrench);
