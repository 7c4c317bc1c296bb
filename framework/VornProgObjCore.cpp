/*
 * Turns a build date into year and version texts, picks the first interface language and
 * rearranges one right-to-left warning. The functions keep no state between calls: each works from
 * its arguments, and DetectLanguageNumber reaches the environment only through the function it is
 * given. VersionOfDate and VersionYYMMDDOfDate both rely on SplitDate and differ only in how they
 * join its three parts.
 */
#include "framework/VornProgObjCore.h"

#include "core/QelBasic.h"

namespace {

// A whole decimal number: an optional sign and digits, nothing else.
bool IsDecimalInteger(const std::string& AText) {
  size_t i = (!AText.empty() && (AText[0] == '+' || AText[0] == '-')) ? 1 : 0;
  // A lone sign or an empty text ends here, since no digit follows.
  if (i >= AText.size()) return false;
  for (; i < AText.size(); ++i)
    if (AText[i] < '0' || AText[i] > '9') return false;
  return true;
}

// The two recognised date forms; False for any other text.
bool SplitDate(const std::string& D, std::string& YY, std::string& MM, std::string& DD) {
  // Ten characters are the least that give both forms two characters at position 8. "2024/03/07"
  // yields 24, 03, 07 at once. For "07.03.2024" the first try reads ".0" as the year and fails, so
  // the second set of positions applies. The separators themselves are not checked.
  if (D.size() <= 9) return false;
  YY = D.substr(2, 2);
  MM = D.substr(5, 2);
  DD = D.substr(8, 2);
  if (IsDecimalInteger(YY) && IsDecimalInteger(MM) && IsDecimalInteger(DD)) return true;
  DD = D.substr(0, 2);
  MM = D.substr(3, 2);
  YY = D.substr(8, 2);
  return IsDecimalInteger(YY) && IsDecimalInteger(MM) && IsDecimalInteger(DD);
}

std::string WithoutLeadingZeros(const std::string& ANumber) {
  int32_t v = 0;
  TryStrToInt(ANumber, v);
  return std::to_string(v);
}

// "_" becomes "-"; a code with "-" keeps the part before it, trimmed.
std::string LanguagePart(std::string ACode) {
  for (char& c : ACode)
    if (c == '_') c = '-';
  const size_t dash = ACode.find('-');
  if (dash != std::string::npos) ACode = TrimText(ACode.substr(0, dash));
  return ACode;
}

}  // namespace

std::string CompilationYearOfDate(const std::string& ADate) {
  // At least six characters, so both four-character cuts lie inside the text. "07.03.2024" fails
  // on "07.0" and gives its last four, "2024".
  if (ADate.size() <= 5) return {};
  const std::string first = ADate.substr(0, 4);
  if (IsDecimalInteger(first)) return first;
  const std::string last = ADate.substr(ADate.size() - 4);
  if (IsDecimalInteger(last)) return last;
  return {};
}

std::string VersionOfDate(const std::string& ADate) {
  std::string yy, mm, dd;
  if (!SplitDate(ADate, yy, mm, dd)) return ADate;
  // Month and day lose their leading zeros here: "2024/03/07" becomes "24.3.7", while
  // VersionYYMMDDOfDate gives "240307".
  return yy + "." + WithoutLeadingZeros(mm) + "." + WithoutLeadingZeros(dd);
}

std::string VersionYYMMDDOfDate(const std::string& ADate) {
  std::string yy, mm, dd;
  if (!SplitDate(ADate, yy, mm, dd)) return ADate;
  return yy + mm + dd;
}

int32_t DetectLanguageNumber(const std::string& ALangCfgCode,
                             const std::function<std::string(const std::string& AName)>& AGetEnv,
                             TLanguageSet ALanguages) {
  std::string code = ALangCfgCode;
  std::string fallback;
  if (code.empty() && AGetEnv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      code = AGetEnv(name);
      if (!code.empty()) break;
    }
    // Stays empty when the configured code is used. With no variable set, code is empty too and
    // substr(0, 2) simply returns an empty text.
    fallback = code.substr(0, 2);
  }
  // "de_DE.UTF-8" from the environment becomes " de de ".
  const std::string text = UTF8LowerCase(" " + LanguagePart(code) + " " + LanguagePart(fallback) + " ");
  static const struct {
    const char* Code;
    TLanguages Lang;
  } kCodes[] = {
      {"en", langEN}, {"da", langDA}, {"pt", langPTBR}, {"es", langES}, {"de", langDE},
      {"fr", langFR}, {"zh", langZHSIMP}, {"ru", langRU}, {"nl", langNL}, {"it", langIT},
      {"ja", langJA}, {"ko", langKO}, {"pl", langPL}, {"sr", langSR}, {"ar", langAR},
  };
  int32_t result = LANG_EN;
  // The loop does not stop at a hit: if several offered codes occur in the text, the last one in
  // the table wins, so the order of kCodes matters.
  for (const auto& c : kCodes)
    if (text.find(c.Code) != std::string::npos && ALanguages.Contains(c.Lang)) result = LanguageEnumToID(c.Lang);
  return result;
}

std::string TextForLanguage(int32_t ALanguage, const std::string& AEnglish, const std::string& AGerman,
                            const std::string& ASpanish, const std::string& AFrench) {
  switch (ALanguage) {
    case LANG_DE: return AGerman;
    case LANG_ES: return ASpanish;
    case LANG_FR: return AFrench;
    default: return AEnglish;
  }
}

std::string ZipWarningForDisplay(const std::string& AText, int32_t ALanguage) {
  if (!IsRightToLeftLanguage(ALanguage) || AText.empty() || AText[0] != '\n') return AText;
  const size_t blank = AText.find(' ');
  if (blank == std::string::npos) return AText;
  // The text starts with a line break, so blank is at least 1 and the length cannot wrap. "\nabc
  // msg" has its blank at 4, which gives the address "abc" and the result "msg\n\nabc".
  const std::string address = AText.substr(1, blank - 1);
  const std::string message = TrimText(std::string_view(AText).substr(blank + 1));
  // A line break before the first blank means the text is not laid out as address then message, so
  // it stays unchanged.
  if (address.empty() || message.empty() || address.find('\n') != std::string::npos) return AText;
  return message + "\n\n" + address;
}
