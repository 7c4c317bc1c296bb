// Text functions, UTF-8 character handling, case mapping and the shared
// number conversions.
#include "core/QelBasic.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

struct U8Char {
  uint32_t cp;
  size_t len;
};

bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Strict UTF-8: overlong forms, surrogates and code points above U+10FFFF
// are invalid. An invalid byte is returned as the character of its value
// with length 1.
U8Char DecodeUTF8(std::string_view s, size_t pos) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[pos + k]); };
  const unsigned char c = b(0);
  const size_t left = s.size() - pos;
  if (c < 0x80) return {c, 1};
  if (c >= 0xC2 && c <= 0xDF && left >= 2 && IsCont(b(1)))
    return {(uint32_t(c & 0x1F) << 6) | (b(1) & 0x3F), 2};
  if (c >= 0xE0 && c <= 0xEF && left >= 3 && IsCont(b(1)) && IsCont(b(2))) {
    const uint32_t cp = (uint32_t(c & 0x0F) << 12) | (uint32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {cp, 3};
  }
  if (c >= 0xF0 && c <= 0xF4 && left >= 4 && IsCont(b(1)) && IsCont(b(2)) && IsCont(b(3))) {
    const uint32_t cp = (uint32_t(c & 0x07) << 18) | (uint32_t(b(1) & 0x3F) << 12) |
                        (uint32_t(b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    if (cp >= 0x10000 && cp <= 0x10FFFF) return {cp, 4};
  }
  return {c, 1};
}

bool IsInvalidAt(std::string_view s, size_t pos, const U8Char& ch) {
  return ch.len == 1 && static_cast<unsigned char>(s[pos]) >= 0x80;
}

void AppendUTF8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Byte offsets where each character starts, plus the text's length at the end.
std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> starts;
  starts.reserve(s.size() + 1);
  for (size_t pos = 0; pos < s.size(); pos += DecodeUTF8(s, pos).len) starts.push_back(pos);
  starts.push_back(s.size());
  return starts;
}

size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (size_t pos = 0; pos < s.size(); pos += DecodeUTF8(s, pos).len) ++n;
  return n;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// GLib follows LC_CTYPE for Turkic "i"/"I"; mapping those two (and NUL, which
// GLib cannot take) by hand keeps the result the same in every locale.
std::string MapCase(std::string_view s, bool upper) {
  const auto ascii = upper ? AsciiUpper : AsciiLower;
  std::string out;
  out.reserve(s.size());
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char c : s) out += ascii(c);
    return out;
  }
  const auto byHand = [](char c) { return c == 'i' || c == 'I' || c == '\0'; };
  size_t i = 0;
  while (i < s.size()) {
    if (byHand(s[i])) {
      out += ascii(s[i++]);
      continue;
    }
    size_t j = i;
    while (j < s.size() && !byHand(s[j])) {
      const U8Char ch = DecodeUTF8(s, j);
      if (IsInvalidAt(s, j, ch)) break;
      j += ch.len;
    }
    if (j == i) {  // invalid byte: kept as it is
      out += s[i++];
      continue;
    }
    gchar* mapped = upper ? g_utf8_strup(s.data() + i, static_cast<gssize>(j - i))
                          : g_utf8_strdown(s.data() + i, static_cast<gssize>(j - i));
    out += mapped;
    g_free(mapped);
    i = j;
  }
  return out;
}

bool IsBlank(unsigned char c) { return c <= 32; }

void InsertThousands(std::string& s) {
  const size_t signLen = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t intEnd = s.find('.');
  if (intEnd == std::string::npos) intEnd = s.size();
  for (size_t k = intEnd; k > signLen + 3; k -= 3) s.insert(k - 3, 1, ',');
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared conversions
// ---------------------------------------------------------------------------

TCharSet CharSetOf(std::string_view bytes) {
  TCharSet set;
  for (char c : bytes) set.set(static_cast<unsigned char>(c));
  return set;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= text.size()) return false;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
    magnitude = magnitude * (hex ? 16 : 10) + digit;
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  uint32_t bits;
  if (hex) {
    bits = static_cast<uint32_t>(magnitude);
  } else {
    if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
    bits = static_cast<uint32_t>(magnitude);
  }
  if (negative) bits = 0u - bits;
  value = static_cast<int32_t>(bits);
  return true;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  int32_t v;
  return TryStrToInt(text, v) ? v : fallback;
}

