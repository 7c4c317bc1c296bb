// Behaviour shared by both engines: every case runs on bytes and on UTF-16.
#include <gtest/gtest.h>

#include <string>

#include "core/QelRegExprA.h"
#include "core/QelRegExprW.h"

namespace {

template <class Engine>
typename Engine::StrT S(const std::string& AText) {
  typename Engine::StrT s;
  for (char c : AText) s.push_back(typename Engine::StrT::value_type(static_cast<unsigned char>(c)));
  return s;
}

template <class Engine>
std::string Narrow(const typename Engine::StrT& AText) {
  std::string s;
  for (auto c : AText) s.push_back(char(c));
  return s;
}

// Same engine with every search shortcut switched off.
template <class Engine>
class NoHints : public Engine {
 public:
  NoHints() { this->SetUseSearchHints(false); }
};

template <class Engine>
class RegExprBoth : public ::testing::Test {};
using Engines = ::testing::Types<TRegExprA, TRegExprW>;
TYPED_TEST_SUITE(RegExprBoth, Engines);

struct MatchCase {
  const char* pattern;
  const char* text;
  int pos;  // 1-based start of the first match, 0 = no match
  int len;
};

const MatchCase kMatchCases[] = {
    // literals, alternatives, anchors
    {"abc", "xxabcxx", 3, 3},
    {"a|abc", "abc", 1, 1},
    {"abc|a", "abc", 1, 3},
    {"(a|ab)(c|bcd)(d*)", "abcd", 1, 4},
    {"^b", "a\nb", 0, 0},
    {"(?m)^b", "a\nb", 3, 1},
    {"(?m)a$", "a\r\nb", 1, 1},
    {"(?m)^\n", "a\r\nb", 0, 0},  // no line start between CR and LF
    {"(?m)^\n", "a\n\nb", 3, 1},
    {"(?m)$", "a\nb", 2, 0},
    {"b$", "ab\n", 0, 0},
    {"\\Aab", "ab", 1, 2},
    {"b\\Z", "ab", 2, 1},
    // the dot and line breaks
    {"a.b", "a\nb", 1, 3},
    {"(?-s)a.b", "a\nb", 0, 0},
    {"(?-s)a..b", "a\r\nb", 0, 0},
    {"(?-s)a.+", "axy\nz", 1, 3},
    // quantifiers
    {"a*", "bbb", 1, 0},
    {"a{2,3}", "aaaa", 1, 3},
    {"a{2,3}?", "aaaa", 1, 2},
    {"(?-g)a{2,3}", "aaaa", 1, 2},
    {"a{2,}", "baaaaa", 2, 5},
    {"a{0}b", "ab", 2, 1},
    {"a+?", "aaa", 1, 1},
    {"a??b", "ab", 1, 2},
    {"(ab)+?", "ababab", 1, 2},
    {"(ab)*c", "ababc", 1, 5},
    {"(a|b)*c", "abbac", 1, 5},
    {"(ab)+", "xababx", 2, 4},
    {"(ab)?c", "abc", 1, 3},
    {"(ab){2}", "abababab", 1, 4},
    {"(ab){2,}?", "ababab", 1, 4},
    {"(ab)*?c", "ababc", 1, 5},
    {"((ab){1,2}?c){2}", "abcabcabc", 1, 6},
    {"x*y*z", "xxyyz", 1, 5},
    {"[ab]*b", "aabab", 1, 5},
    // "{" that starts no quantifier is literal text
    {"a{x}", "a{x}", 1, 4},
    {"a{,3}", "a{,3}", 1, 5},
    {"{2}", "x{2}", 2, 3},
    {"a{2,x}", "a{2,x}", 1, 6},
    // back-references
    {"(ab)\\1*abc", "abababababc", 1, 11},
    {"(a)\\1", "aA", 0, 0},
    {"(?i)(a)\\1", "aA", 1, 2},
    {"(a)|b\\1", "b", 0, 0},
    {"(a*)b\\1", "aabaa", 1, 5},
    {"(a*)b\\1", "aaba", 2, 3},
    // inline modifiers and their scope
    {"(?i)abc", "xABC", 2, 3},
    {"x(?i)y", "XY", 0, 0},
    {"x(?i)y", "xY", 1, 2},
    {"((?i)a)b", "AB", 0, 0},
    {"((?i)a)b", "Ab", 1, 2},
    {"(?i)a|b", "B", 1, 1},
    {"a(?#note)b", "ab", 1, 2},
    // classes
    {"[]a]+", "x]a]", 2, 3},
    {"[a-]+", "x-a-", 2, 3},
    {"[-a]+", "x-a-", 2, 3},
    {"[a-\\d]+", "x-a5", 2, 3},
    {"[^abc]+", "abcxyz", 4, 3},
    {"[^ab]", "abz", 3, 1},
    {"[a-c]+", "xbcad", 2, 3},
    {"(?i)[a-c]+", "xABCd", 2, 3},
    {"(?i)[^a-c]", "ABCd", 4, 1},
    {"[\\d]+", "ab12", 3, 2},
    {"[\\D]", "xD", 2, 1},
    {"[\\x41-\\x43]+", "xABC", 2, 3},
    {"[.]", "a.", 2, 1},
    {"[\\x00a]", "xa", 2, 1},
    {"[^\\x00a]+", "ab", 2, 1},
    // escapes
    {"\\x41", "A", 1, 1},
    {"\\x{41}", "A", 1, 1},
    {"\\x{0041}", "A", 1, 1},
    {"\\t\\n", "a\t\n", 2, 2},
    {"\\0", "a0", 2, 1},
    {"\\.", "a.", 2, 1},
    {"\\d+", "ab123", 3, 3},
    {"\\D+", "12ab3", 3, 2},
    {"\\s+", "a \t b", 2, 3},
    {"\\S+", "  ab ", 3, 2},
    {"\\bfoo\\b", "afoo foo", 6, 3},
    {"\\Bo", "foo", 2, 1},
    // an escaped NUL is an empty literal that matches only at the end
    {"a\\x00", "ab", 0, 0},
    {"a\\x00", "ba", 2, 1},
    // extended syntax
    {"(?x)a b", "ab", 1, 2},
    {"(?x)a # note", "a", 1, 1},
    {"(?x)a\\ b", "a b", 1, 3},
};

TYPED_TEST(RegExprBoth, MatchTable) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
    TypeParam rx;
    rx.SetExpression(S<TypeParam>(c.pattern));
    const bool found = rx.Exec(S<TypeParam>(c.text));
    EXPECT_TRUE(rx.ErrorFree()) << rx.ErrorText();
    EXPECT_EQ(found, c.pos != 0);
    EXPECT_EQ(rx.GetMatchPos(0), c.pos != 0 ? c.pos : -1);
    EXPECT_EQ(rx.GetMatchLen(0), c.pos != 0 ? c.len : -1);

