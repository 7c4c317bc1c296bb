// Both engines against PCRE2 on patterns in the syntax both understand, over
// generated texts: every match of a search and FindNext run (start, length
// and each group) must be the same. PCRE2 gets the options that give its
// syntax our meaning: "." also matches line breaks and "$" only the end of
// the text unless m is on, and then CR and LF end lines (the texts of those
// cases hold no CR LF pair, which the engines split differently). Texts hold
// no "_", vertical tab or NUL, where the word and space classes or the end of
// the text differ. Each engine runs with and without its search shortcuts,
// which must never change a match.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/QelRegExprA.h"
#include "core/QelRegExprW.h"

namespace {

struct Match {
  std::vector<std::pair<int, int>> groups;  // (0-based start, length) or (-1, -1), group 0 first
  bool operator==(const Match& o) const { return groups == o.groups; }
};

std::string Show(const std::vector<Match>& AMatches) {
  std::string s;
  for (const Match& m : AMatches) {
    s += "[";
    for (const auto& g : m.groups) s += std::to_string(g.first) + "+" + std::to_string(g.second) + " ";
    s += "]";
  }
  return s;
}

// Every match PCRE2 finds, searching on after each match as FindNext does:
// from its end, or one further after an empty match.
std::vector<Match> Pcre2Matches(const std::string& APattern, bool AMultiLine, bool ADotAll, const std::string& AText,
                                int AGroups) {
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
  uint32_t opts = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;
  if (AMultiLine) opts |= PCRE2_MULTILINE;
  if (ADotAll) opts |= PCRE2_DOTALL;
  int err = 0;
  PCRE2_SIZE errOff = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(APattern.data()), APattern.size(), opts, &err, &errOff, cc);
  pcre2_compile_context_free(cc);
  std::vector<Match> out;
  if (!code) {
    ADD_FAILURE() << "PCRE2 rejects " << APattern;
    return out;
  }
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  PCRE2_SIZE start = 0;
  while (start <= AText.size()) {
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(AText.data()), AText.size(), start, 0, md, nullptr);
    if (rc < 0) {
      EXPECT_EQ(rc, PCRE2_ERROR_NOMATCH) << APattern;
      break;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    Match m;
    for (int g = 0; g <= AGroups; ++g) {
      if (g < rc && ov[2 * g] != PCRE2_UNSET)
        m.groups.emplace_back(int(ov[2 * g]), int(ov[2 * g + 1] - ov[2 * g]));
      else
        m.groups.emplace_back(-1, -1);
    }
    out.push_back(m);
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return out;
}

template <class Engine>
typename Engine::StrT Units(const std::string& AText) {
  typename Engine::StrT s;
  for (char c : AText) s.push_back(typename Engine::StrT::value_type(static_cast<unsigned char>(c)));
  return s;
}

template <class Engine>
class Plain : public Engine {
 public:
  Plain() { this->SetUseSearchHints(false); }
};

template <class Engine>
std::vector<Match> OurMatches(Engine& rx, const std::string& APattern, bool AMultiLine, bool ADotAll,
                              const std::string& AText, int AGroups) {
  rx.SetModifier(5, AMultiLine);
  rx.SetModifier(3, ADotAll);
  rx.SetExpression(Units<Engine>(APattern));
  std::vector<Match> out;
  const auto text = Units<Engine>(AText);
  for (bool ok = rx.Exec(text); ok; ok = rx.FindNext()) {
    Match m;
    for (int g = 0; g <= AGroups; ++g) {
      const int p = rx.GetMatchPos(g);
      m.groups.emplace_back(p < 0 ? -1 : p - 1, p < 0 ? -1 : rx.GetMatchLen(g));
    }
    out.push_back(m);
  }
  EXPECT_TRUE(rx.ErrorFree()) << APattern << ": " << rx.ErrorText();
  return out;
}

struct Case {
  const char* pattern;
  int groups;       // capturing groups in the pattern
  int alphabet;     // which texts (kAlphabets)
  bool multiLine = false;
  bool dotAll = true;
};

// Texts are drawn from these characters, each case from one set.
const char* const kAlphabets[] = {
    "ab",                              // 0: few letters, long repeats
    "abc ",                            // 1: letters and spaces
    "abcxyz ABC019\n.-/",              // 2: mixed, with line feeds
    "ab\nc\r",                         // 3: line breaks, CR only without a following LF (see below)
};

const Case kCases[] = {
    // literals and alternatives
    {"ab", 0, 0},
    {"abc|a", 0, 1},
    {"a|ab|abc", 0, 1},
    {"(a|ab)(c|bcd)(d*)", 3, 1},
    {"ba|bb|ab|aa", 0, 0},
    {"abc|abx|aby|b c", 0, 2},
    {"(?i)ab|BC|c A", 0, 2},
    {"xyz|ABC|019|c\n", 0, 2},
    {"(ab|a)(bab|b)?", 2, 0},
    // greedy and lazy repeats of single characters
    {"a+b", 0, 0},
    {"a*b+a", 0, 0},
    {"[a-c]+ ", 0, 1},
    {"[a-c]+( [a-c]+)*", 1, 1},
    {"[a-c]+( [a-c]+)*$", 1, 1},
    {"b[ab]*b", 0, 0},
    {"a+?b", 0, 0},
    {"a*?b*?a", 0, 0},
    {"a{2,3}b{1,2}", 0, 0},
    {"a{2,3}?b", 0, 0},
    {"[abc]{2,}c", 0, 1},
    {"\\d+\\.?\\d*", 0, 2},
    {"[A-Z][a-z]+ [0-9]+", 0, 2},
    {"[^ ]+ [^ ]+", 0, 1},
    {"[^a\n]+a", 0, 2},
    {"(?i)a+B", 0, 0},
    {"(?i)[a-c]+X", 0, 2},
    {"a?b?a", 0, 0},
    {"(a)?b", 1, 0},
    // groups under repeats
    {"(ab)+", 1, 0},
    {"(ab)*a", 1, 0},
    {"(a|b)+b", 1, 0},
    {"(a|bb)+a", 1, 0},
    {"(a+|b)+a", 1, 0},
    {"(ab|a)*?b", 1, 0},
    {"((a)|b)+", 2, 0},
    {"(a(b)?)+", 2, 0},
    {"(a|b){2,3}", 1, 0},
    {"(a|b){2,3}?b", 1, 0},
    {"(ab){1,2}?c", 1, 1},
    {"(c+ )*a", 1, 1},
    {"( ?[a-c])+ ", 1, 1},
    // back-references and word edges
    {"(a+)\\1", 1, 0},
    {"(a|b)\\1+", 1, 0},
    {"\\b(\\w+) \\1\\b", 1, 1},
    {"\\b[a-c]+\\b", 0, 1},
    {"\\B[ab]+", 0, 1},
    {"(?i)(a)\\1", 1, 2},
    {"\\w+\\s", 0, 2},
    {"\\W+", 0, 2},
    // anchors and lines
    {"^a+", 0, 0},
    {"b$", 0, 0},
    {"^(a|b)*$", 1, 0},
    {"^[a-c]+( [a-c]+)*$", 1, 2, true},
    {"^[a-z]", 0, 2, true},
    {"^$", 0, 3, true},
    {"^a|b$", 0, 3, true},
    {"^(a|b)+$", 1, 3, true},
    {"c$", 0, 3, true},
    {"^.+$", 0, 3, true, false},
    {"a.b", 0, 3, false, false},
    {"a.b", 0, 3},
    {"\\Aa|c$", 0, 3},
    {".*c", 0, 2, false, false},
    // escapes and classes
    {"\\x61\\x{62}", 0, 0},
    {"[\\d.]+", 0, 2},
    {"[.-/]+", 0, 2},
    {"[]a]+", 0, 0},
    {"[a-]+", 0, 2},
    {"\\.\\-", 0, 2},
    {"(?#note)ab", 0, 0},
    {"a(?i)B", 0, 0},
    {"((?i)a)b", 1, 0},
    {"www\\.[a-z]+\\.[a-z]+/[a-z]*", 0, 2},
};

// A text of ALength characters of the alphabet; every few texts a run of
// one character, where repeats go long.
std::string MakeText(const char* AAlphabet, size_t ALength, std::mt19937& rng) {
  const std::string a = AAlphabet;
  std::string t;
  while (t.size() < ALength) {
    const char c = a[rng() % a.size()];
    const size_t run = rng() % 8 == 0 ? 1 + rng() % 40 : 1;
    t.append(run, c);
  }
  t.resize(ALength);
  // Multi-line cases and the line-break alphabet never hold CR LF.
  for (size_t i = 1; i < t.size(); ++i)
    if (t[i - 1] == '\r' && t[i] == '\n') t[i - 1] = 'a';
  return t;
}

// Word-like texts: the words repeat, so back-references and alternatives
// of words find matches.
std::string MakeWords(size_t ALength, std::mt19937& rng) {
  static const char* const words[] = {"ab", "abc", "a", "b", "c", "cab", "ba", "ABC", "Abc", "019", "www.abc.xyz/a",
                                      "x.y", "z-1"};
  std::string t;
  while (t.size() < ALength) {
    t += words[rng() % 13];
    const unsigned r = rng() % 10;
    t += r < 7 ? " " : r < 9 ? "\n" : "  ";
  }
  t.resize(ALength);
  return t;
}

template <class Engine>
void CompareAll() {
  std::mt19937 rng(58);
  const size_t lengths[] = {0, 1, 2, 3, 5, 8, 13, 31, 33, 64, 100, 300, 1000, 4099};
  for (const Case& c : kCases) {
    std::vector<std::string> texts;
    for (size_t len : lengths) {
      texts.push_back(MakeText(kAlphabets[c.alphabet], len, rng));
      if (c.alphabet >= 1) texts.push_back(MakeWords(len, rng));
    }
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string("pattern ") + c.pattern + " on \"" + text.substr(0, 80) + "\" (" + std::to_string(text.size()) + ")");
      const std::vector<Match> want = Pcre2Matches(c.pattern, c.multiLine, c.dotAll, text, c.groups);
      Engine rx;
      EXPECT_EQ(Show(OurMatches(rx, c.pattern, c.multiLine, c.dotAll, text, c.groups)), Show(want));
      Plain<Engine> plain;
      EXPECT_EQ(Show(OurMatches(plain, c.pattern, c.multiLine, c.dotAll, text, c.groups)), Show(want));
    }
  }
}

TEST(RegExprPcre2, ByteEngineFindsWhatPcre2Finds) { CompareAll<TRegExprA>(); }

TEST(RegExprPcre2, WideEngineFindsWhatPcre2Finds) { CompareAll<TRegExprW>(); }

}  // namespace
