#include "controls/DateTimeEditModel.h"

#include <langinfo.h>

#include <clocale>

#include "core/QelBasic.h"

std::string PatternFromStrftime(const std::string& AFormat) {
    std::string out;
    for (size_t i = 0; i < AFormat.size(); ++i) {
        const char c = AFormat[i];
        if (c != '%' || i + 1 >= AFormat.size()) {
            out += c;
            continue;
        }
        char k = AFormat[++i];
        // Flags and widths of the GNU extensions ("%-d", "%_H", "%0e").
        while ((k == '-' || k == '_' || k == '0' || k == '^' || k == '#' || k == 'E' || k == 'O') &&
               i + 1 < AFormat.size())
            k = AFormat[++i];
        switch (k) {
            case 'd': case 'e': out += "dd"; break;
            case 'm': out += "mm"; break;
            case 'y': out += "yy"; break;
            case 'Y': case 'G': out += "yyyy"; break;
            case 'H': case 'I': case 'k': case 'l': out += "hh"; break;
            case 'M': out += "nn"; break;
            case 'S': out += "ss"; break;
            case 'D': out += "mm/dd/yy"; break;
            case 'F': out += "yyyy-mm-dd"; break;
            case 'T': case 'r': out += "hh:nn:ss"; break;
            case 'R': out += "hh:nn"; break;
            case '%': out += '%'; break;
            case 'p': case 'P':
                // Drop the marker and the blank that set it apart.
                if (!out.empty() && out.back() == ' ') out.pop_back();
                else if (i + 1 < AFormat.size() && AFormat[i + 1] == ' ') ++i;
                break;
            default: break;
        }
    }
    return out;
}

void SystemDateTimePatterns(std::string& AShortDate, std::string& ALongTime) {
    // LC_TIME of the user's environment, read without changing the process
    // locale for anyone else.
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    AShortDate = PatternFromStrftime(nl_langinfo_l(D_FMT, loc));
    ALongTime = PatternFromStrftime(nl_langinfo_l(T_FMT, loc));
    freelocale(loc);
    if (AShortDate.empty()) AShortDate = "dd.mm.yyyy";
    if (ALongTime.empty()) ALongTime = "hh:nn:ss";
}

std::string BuildDateTimeDisplayFormat(const std::string& AShortDate, const std::string& ALongTime) {
    std::string f = AShortDate + " " + ALongTime;
    for (char& c : f)
        if (c == 'M' || c == 'D' || c == 'Y' || c == 'H' || c == 'N' || c == 'S') c = static_cast<char>(c + 32);
    auto has = [&](const char* s) { return f.find(s) != std::string::npos; };
    if (!has("dd")) f = ReplaceAll(f, "d", "dd");
    if (!has("mm")) f = ReplaceAll(f, "m", "mm");
    if (!has("yyyy")) {
        f = ReplaceAll(f, "yy", "yyyy");
        if (!has("yyyy")) f = ReplaceAll(f, "y", "yyyy");
    }
    if (!has("hh")) f = ReplaceAll(f, "h", "hh");
    if (!has("nn")) f = ReplaceAll(f, "n", "nn");
    if (!has("ss")) f = ReplaceAll(f, "s", "ss");
    return f;
}

std::string BuildDateTimeEditMask(const std::string& ADisplayFormat) {
    std::string m = "!";
    for (char c : ASCIILowerCase(ADisplayFormat))
        m += (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? '9' : c;
    return m + ";1;_";
}

// ---- TEditMask ----

TEditMask::TEditMask(const std::string& AMask) {
    size_t end = AMask.find(';');
    const std::string body = AMask.substr(0, end);
    if (end != std::string::npos) {
        const size_t second = AMask.find(';', end + 1);
        if (second != std::string::npos && second + 1 < AMask.size()) FBlank = AMask[second + 1];
    }
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '!' && i == 0) continue;
        if (c == '\\' && i + 1 < body.size()) {
            FSlots.push_back(false);
            FLiterals += body[++i];
            continue;
        }
        FSlots.push_back(c == '9');
        FLiterals += c == '9' ? FBlank : c;
    }
}