    NoHints<TypeParam> plain;  // the shortcuts never change a result
    plain.SetExpression(S<TypeParam>(c.pattern));
    EXPECT_EQ(plain.Exec(S<TypeParam>(c.text)), found);
    EXPECT_EQ(plain.GetMatchPos(0), rx.GetMatchPos(0));
    EXPECT_EQ(plain.GetMatchLen(0), rx.GetMatchLen(0));
  }
}

struct GroupCase {
  const char* pattern;
  const char* text;
  int group;
  int pos;
  int len;
};

TYPED_TEST(RegExprBoth, GroupPositions) {
  const GroupCase cases[] = {
      {"(a)|b", "b", 1, -1, -1},      // group that took no part
      {"(a)(b)?", "a", 2, -1, -1},
      {"x(a*)y", "xy", 1, 2, 0},      // empty group
      {"(a|b(c))*", "bca", 2, 2, 1},  // keeps the last iteration that set it
      {"(a|b(c))*", "bca", 1, 3, 1},
      {"((a)(b))", "ab", 3, 2, 1},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)", "abcdefghijklmn", 14, 14, 1},
      {"(a+)(a+)", "aaaa", 2, 4, 1},
      {"(a+?)(a+)", "aaaa", 2, 2, 3},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    TypeParam rx;
    rx.SetExpression(S<TypeParam>(c.pattern));
    ASSERT_TRUE(rx.Exec(S<TypeParam>(c.text)));
    EXPECT_EQ(rx.GetMatchPos(c.group), c.pos);
    EXPECT_EQ(rx.GetMatchLen(c.group), c.len);
  }
  TypeParam rx;
  rx.SetExpression(S<TypeParam>("(a)"));
  EXPECT_EQ(rx.GetMatchPos(0), -1);  // no input yet
  ASSERT_TRUE(rx.Exec(S<TypeParam>("a")));
  EXPECT_EQ(rx.GetMatchPos(15), -1);
  EXPECT_EQ(rx.GetMatchLen(-1), -1);
  EXPECT_FALSE(rx.Exec(S<TypeParam>("b")));  // a failed search leaves no groups
  EXPECT_EQ(rx.GetMatchPos(1), -1);
}