std::string TrimText(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

std::string UTF8UpperCase(std::string_view text) { return MapCase(text, true); }
std::string UTF8LowerCase(std::string_view text) { return MapCase(text, false); }

std::string ASCIILowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string FormatFloatFixed(double value, int32_t decimals, bool thousandsSeparators) {
  decimals = std::clamp(decimals, 0, 30);
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string s(buf, res.ptr);
  if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  if (thousandsSeparators && std::isfinite(value)) InsertThousands(s);
  return s;
}

// ---------------------------------------------------------------------------
// Text functions
// ---------------------------------------------------------------------------

std::string TrimChars(std::string_view text, const TCharSet& chars) {
  size_t b = 0, e = text.size();
  while (e > 0 && chars.test(static_cast<unsigned char>(text[e - 1]))) --e;
  while (b < e && chars.test(static_cast<unsigned char>(text[b]))) ++b;
  return std::string(text.substr(b, e - b));
}

std::string TrimCharsRight(std::string_view text, const TCharSet& chars) {
  size_t e = text.size();
  while (e > 0 && chars.test(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(0, e));
}

std::string CollapseWhiteSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool lastWasWhite = true;
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      if (!lastWasWhite) out += ' ';
      lastWasWhite = true;
    } else {
      out += c;
      lastWasWhite = false;
    }
  }
  return out;
}

std::string CollapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == ' ' && i > 0 && text[i - 1] == ' ')) out += text[i];
  return out;
}

std::string RemoveDigits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c < '0' || c > '9') out += c;
  return out;
}

std::string ExtractFirstDigits(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      out += c;
    else if (!out.empty())
      break;
  }
  return out;
}

std::string FilterCharClasses(std::string_view text, bool keepDigits, bool keepUpper, bool keepLower,
                              bool upperCaseResult) {
  std::string out;
  for (char c : text) {
    if ((keepDigits && c >= '0' && c <= '9') || (keepUpper && c >= 'A' && c <= 'Z') ||
        (keepLower && c >= 'a' && c <= 'z'))
      out += c;
  }
  return upperCaseResult ? UTF8UpperCase(out) : out;
}

std::string PadTextLeft(std::string_view text, char fill, int32_t width) {
  const size_t chars = CharCount(text);
  if (width <= 0 || chars >= static_cast<size_t>(width)) return std::string(text);
  return std::string(static_cast<size_t>(width) - chars, fill) + std::string(text);
}

int32_t CountWords(std::string_view text) {
  int32_t count = 0;
  bool inWord = false;
  for (char c : text) {
    const bool sep = c == '\n' || c == '\r' || c == '.' || c == '?' || c == '!' || c == ' ';
    if (sep && inWord) ++count;
    inWord = !sep;
  }
  // A final word without a separator after it is a word too.
  if (inWord) ++count;
  return count;
}

std::string EscapeLineBreaks(std::string_view text) {
  if (text.find_first_of("\r\n") == std::string_view::npos && text.find("\\r") == std::string_view::npos &&
      text.find("\\n") == std::string_view::npos)
    return std::string(text);
  std::string s = ReplaceAll(text, "\\r", "\\\\r");
  s = ReplaceAll(s, "\\n", "\\\\n");
  s = ReplaceAll(s, "\r", "\\r");
  return ReplaceAll(s, "\n", "\\n");
}

bool HasBackslashBeforeLineBreak(std::string_view text) {
  for (size_t i = text.find('\\'); i != std::string_view::npos; i = text.find('\\', i + 1))
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) return true;
  return false;
}

