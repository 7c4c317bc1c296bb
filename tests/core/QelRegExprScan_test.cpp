// The byte engine's search shortcuts (block scans for first characters and
// line starts, second-unit and word-edge filters, the required literal
// across FindNext) against the same engine without them, on texts long
// enough for the vector paths, with matches at block edges and in the tail.
// Also: texts searched in place, and the bound on runaway patterns.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/QelRegExprA.h"
#include "core/QelRegExprW.h"

namespace {

class PlainA : public TRegExprA {
 public:
  PlainA() { SetUseSearchHints(false); }
};

using Matches = std::vector<std::pair<int, int>>;

Matches AllMatches(TRegExprA& rx, const std::string& text) {
  Matches m;
  for (bool ok = rx.Exec(text); ok; ok = rx.FindNext()) m.emplace_back(rx.GetMatchPos(0), rx.GetMatchLen(0));
  EXPECT_TRUE(rx.ErrorFree()) << rx.ErrorText();
  return m;
}

// Words, spaces, both line-end forms and high bytes; every 64-byte block
// gets a different mix, so matches fall at every offset of a vector block.
std::string MixedText(size_t ALength) {
  static const char* const pieces[] = {"Alpha ", "beta ", "42 ", "\n", "\r\n", "ab", "c", "foo", "x\x80", "\xFE\xFF",
                                       "Kk", "needle", "bb\n", " ", "Zz 7", "o"};
  std::mt19937 rng(12345);
  std::string t;
  while (t.size() < ALength) t += pieces[rng() % 16];
  return t;
}

}  // namespace

TEST(RegExprScan, ShortcutsNeverChangeAMatch) {
  struct Case {
    const char* pattern;
    std::function<void(TRegExprA&)> setup;
  };
  const Case cases[] = {
      {"[A-Z][a-z]+ [0-9]+", nullptr},          // large first set, second-unit filter
      {"[\\x80-\\xFF]", nullptr},                 // high bytes through the nibble tables
      {"[\\x7F\\x80\\xFE]x?", nullptr},           // three members
      {"[ab]c", nullptr},                         // two members
      {"(?i)k[a-z]", nullptr},                    // one letter in both cases
      {"\\bfoo\\w*", nullptr},                    // leading word edge
      {"\\Bo+", nullptr},                         // leading non-edge
      {"(?m)^b[a-z]*$", nullptr},                 // line starts, LF and CR LF
      {"(?m)^$", nullptr},                        // empty lines
      {"(?m)^\\w", [](TRegExprA& r) { r.SetLineSeparatorList("o"); }},
      {"(?m)^[a-z]", [](TRegExprA& r) { r.SetLinePairedSeparator("\r\n"); }},
      {"needle", nullptr},                        // literal runs of every length
      {"bb\n", nullptr},
      {"Kk", nullptr},
      {"c", nullptr},
      {".*needle", nullptr},                      // required literal, found again per FindNext
      {"needle|Zz", nullptr},
      {"(ab)*c", nullptr},                        // group loops over many searches
      {"([a-z]+) \\1", nullptr},
      {"[0-9]$", nullptr},
  };
  // Lengths around the 16- and 32-byte blocks leave matches in the tail.
  for (size_t len : {0u, 1u, 15u, 16u, 31u, 33u, 63u, 64u, 65u, 4099u}) {
    const std::string text = MixedText(len).substr(0, len);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.pattern) + " on " + std::to_string(len) + " bytes");
      TRegExprA rx;
      PlainA plain;
      if (c.setup) {
        c.setup(rx);
        c.setup(plain);
      }
      rx.SetExpression(c.pattern);
      plain.SetExpression(c.pattern);
      EXPECT_EQ(AllMatches(rx, text), AllMatches(plain, text));
    }
  }
}

TEST(RegExprScan, NamedTextsAreSearchedInPlaceAndTemporariesKept) {
  TRegExprA rx;
  rx.SetExpression("[0-9]+");
  const std::string named = "a1 b22 c333";
  Matches m = AllMatches(rx, named);
  EXPECT_EQ(m, (Matches{{2, 1}, {5, 2}, {9, 3}}));
  ASSERT_TRUE(rx.Exec(named));
  EXPECT_EQ(rx.Substitute("<$&>"), "<1>");

  // A temporary outlives the call; a named text after it is viewed again.
  ASSERT_TRUE(rx.Exec(std::string("x") + "9 y88"));
  ASSERT_TRUE(rx.FindNext());
  EXPECT_EQ(rx.Substitute("$0"), "88");
  ASSERT_TRUE(rx.Exec(named));
  EXPECT_EQ(rx.GetMatchPos(0), 2);

  // The engine still stops at the first NUL of either kind of text.
  const std::string withNul("12\0" "34", 5);
  m = AllMatches(rx, withNul);
  EXPECT_EQ(m, (Matches{{1, 2}}));

  TRegExprW w;
  w.SetExpression(u"b+");
  const std::u16string wide = u"abbcb";
  ASSERT_TRUE(w.Exec(wide));
  ASSERT_TRUE(w.FindNext());
  EXPECT_EQ(w.GetMatchPos(0), 5);
}

TEST(RegExprScan, RunawayPatternGivesUpWhileLongForwardSearchesFinish) {
  // Nested repetition that cannot end: exponential in the words before ".".
  std::string words;
  while (words.size() < 3000) words += "tint let ";
  TRegExprA runaway;
  runaway.SetExpression("(\\w+\\s?)+$");
  EXPECT_FALSE(runaway.Exec(words + "."));
  EXPECT_FALSE(runaway.ErrorFree());

  // The same pattern ending where it can, and a lazy loop that makes a
  // choice at every pair of a long text, both succeed.
  TRegExprA ok;
  ok.SetExpression("(\\w+\\s?)+$");
  EXPECT_TRUE(ok.Exec(words));
  EXPECT_TRUE(ok.ErrorFree()) << ok.ErrorText();
  std::string pairs;
  while (pairs.size() < 12'000'000) pairs += "ab";
  pairs += "c";
  TRegExprA lazy;
  lazy.SetExpression("(ab)+?c");
  EXPECT_TRUE(lazy.Exec(pairs)) << lazy.ErrorText();
  EXPECT_EQ(lazy.GetMatchLen(0), int(pairs.size()));
}