struct ErrorCase {
  const char* pattern;
  int code;
  int position;  // -1: not checked
};

const ErrorCase kErrorCases[] = {
    {"abc)", 104, 3},
    {"(abc", 103, 4},
    {"a(b|c", 103, 5},
    {"a)b", 104, 1},
    {"*a", 115, 1},
    {"a|*", 115, 3},
    {"+", 115, 1},
    {"a{3,2}", 124, -1},
    {"a{123456789}", 122, -1},
    {"a{1,123456789}", 122, -1},
    {"(?:a)", 127, -1},
    {"(?=a)", 127, -1},
    {"(?i", 127, -1},
    {"(?q)", 127, -1},
    {"(?#note", 125, 7},
    {"^{", 106, 1},
    {"^{x", 106, 1},
    {"(?i)*", 106, 4},
    {"(a{0,2})*", 106, -1},
    {"(a?)+", 106, -1},
    {"\\b*", 106, -1},
    {"a**", 107, 2},
    {"a{2}{3}", 107, 4},
    {"a+?*", 107, -1},
    {"[z-a]", 109, -1},
    {"[abc", 113, 4},
    {"[a\\", 110, -1},
    {"[a-\\", 110, -1},
    {"\\xZZ", 108, 2},
    {"\\x{4G}", 108, -1},
    {"\\x", 111, 2},
    {"\\x4", 111, 3},
    {"\\x{41", 111, 5},
    {"a\\", 116, 2},
    {"(?x)ab +", 106, -1},
};

TYPED_TEST(RegExprBoth, CompileErrors) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.pattern);
    TypeParam rx;
    rx.SetExpression(S<TypeParam>(c.pattern));
    rx.Compile();
    EXPECT_FALSE(rx.ErrorFree());
    const std::string expected = Narrow<TypeParam>(rx.ErrorMsg(c.code));
    EXPECT_EQ(rx.ErrorText(), expected);
    if (c.position >= 0) {
      EXPECT_EQ(rx.ErrorPosition(), c.position);
    }
    EXPECT_FALSE(rx.Exec(S<TypeParam>("abc")));  // the searches fail too
  }
}

TYPED_TEST(RegExprBoth, FourteenGroupsCompileTheFifteenthFails) {
  std::string p14, p15;
  for (int i = 0; i < 14; ++i) p14 += "(a)";
  p15 = p14 + "(a)";
  TypeParam ok;
  ok.SetExpression(S<TypeParam>(p14));
  ok.Compile();
  EXPECT_TRUE(ok.ErrorFree());
  TypeParam bad;
  bad.SetExpression(S<TypeParam>(p15));
  bad.Compile();
  EXPECT_EQ(bad.ErrorText(), "Too Many Brackets ()");
  EXPECT_EQ(bad.ErrorPosition(), 14 * 3 + 1);
}