std::string TEditMask::EmptyText() const { return FLiterals; }

std::string TEditMask::Conform(const std::string& AText) const {
    std::string out = FLiterals;
    size_t slot = NextSlot(0);
    for (char c : AText) {
        if (slot >= Length()) break;
        if (c >= '0' && c <= '9') {
            out[slot] = c;
            slot = NextSlot(slot + 1);
        } else if (c == FBlank) {
            slot = NextSlot(slot + 1);
        }
    }
    return out;
}

bool TEditMask::IsComplete(const std::string& AText) const {
    if (AText.size() != Length()) return false;
    for (size_t i = 0; i < Length(); ++i)
        if (FSlots[i] && !(AText[i] >= '0' && AText[i] <= '9')) return false;
    return true;
}

size_t TEditMask::NextSlot(size_t APos) const {
    while (APos < Length() && !FSlots[APos]) ++APos;
    return APos;
}

bool TEditMask::TypeChar(std::string& AText, size_t& APos, char32_t AChar) const {
    if (AText.size() != Length()) AText = Conform(AText);
    if (AChar >= U'0' && AChar <= U'9') {
        const size_t slot = NextSlot(APos);
        if (slot >= Length()) return false;
        AText[slot] = static_cast<char>(AChar);
        APos = NextSlot(slot + 1);
        // Stop right after the last slot rather than past trailing literals.
        if (APos >= Length()) APos = slot + 1;
        return true;
    }
    if (APos < Length() && !FSlots[APos] && AChar == static_cast<unsigned char>(FLiterals[APos])) {
        APos = NextSlot(APos + 1);
        return true;
    }
    return false;
}

void TEditMask::Backspace(std::string& AText, size_t& APos) const {
    if (AText.size() != Length()) AText = Conform(AText);
    size_t p = std::min(APos, Length());
    while (p > 0) {
        --p;
        if (FSlots[p]) {
            AText[p] = FBlank;
            APos = p;
            return;
        }
    }
    APos = 0;
}

void TEditMask::Delete(std::string& AText, size_t& APos) const {
    if (AText.size() != Length()) AText = Conform(AText);
    const size_t slot = NextSlot(APos);
    if (slot < Length()) AText[slot] = FBlank;
}

void TEditMask::ClearRange(std::string& AText, size_t AFrom, size_t ATo) const {
    if (AText.size() != Length()) AText = Conform(AText);
    for (size_t i = AFrom; i < ATo && i < Length(); ++i)
        if (FSlots[i]) AText[i] = FBlank;
}

// ---- TDateTimeEditModel ----

TDateTimeEditModel::TDateTimeEditModel(const std::string& AShortDate, const std::string& ALongTime, TDateTime ANow)
    : FDisplayFormat(BuildDateTimeDisplayFormat(AShortDate, ALongTime)),
      FMaskText(BuildDateTimeEditMask(FDisplayFormat)),
      FMask(FMaskText),
      FValue(ANow) {}

bool TDateTimeEditModel::SetDateTime(TDateTime AValue) {
    if (AValue == FValue) return false;
    FValue = AValue;
    return true;
}

bool TDateTimeEditModel::ParseText(const std::string& AText) {
    // A slot still blank would read as a shorter number ("1_" as 1).
    if (!FMask.IsComplete(AText)) return false;
    const TDateTime before = FValue;
    FValue = ParseDateTimeByPattern(AText, FDisplayFormat, FValue);
    return FValue != before;
}

bool TDateTimeEditModel::IsValidText(const std::string& AText) const {
    if (!FMask.IsComplete(AText)) return false;
    // Two different fallbacks: only a text that reads as a date gives the
    // same value for both.
    return ParseDateTimeByPattern(AText, FDisplayFormat, -1.0) == ParseDateTimeByPattern(AText, FDisplayFormat, -2.0);
}