std::string DropBackslashesBeforeLineBreaks(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n')
      while (!r.empty() && r.back() == '\\') r.pop_back();
    r += c;
  }
  return r;
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty() || text.size() < oldText.size()) return std::string(text);
  if (oldText.size() == 1 && newText.size() == 1) {
    std::string out(text);
    std::replace(out.begin(), out.end(), oldText[0], newText[0]);
    return out;
  }
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (size_t hit; (hit = text.find(oldText, pos)) != std::string_view::npos; pos = hit + oldText.size()) {
    out.append(text, pos, hit - pos);
    out.append(newText);
  }
  out.append(text, pos);
  return out;
}

std::string ReplaceCodePointsAbove(std::string_view text, uint32_t limit, std::string_view replacement) {
  size_t pos = 0;
  // Nothing is copied until the first character above the limit.
  while (pos < text.size()) {
    const U8Char ch = DecodeUTF8(text, pos);
    if (ch.cp > limit) break;
    pos += ch.len;
  }
  if (pos >= text.size()) return std::string(text);
  std::string out(text.substr(0, pos));
  out.reserve(text.size());
  while (pos < text.size()) {
    const U8Char ch = DecodeUTF8(text, pos);
    if (ch.cp > limit)
      out.append(replacement);
    else if (IsInvalidAt(text, pos, ch))
      AppendUTF8(out, ch.cp);
    else
      out.append(text, pos, ch.len);
    pos += ch.len;
  }
  return out;
}

bool HasBinaryContent(std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 && !(c >= 9 && c <= 13) && c != 21 && c != 26) return true;
  }
  return false;
}

std::string UTF8FirstChar(std::string_view text) {
  if (text.size() <= 1) return std::string(text);
  std::string out;
  AppendUTF8(out, DecodeUTF8(text, 0).cp);
  return out;
}

std::string UTF8LastChar(std::string_view text) {
  if (text.size() <= 1) return std::string(text);
  uint32_t last = 0;
  for (size_t pos = 0; pos < text.size();) {
    const U8Char ch = DecodeUTF8(text, pos);
    last = ch.cp;
    pos += ch.len;
  }
  std::string out;
  AppendUTF8(out, last);
  return out;
}

// ---------------------------------------------------------------------------
// Wrapping
// ---------------------------------------------------------------------------

std::string WrapText(std::string_view text, int32_t width, const TCharSet& breakChars,
                     std::string_view lineBreak) {
  const size_t w = static_cast<size_t>(std::max<int32_t>(width, 1));
  const std::vector<size_t> starts = CharStarts(text);
  const size_t n = starts.size() - 1;
  const auto isBreak = [&](size_t k) {
    return starts[k + 1] - starts[k] == 1 && breakChars.test(static_cast<unsigned char>(text[starts[k]]));
  };
  std::string out;
  size_t cur = 0;
  while (cur < n) {
    size_t next;  // first character after the piece
    if (n - cur <= w) {
      next = n;
    } else {
      next = cur + w;
      for (size_t k = cur + w - 1; k > cur; --k) {
        if (isBreak(k)) {
          next = k + 1;
          break;
        }
      }
    }
    out += TrimText(text.substr(starts[cur], starts[next] - starts[cur]));
    out += lineBreak;
    cur = next;
  }
  if (!out.empty()) out.erase(out.size() - lineBreak.size());
  return out;
}

void WrapLines(TStrArray& result, const TStrArray& lines, int32_t width, const TCharSet& breakChars) {
  result.clear();
  const size_t w = static_cast<size_t>(std::max<int32_t>(width, 1));
  for (const std::string& line : lines) {
    if (CharCount(line) > w || line.find('\n') != std::string::npos)
      ExplodeLines(result, WrapText(line, width, breakChars, "\n"));
    else
      result.push_back(line);
  }
}