TYPED_TEST(RegExprBoth, MessageCatalogue) {
  struct Msg {
    int code;
    const char* en;
    const char* de;
  };
  const Msg table[] = {
      {0, "No Errors", "Keine Fehler"},
      {100, "Null Argument", "Null Argument"},
      {101, "Regular Expression Too Big", "Regulärer Ausdruck ist zu lang"},
      {102, "Too Many Brackets ()", "Zu viele Klammern"},
      {103, "Unmatched Bracket ()", "Fehlende Klammer ()"},
      {104, "Unmatched Bracket ()", "Fehlende Klammer ()"},
      {105, "Junk On End", "Fehlerhaftes Ende des regulären Ausdrucks"},
      {106, "*+ Operand Could Be Empty", "*+ Operant kann leer sein"},
      {107, "Nested *?+", "Verschachteltes *?+"},
      {108, "Bad Hex Digit", "Falsche HEX Zahl"},
      {109, "Invalid [] Range", "Invalide Menge []"},
      {110, "Trailing \\", "Abschließendes \\"},
      {111, "No Hex Code After \\x", "Kein HEX Code nach \\x"},
      {112, "Hex Code After \\x Too Big", "HEX Code nach \\x zu groß"},
      {113, "Unmatched []", "Fehlende Klammer []"},
      {114, "Internal Urp", "Internal Urp"},
      {115, "Meta Character ?+*{ without reference", "Metazeichen ?+*{ ohne Bezug"},
      {116, "Trailing \\", "Abschließendes \\"},
      {119, "RarseAtom Internal Disaster", "RarseAtom Internal Disaster"},
      {122, "Braces Argument Too Big", "Quantor {} zu groß"},
      {124, "Brace Min Param Greater then Max", "Min-Quantor größer als Max-Quantor"},
      {125, "Unclosed (?#Comment)", "Ungeschlossener (?#Kommentar)"},
      {127, "Urecognized Modifier", "Unbekannter Modifikator"},
      {128, "LinePairedSeparator must countain two different chars or no chars at all",
       "LinePairedSeparator muss zwei verschiedene oder kein Char enthalten"},
      {RegExprErrLimitExceeded, "Match Limit Exceeded", "Suchgrenze überschritten"},
      {-1, "Unknown Error", "Unbekannter Fehler"},
      {117, "Unknown Error", "Unbekannter Fehler"},
      {1003, "Unknown Error", "Unbekannter Fehler"},
      {1014, "Unknown Error", "Unbekannter Fehler"},
  };
  TypeParam rx;
  for (const Msg& m : table) {
    SCOPED_TRACE(m.code);
    rx.SetErrorLanguage(0);
    rx.Error(m.code);
    EXPECT_EQ(rx.ErrorText(), m.en);
    rx.SetErrorLanguage(1);
    rx.Error(m.code);
    EXPECT_EQ(rx.ErrorText(), m.de);  // the wide engine hands its text on as UTF-8
    rx.SetErrorLanguage(2);
    rx.Error(m.code);
    EXPECT_EQ(rx.ErrorText(), m.en);
  }
  EXPECT_EQ(rx.ErrorPosition(), 0);  // recorded outside compilation
}

TYPED_TEST(RegExprBoth, RunTimeErrorsAreRecordedNotThrown) {
  {
    TypeParam rx;  // no expression
    EXPECT_FALSE(rx.Exec(S<TypeParam>("a")));
    EXPECT_FALSE(rx.ErrorFree());
    TypeParam rx2;
    rx2.Compile();
    EXPECT_FALSE(rx2.ErrorFree());
  }
  {
    TypeParam rx;
    rx.SetExpression(S<TypeParam>("a"));
    EXPECT_FALSE(rx.FindNext());  // no previous match
    EXPECT_FALSE(rx.ErrorFree());
  }
  {
    TypeParam rx;
    rx.SetExpression(S<TypeParam>("a"));
    EXPECT_TRUE(rx.Substitute(S<TypeParam>("x")).empty());  // no input yet
    EXPECT_FALSE(rx.ErrorFree());
  }
  {
    TypeParam rx;
    rx.SetExpression(S<TypeParam>("a"));
    rx.SetModifier(0, true);
    EXPECT_FALSE(rx.ErrorFree());
    rx.SetModifier(7, true);
    // nothing changed: still case-sensitive
    EXPECT_FALSE(rx.Exec(S<TypeParam>("A")));
  }
}

