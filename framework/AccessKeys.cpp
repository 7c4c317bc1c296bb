#include "framework/AccessKeys.h"

#include <glib.h>

#include <optional>
#include <vector>

#include "lang/SprResGlobal.h"

namespace {

struct TChar {
  gunichar Code;
  size_t Offset;  // byte offset in the caption
  bool WordStart = false;
};

std::vector<TChar> Decode(const std::string& AText) {
  std::vector<TChar> r;
  if (!g_utf8_validate(AText.data(), static_cast<gssize>(AText.size()), nullptr)) return r;
  for (const char* p = AText.data(); p < AText.data() + AText.size(); p = g_utf8_next_char(p))
    r.push_back({g_utf8_get_char(p), static_cast<size_t>(p - AText.data()),
                 r.empty() || !g_unichar_isalnum(r.back().Code)});
  return r;
}

// A key is a letter of an alphabet a keyboard types with one key (Latin,
// Cyrillic, Greek, Arabic...) or an ASCII digit. Ideographs, kana and
// Hangul are typed through an input method; marks shared by scripts (the
// prolonged sound mark "ー", punctuation) and modifier letters are no key
// of any keyboard.
bool Keyable(gunichar AChar) {
  if (AChar >= '0' && AChar <= '9') return true;
  if (!g_unichar_isalpha(AChar) || g_unichar_type(AChar) == G_UNICODE_MODIFIER_LETTER) return false;
  switch (g_unichar_get_script(AChar)) {
    case G_UNICODE_SCRIPT_COMMON:
    case G_UNICODE_SCRIPT_INHERITED:
    case G_UNICODE_SCRIPT_UNKNOWN:
    case G_UNICODE_SCRIPT_HAN:
    case G_UNICODE_SCRIPT_HIRAGANA:
    case G_UNICODE_SCRIPT_KATAKANA:
    case G_UNICODE_SCRIPT_HANGUL:
    case G_UNICODE_SCRIPT_BOPOMOFO:
      return false;
    default:
      return true;
  }
}

bool IsDigit(gunichar AChar) { return AChar >= '0' && AChar <= '9'; }

gunichar KeyOf(gunichar AChar) { return g_unichar_tolower(AChar); }

// The key's candidates in a caption: letters that start a word first, then
// every other letter, then digits.
std::vector<TChar> Candidates(const std::string& AText) {
  std::vector<TChar> starts, inner, digits;
  for (const TChar& c : Decode(AText)) {
    if (!Keyable(c.Code)) continue;
    if (IsDigit(c.Code))
      digits.push_back(c);
    else
      (c.WordStart ? starts : inner).push_back(c);
  }
  starts.insert(starts.end(), inner.begin(), inner.end());
  starts.insert(starts.end(), digits.begin(), digits.end());
  return starts;
}

bool HasKeyableLetter(const std::string& AText) {
  for (const TChar& c : Decode(AText))
    if (Keyable(c.Code) && !IsDigit(c.Code)) return true;
  return false;
}

// The English caption of the catalogue entry that reads AText now, for the
// Latin key of a caption in another script.
std::optional<std::string> EnglishCaption(const std::string& AText) {
  if (SprTextsLanguage() == 0 || AText.empty()) return std::nullopt;
  static const std::vector<std::string> english = [] {
    std::vector<std::string> current = std::move(SprTexts);
    SprTexts.assign(SprFrameworkTextCount, std::string());
    SetFixedTexts();
    FillTextsEN();
    ComposeDerivedTexts();
    std::vector<std::string> r = std::move(SprTexts);
    SprTexts = std::move(current);
    return r;
  }();
  for (size_t i = 1; i < english.size() && i < SprTexts.size(); ++i)
    if (SprTexts[i] == AText) return english[i];
  return std::nullopt;
}

std::string Escaped(const std::string& AText) {
  std::string r;
  for (const char c : AText) {
    if (c == '&') r += '&';
    r += c;
  }
  return r;
}

// Appends "(&X)" before a closing ellipsis or colon, as the desktop's
// Chinese and Japanese captions carry it.
std::string Appended(const std::string& AText, gunichar AKey) {
  size_t end = AText.size();
  for (const char* tail : {"...", "\u2026", ":", "\uff1a"}) {
    const std::string t = tail;
    if (end >= t.size() && AText.compare(end - t.size(), t.size(), t) == 0) {
      end -= t.size();
      break;
    }
  }
  char key[8] = {};
  g_unichar_to_utf8(g_unichar_toupper(AKey), key);
  return Escaped(AText.substr(0, end)) + "(&" + key + ")" + Escaped(AText.substr(end));
}

}  // namespace

