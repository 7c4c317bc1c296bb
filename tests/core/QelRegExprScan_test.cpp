// The byte engine's search shortcuts (block scans for first characters and
// line starts, second-unit and word-edge filters, the required literal
// across FindNext) against the same engine without them, on texts long
// enough for the vector paths, with matches at block edges and in the tail.
// Also: texts searched in place, and the bound on runaway patterns.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/QelRegExprA.h"
#include "core/QelRegExprScan.h"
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

// A text of AEnd + 1 units (the last one the terminator) of which only the
// tail can be read: the address space before it is reserved, not memory,
// and the page after it is a guard, so a scan that reads past its end
// faults.
class TTailText {
 public:
  static constexpr size_t kTail = 8192;
  explicit TTailText(int32_t AEnd) {
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t used = size_t(AEnd) + 1;
    region = (used + page - 1) / page * page;
    mapped = region + page;
    void* p = ::mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    map = static_cast<uint8_t*>(p);
    if (::mprotect(map + region - kTail, kTail, PROT_READ | PROT_WRITE) != 0) return;
    base = map + region - used;
    end = AEnd;
    std::fill(map + region - kTail, map + region, uint8_t('x'));
    base[end] = 0;
  }
  ~TTailText() {
    if (map) ::munmap(map, mapped);
  }
  uint8_t* base = nullptr;
  int32_t end = 0;

 private:
  uint8_t* map = nullptr;
  size_t region = 0, mapped = 0;
};

}  // namespace

TEST(RegExprScan, BlockScansEndWithinTextsAtTheLengthLimit) {
  using namespace qelrx;
  auto bits = [](const char* AUnits) {
    TByteBits b;
    for (const char* c = AUnits; *c; ++c) b.Set(uint8_t(*c));
    return b;
  };
  // First units of one member set: memchr, the 16-unit compare, the nibble
  // tables.
  std::vector<TByteScan> sets(3);
  sets[0].Build(bits("a"));
  sets[1].Build(bits("ab"));
  sets[2].Build(bits("abcdefgh"));
  // Prefixes of two to four tested units, with and without the unit before.
  const TByteBits space = bits(" ");
  struct Prefix {
    int units;
    const TByteBits* before;
  };
  const Prefix prefixes[] = {{2, nullptr}, {3, nullptr}, {1, &space}, {2, &space}, {3, &space}};
  const std::string word = "abc";
  std::vector<TPrefixScan> scans(std::size(prefixes));
  for (size_t i = 0; i < scans.size(); ++i) {
    std::vector<TByteBits> steps;
    for (int k = 0; k < prefixes[i].units; ++k) steps.push_back(bits(word.substr(size_t(k), 1).c_str()));
    scans[i].Build({steps}, prefixes[i].before, false);
  }
  const uint8_t* lit = reinterpret_cast<const uint8_t*>(" abc");

  // The last units a text can end at, each with the match at every place
  // of its last blocks and nowhere.
  const int32_t top = std::numeric_limits<int32_t>::max();
  for (int32_t back = 40; back >= 0; back -= 3) {
    const int32_t end = top - back;
    TTailText text(end);
    ASSERT_TRUE(text.base) << "no address space for a text of " << end;
    const int32_t from = end - 100;
    for (int32_t at = from; at <= end; ++at) {
      // One member unit; at == end: none in the text.
      if (at < end) text.base[at] = 'a';
      for (const auto& s : sets) EXPECT_EQ(s.Next(text.base, from, end), at) << end << " " << at;
      if (at < end) text.base[at] = 'x';

      // " abc" from `at` on, where it fits: a literal, and the places of
      // the prefix filter.
      const bool fits = at <= end - 4;
      if (fits) std::copy(lit, lit + 4, text.base + at);
      EXPECT_EQ(FindBytes(text.base, from, end, lit, 4), fits ? at : -1) << end << " " << at;
      EXPECT_EQ(FindBytes(text.base, from, end, lit + 1, 2), fits ? at + 1 : -1) << end << " " << at;
      for (size_t i = 0; i < scans.size() && HasAvx2(); ++i) {
        ASSERT_GT(scans[i].len, 0);
        TPrefixScan::TCursor cursor;
        EXPECT_EQ(scans[i].Next(text.base, from, end, cursor), fits ? at + 1 : end)
            << end << " " << at << " " << prefixes[i].units << (prefixes[i].before ? " after a space" : "");
      }
      if (fits) std::fill(text.base + at, text.base + at + 4, uint8_t('x'));
    }
  }
}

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