TYPED_TEST(RegExprBoth, ErrorFreeIsSticky) {
  TypeParam rx;
  rx.SetExpression(S<TypeParam>("("));
  rx.Compile();
  EXPECT_FALSE(rx.ErrorFree());
  rx.SetExpression(S<TypeParam>("a"));
  rx.Compile();
  EXPECT_TRUE(rx.Exec(S<TypeParam>("a")));  // the new expression works ...
  EXPECT_FALSE(rx.ErrorFree());             // ... but the flag stays down
}

TYPED_TEST(RegExprBoth, ModifiersRecompileTheProgram) {
  TypeParam rx;
  rx.SetExpression(S<TypeParam>("abc"));
  EXPECT_FALSE(rx.Exec(S<TypeParam>("ABC")));
  rx.SetModifier(1, true);
  EXPECT_TRUE(rx.Exec(S<TypeParam>("ABC")));
  rx.SetModifier(1, false);
  EXPECT_FALSE(rx.Exec(S<TypeParam>("ABC")));
  rx.SetModifier(5, true);  // m
  rx.SetExpression(S<TypeParam>("^b"));
  EXPECT_TRUE(rx.Exec(S<TypeParam>("a\nb")));
  rx.SetModifier(4, false);  // g off: every quantifier lazy
  rx.SetExpression(S<TypeParam>("a+"));
  ASSERT_TRUE(rx.Exec(S<TypeParam>("aaa")));
  EXPECT_EQ(rx.GetMatchLen(0), 1);
  EXPECT_TRUE(rx.ErrorFree());
}

TYPED_TEST(RegExprBoth, LinePairedSeparator) {
  TypeParam rx;
  EXPECT_EQ(rx.LinePairedSeparator(), S<TypeParam>("\r\n"));
  rx.SetLinePairedSeparator(S<TypeParam>("\r\n"));
  EXPECT_TRUE(rx.ErrorFree());
  for (const char* bad : {"aa", "a", "abc"}) {
    TypeParam r;
    r.SetLinePairedSeparator(S<TypeParam>(bad));
    EXPECT_FALSE(r.ErrorFree()) << bad;
    EXPECT_EQ(r.ErrorText(), "LinePairedSeparator must countain two different chars or no chars at all");
    EXPECT_EQ(r.LinePairedSeparator(), S<TypeParam>("\r\n"));
  }
  // a pair of letters forms one line break for the line anchors
  rx.SetLinePairedSeparator(S<TypeParam>("ab"));
  rx.SetModifier(5, true);
  rx.SetExpression(S<TypeParam>("^x"));
  ASSERT_TRUE(rx.Exec(S<TypeParam>("zabx")));
  EXPECT_EQ(rx.GetMatchPos(0), 4);
  // with no separators at all "^" is the text start again
  rx.SetLinePairedSeparator(S<TypeParam>(""));
  rx.SetLineSeparatorList(S<TypeParam>(""));
  EXPECT_EQ(rx.LinePairedSeparator(), S<TypeParam>(""));
  EXPECT_FALSE(rx.Exec(S<TypeParam>("zabx")));
  EXPECT_FALSE(rx.Exec(S<TypeParam>("z\nx")));
  EXPECT_TRUE(rx.ErrorFree());
}