TStrArray WithAccessKeys(const TStrArray& ACaptions) {
  const size_t n = ACaptions.size();
  std::vector<gunichar> used;  // one entry per caption keyed, repeats kept
  auto uses = [&](gunichar c) {
    size_t r = 0;
    for (const gunichar u : used) r += u == KeyOf(c);
    return r;
  };
  TStrArray r(n);
  std::vector<bool> done(n, false);
  for (size_t i = 0; i < n; ++i) done[i] = ACaptions[i].empty();
  auto markAt = [&](size_t i, const TChar& c) {
    used.push_back(KeyOf(c.Code));
    r[i] = Escaped(ACaptions[i].substr(0, c.Offset)) + "&" + Escaped(ACaptions[i].substr(c.Offset));
    done[i] = true;
  };
  // A caption in its own letters, word starts before inner letters: every
  // caption first tries its word starts, so that an early caption does not
  // take a letter a later one has nothing but.
  for (const bool wordStartsOnly : {true, false}) {
    for (size_t i = 0; i < n; ++i) {
      if (done[i] || !HasKeyableLetter(ACaptions[i])) continue;
      for (const TChar& c : Candidates(ACaptions[i])) {
        if (wordStartsOnly && !(c.WordStart && !IsDigit(c.Code))) continue;
        if (uses(c.Code) == 0) {
          markAt(i, c);
          break;
        }
      }
    }
  }
  // Every letter of the caption taken: a key shared with others, which the
  // toolkit cycles through, keeps the caption as its language writes it;
  // the letter shared least, word starts first.
  for (size_t i = 0; i < n; ++i) {
    if (done[i] || !HasKeyableLetter(ACaptions[i])) continue;
    std::optional<TChar> best;
    for (const TChar& c : Candidates(ACaptions[i]))
      if (!IsDigit(c.Code) && (!best || uses(c.Code) < uses(best->Code))) best = c;
    markAt(i, *best);
  }
  // A caption without a letter of a keyboard's alphabet (Chinese, Japanese,
  // Korean) gets a Latin key appended, as the desktop's own translations
  // do: the English caption's, else the first free one.
  for (size_t i = 0; i < n; ++i) {
    if (done[i]) continue;
    std::optional<gunichar> key;
    std::optional<gunichar> englishKey;
    if (const auto english = EnglishCaption(ACaptions[i]))
      for (const TChar& c : Candidates(*english))
        if (c.Code < 0x80) {
          if (!englishKey) englishKey = g_unichar_tolower(c.Code);
          if (uses(c.Code) == 0) {
            key = c.Code;
            break;
          }
        }
    for (gunichar c = 'a'; !key && c <= 'z'; ++c)
      if (uses(c) == 0) key = c;
    for (gunichar c = '1'; !key && c <= '9'; ++c)
      if (uses(c) == 0) key = c;
    // Every Latin key taken: shared, the English caption's or the least used.
    if (!key) key = englishKey;
    if (!key) {
      key = 'a';
      for (gunichar c = 'b'; c <= 'z'; ++c)
        if (uses(c) < uses(*key)) key = c;
    }
    used.push_back(KeyOf(*key));
    r[i] = Appended(ACaptions[i], *key);
  }
  return r;
}

std::string WithoutAccessKeys(const std::string& AMarked) {
  std::string r;
  for (size_t i = 0; i < AMarked.size(); ++i) {
    if (AMarked[i] == '&') {
      if (i + 1 < AMarked.size() && AMarked[i + 1] == '&') r += '&', ++i;
      continue;
    }
    r += AMarked[i];
  }
  return r;
}