TYPED_TEST(RegExprBoth, FindNextWalksEveryMatch) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<std::pair<int, int>> matches;
  };
  const Case cases[] = {
      {"a*", "bbb", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"a*", "aab", {{1, 2}, {3, 0}, {4, 0}}},
      {"ab", "abxabab", {{1, 2}, {4, 2}, {6, 2}}},
      {"(?m)^.", "a\nb\r\nc", {{1, 1}, {3, 1}, {6, 1}}},
      {"\\b", "ab cd", {{1, 0}, {3, 0}, {4, 0}, {6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TypeParam rx;
    rx.SetExpression(S<TypeParam>(c.pattern));
    std::vector<std::pair<int, int>> got;
    for (bool ok = rx.Exec(S<TypeParam>(c.text)); ok; ok = rx.FindNext())
      got.emplace_back(rx.GetMatchPos(0), rx.GetMatchLen(0));
    EXPECT_EQ(got, c.matches);
    EXPECT_TRUE(rx.ErrorFree());
  }
}

TYPED_TEST(RegExprBoth, SubstituteTemplates) {
  TypeParam rx;
  rx.SetExpression(S<TypeParam>("(b)(c)?"));
  ASSERT_TRUE(rx.Exec(S<TypeParam>("abd")));
  const std::pair<const char*, const char*> cases[] = {
      {"[$1]", "[b]"},   {"\\$1", "$1"},   {"${1", "${1"},  {"$15", ""},     {"$12", ""},
      {"$&", "b"},       {"${&}", "b"},    {"$0$0", "bb"},  {"${1}x", "bx"}, {"$2", ""},
      {"\\n", "n"},      {"\\\\", "\\"},   {"a\\", "a\\"},  {"$x", "$x"},    {"$", "$"},
      {"${x}", "${x}"},  {"", ""},         {"$01", "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Narrow<TypeParam>(rx.Substitute(S<TypeParam>(c.first))), c.second) << c.first;
  EXPECT_TRUE(rx.ErrorFree());
}

TYPED_TEST(RegExprBoth, ExpressionStopsAtNul) {
  TypeParam rx;
  typename TypeParam::StrT p = S<TypeParam>("ab");
  p.push_back(0);
  p += S<TypeParam>("(");
  rx.SetExpression(p);
  EXPECT_EQ(rx.Expression(), S<TypeParam>("ab"));
  typename TypeParam::StrT text = S<TypeParam>("x");
  text.push_back(0);
  text += S<TypeParam>("ab");
  EXPECT_FALSE(rx.Exec(text));  // the input stops at its NUL as well
  EXPECT_TRUE(rx.ErrorFree());
}

TYPED_TEST(RegExprBoth, NestedLoopLimit) {
  auto nested = [](int depth) {
    std::string p;
    for (int i = 0; i < depth; ++i) p += "(";
    p += "a";
    for (int i = 0; i < depth; ++i) p += "){1,2}";
    return p;
  };
  TypeParam ten;
  ten.SetExpression(S<TypeParam>(nested(10)));
  EXPECT_TRUE(ten.Exec(S<TypeParam>("xa")));
  EXPECT_TRUE(ten.ErrorFree());

  TypeParam eleven;
  eleven.SetExpression(S<TypeParam>(nested(11) + "|b"));
  // the deep alternative fails with an error, the search goes on
  ASSERT_TRUE(eleven.Exec(S<TypeParam>("ab")));
  EXPECT_EQ(eleven.GetMatchPos(0), 2);
  EXPECT_FALSE(eleven.ErrorFree());
}

// Bodies that can match the empty string must not loop forever.
TYPED_TEST(RegExprBoth, EmptyIterationsEndTheLoop) {
  const MatchCase cases[] = {
      {"(a?)(\\1)*b", "b", 1, 1},
      {"(a?)(\\1)+b", "b", 1, 1},
      {"(a?)(\\1){2,5}b", "b", 1, 1},
      {"(a?)(\\1){2,5}?b", "b", 1, 1},
      {"(a?)(\\1)*?b", "b", 1, 1},
      {"(a?)(x|\\1)*b", "xxb", 1, 3},
      {"(a?)\\1*b", "b", 1, 1},
      {"(\\x00)*", "ab", 1, 0},
      {"(\\x00)+", "ab", 3, 0},
      {"(\\x00)+$", "ab", 3, 0},
      {"(\\x00){3}", "ab", 3, 0},
      {"((\\x00)+)*", "ab", 1, 0},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    TypeParam rx;
    rx.SetExpression(S<TypeParam>(c.pattern));
    EXPECT_EQ(rx.Exec(S<TypeParam>(c.text)), c.pos != 0);
    EXPECT_EQ(rx.GetMatchPos(0), c.pos != 0 ? c.pos : -1);
    EXPECT_EQ(rx.GetMatchLen(0), c.pos != 0 ? c.len : -1);
    EXPECT_TRUE(rx.ErrorFree()) << rx.ErrorText();
  }
}

TYPED_TEST(RegExprBoth, CatastrophicPatternsEndWithAnError) {
  // The budget's error has a text of its own in each message language.
  for (const auto& [language, text] : {std::pair{0, "Match Limit Exceeded"}, {1, "Suchgrenze überschritten"}}) {
    TypeParam rx;
    rx.SetErrorLanguage(language);
    rx.SetMatchLimits(200000, 1000000);
    rx.SetExpression(S<TypeParam>("(a|aa)+$"));
    EXPECT_FALSE(rx.Exec(S<TypeParam>(std::string(60, 'a') + "b")));
    EXPECT_FALSE(rx.ErrorFree());
    EXPECT_EQ(rx.ErrorText(), text);
    EXPECT_EQ(rx.GetMatchPos(0), -1);
  }
  {
    // the same for running out of backtracking memory
    TypeParam rx;
    rx.SetMatchLimits(1000000000, 100);
    rx.SetExpression(S<TypeParam>("(a|b)+c"));
    EXPECT_FALSE(rx.Exec(S<TypeParam>(std::string(5000, 'a') + "c")));
    EXPECT_EQ(rx.ErrorText(), "Match Limit Exceeded");
  }

  // the same pattern on a small text still gives the right answer
  TypeParam ok;
  ok.SetExpression(S<TypeParam>("(a|aa)+$"));
  ASSERT_TRUE(ok.Exec(S<TypeParam>("baaaa")));
  EXPECT_EQ(ok.GetMatchPos(0), 2);
  EXPECT_TRUE(ok.ErrorFree());

  TypeParam nested;  // rejected at compile time: the body can be empty
  nested.SetExpression(S<TypeParam>("(a*)*b"));
  nested.Compile();
  EXPECT_EQ(nested.ErrorText(), "*+ Operand Could Be Empty");
}

TYPED_TEST(RegExprBoth, LongTextsNeedNoDeepStack) {
  std::string text;
  text.reserve(10 * 1024 * 1024 + 1);
  while (text.size() < 10 * 1024 * 1024) text += "ab";
  text += "c";
  const auto wide = S<TypeParam>(text);
  const std::pair<const char*, int> cases[] = {
      {"(ab)*c", 1},      // a group loop across the whole text
      {"(ab)+?c", 1},     // lazy: a counted loop
      {"[ab]*c", 1},      // counted repeat
      {"b[ab]+c", 2},
      {"(?m)^.*c$", 1},
      {"c", int(text.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    TypeParam rx;
    rx.SetExpression(S<TypeParam>(c.first));
    ASSERT_TRUE(rx.Exec(wide)) << rx.ErrorText();
    EXPECT_EQ(rx.GetMatchPos(0), c.second);
    EXPECT_EQ(rx.GetMatchPos(0) + rx.GetMatchLen(0) - 1, int(text.size()));
  }
  // more backtracking state than the default bound allows: a clean failure
  TypeParam heavy;
  heavy.SetExpression(S<TypeParam>("(a|b)+c"));
  EXPECT_FALSE(heavy.Exec(wide));
  EXPECT_FALSE(heavy.ErrorFree());
  // a bounded backtracking memory gives up cleanly
  TypeParam small;
  small.SetMatchLimits(1000000000, 1000);
  small.SetExpression(S<TypeParam>("(ab)*c"));
  EXPECT_FALSE(small.Exec(wide));
  EXPECT_FALSE(small.ErrorFree());
}

}  // namespace
