#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <iostream>
#include <locale>
#include <string>

#include "core/QelBasic.h"

using namespace std::string_literals;

// ---------------------------------------------------------------------------
// Whole-number conversion
// ---------------------------------------------------------------------------

TEST(QelBasicStrings, TryStrToIntRules) {
  struct Case {
    std::string text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"007", true, 7},
      {" \t12", true, 12},  // leading blanks are skipped
      {"12 ", false, 0},    // trailing ones are not
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"$ff", true, 255},
      {"0x10", true, 16},
      {"-$10", true, -16},
      {"$7FFFFFFF", true, INT_MAX},
      {"$FFFFFFFF", true, -1},  // 32 bits read as two's complement
      {"$100000000", false, 0},
      {"$000000001", true, 1},
      {"", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"12a", false, 0},
      {"+-1", false, 0},
      {"1\0"s, false, 0},
      {"\xD9\xA3", false, 0},  // an Arabic-Indic digit is not a digit here
  };
  for (const Case& c : cases) {
    int32_t v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(StrToIntDef(c.text, -777), c.ok ? c.value : -777) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Case mapping
// ---------------------------------------------------------------------------

TEST(QelBasicStrings, CaseMappingIsFullUnicodeAndKeepsInvalidBytes) {
  struct Case {
    std::string text, upper, lower;
  };
  const Case cases[] = {
      {"abc XYZ 09", "ABC XYZ 09", "abc xyz 09"},
      {"straße", "STRASSE", "straße"},
      {"Ärger über Öl", "ÄRGER ÜBER ÖL", "ärger über öl"},
      {"ΑΒΓ αβγ", "ΑΒΓ ΑΒΓ", "αβγ αβγ"},
      {"\xFFi\xC3", "\xFFI\xC3", "\xFFi\xC3"},  // invalid bytes copied as they are
      {"a\0ä"s, "A\0Ä"s, "a\0ä"s},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UTF8UpperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(UTF8LowerCase(c.text), c.lower) << c.text;
  }
}

TEST(QelBasicStrings, ASCIILowerCaseLeavesOtherBytes) {
  EXPECT_EQ(ASCIILowerCase("Image.PNG"), "image.png");
  EXPECT_EQ(ASCIILowerCase("ÄÖ-\xC4\xB0-\xFFZ"s), "ÄÖ-\xC4\xB0-\xFFz"s);  // no "İ" -> "i̇", no Latin-1 mapping
  EXPECT_EQ(ASCIILowerCase("A\0B"s), "a\0b"s);
}

TEST(QelBasicStrings, CaseMappingIgnoresATurkicLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // scripts/deps.sh generates the locale; without it the test would prove nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr) << "no Turkish locale: run scripts/deps.sh";
  const std::string upper = UTF8UpperCase("istanbul ünï");
  const std::string lower = UTF8LowerCase("ISTANBUL");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(upper, "ISTANBUL ÜNÏ");
  EXPECT_EQ(lower, "istanbul");
}

// ---------------------------------------------------------------------------
// Trimming, collapsing, filtering
// ---------------------------------------------------------------------------

TEST(QelBasicStrings, Trimming) {
  EXPECT_EQ(TrimText(" \t\r\n\x01 a b \x1F"), "a b");
  EXPECT_EQ(TrimText("\x7F x \xA0"), "\x7F x \xA0");  // only bytes up to 32
  EXPECT_EQ(TrimText("   "), "");
  const TCharSet set = CharSetOf("-=");
  EXPECT_EQ(TrimChars("=-a-b=-", set), "a-b");
  EXPECT_EQ(TrimChars("-==-", set), "");
  EXPECT_EQ(TrimCharsRight("=-a-b=-", set), "=-a-b");
}

TEST(QelBasicStrings, CollapseWhiteSpaceAndSpaces) {
  struct Case {
    std::string text, white, spaces;
  };
  const Case cases[] = {
      {" \t a \r\n b  ", "a b ", " \t a \r\n b "},
      {" \t  ", "", " \t "},
      {"a   b", "a b", "a b"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CollapseWhiteSpace(c.text), c.white) << c.text;
    EXPECT_EQ(CollapseSpaces(c.text), c.spaces) << c.text;
  }
}

TEST(QelBasicStrings, DigitsAndCharacterClasses) {
  EXPECT_EQ(RemoveDigits("a1b23c٣"), "abc٣");
  EXPECT_EQ(ExtractFirstDigits("a12b345"), "12");
  EXPECT_EQ(ExtractFirstDigits("abc"), "");
  EXPECT_EQ(ExtractFirstDigits("99"), "99");

  const std::string text = "Ab1-ä Z9z";
  struct Case {
    bool digits, upper, lower, upperResult;
    std::string expected;
  };
  const Case cases[] = {
      {true, false, false, false, "19"},
      {false, true, false, false, "AZ"},
      {false, false, true, false, "bz"},
      {true, true, true, false, "Ab1Z9z"},
      {true, true, true, true, "AB1Z9Z"},
      {false, false, false, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterCharClasses(text, c.digits, c.upper, c.lower, c.upperResult), c.expected);
}

TEST(QelBasicStrings, PadTextLeftCountsCharacters) {
  EXPECT_EQ(PadTextLeft("äöü", '0', 5), "00äöü");
  EXPECT_EQ(PadTextLeft("7", ' ', 3), "  7");
  EXPECT_EQ(PadTextLeft("abcdef", '0', 3), "abcdef");
  EXPECT_EQ(PadTextLeft("", '*', 2), "**");
  EXPECT_EQ(PadTextLeft("x", '*', -4), "x");
}

TEST(QelBasicStrings, CountWordsCountsEveryWord) {
  struct Case {
    std::string text;
    int32_t words;
  };
  const Case cases[] = {
      {"", 0},        {"word", 1},           {"word.", 1},          {"two words", 2},
      {"two words.", 2}, {"  ..!? \r\n", 0}, {"Hi! How are you?", 4}, {"a.b?c!d\ne\rf g", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(CountWords(c.text), c.words) << c.text;
}

// ---------------------------------------------------------------------------
// Escaping and replacing
// ---------------------------------------------------------------------------

TEST(QelBasicStrings, EscapeLineBreaks) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"a\r\nb", "a\\r\\nb"},
      {"a\\nb", "a\\\\nb"},  // an existing escape gets its backslash doubled
      {"a\\rb\n", "a\\\\rb\\n"},
      {"plain \\ text", "plain \\ text"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeLineBreaks(c.text), c.expected) << c.text;
}

TEST(QelBasicStrings, BackslashesBeforeLineBreaks) {
  struct Case {
    std::string text, nearest;
  };
  const Case cases[] = {
      {"a\\\nb", "a\nb"},
      {"a\\\\\\\r\nb\\\r", "a\r\nb\r"},
      {"a\\nb\\", "a\\nb\\"},  // no line break: kept
      {"a\\ \nb", "a\\ \nb"},
      {"\\\n", "\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropBackslashesBeforeLineBreaks(c.text), c.nearest) << c.text;
    EXPECT_EQ(HasBackslashBeforeLineBreak(c.text), c.text != c.nearest) << c.text;
  }
}

TEST(QelBasicStrings, ReplaceAll) {
  struct Case {
    std::string text, oldText, newText, expected;
  };
  const Case cases[] = {
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},
      {"abb", "ab", "ba", "bab"},  // the replacement is not searched again
      {"aaa", "aa", "b", "ba"},
      {"a,b,c", ",", ";", "a;b;c"},
      {"a,b,c", ",", "", "abc"},
      {"a,b", ",", ", ", "a, b"},
      {"xx", "x", "xx", "xxxx"},
      {"ab", "abc", "z", "ab"},  // a match never runs past the end
      {"Straße", "ß", "ss", "Strasse"},
      {"a\0b\0"s, "\0"s, "-", "a-b-"},
      {"ABab", "ab", "xy", "ABxy"},  // case-sensitive
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected) << c.text;
}

TEST(QelBasicStrings, ReplaceCodePointsAbove) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  const std::string u10000 = "\xF0\x90\x80\x80";  // U+10000
  struct Case {
    std::string text;
    uint32_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"a" + emoji + "b", 65536, "a?b"},
      {u10000 + emoji, 65536, u10000 + "?"},  // the limit itself is kept
      {"plain äöü", 65536, "plain äöü"},
      {"ä€x", 0x7F, "??x"},
      // Untouched when nothing is above the limit, invalid bytes included.
      {"\xFF\0z"s, 65536, "\xFF\0z"s},
      // After the first replacement: invalid bytes become their characters,
      // and the text goes on after a NUL.
      {emoji + "\xFF\0z"s + emoji, 65536, "?\xC3\xBF\0z?"s},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceCodePointsAbove(c.text, c.limit, "?"), c.expected) << c.text;
}

TEST(QelBasicStrings, HasBinaryContent) {
  EXPECT_FALSE(HasBinaryContent(""));
  EXPECT_FALSE(HasBinaryContent("text\t\r\n\v\f\x15\x1A äöü \xFF"));
  EXPECT_TRUE(HasBinaryContent("a\0b"s));
  EXPECT_TRUE(HasBinaryContent("a\x1B[0m"));
  EXPECT_TRUE(HasBinaryContent("\x08"));
}

TEST(QelBasicStrings, FirstAndLastUTF8Character) {
  struct Case {
    std::string text, first, last;
  };
  const Case cases[] = {
      {"", "", ""},
      {"a", "a", "a"},
      {"€uro", "€", "o"},
      {"aé", "a", "é"},
      {"x\xF0\x9F\x98\x80", "x", "\xF0\x9F\x98\x80"},
      {"\xE9t\xE9", "\xC3\xA9", "\xC3\xA9"},  // a Latin-1 byte stands for its character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UTF8FirstChar(c.text), c.first) << c.text;
    EXPECT_EQ(UTF8LastChar(c.text), c.last) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Number formatting
// ---------------------------------------------------------------------------

TEST(QelBasicStrings, FormatFloatFixed) {
  struct Case {
    double value;
    int32_t decimals;
    bool thousands;
    std::string expected;
  };
  const Case cases[] = {
      {1234567.891, 2, true, "1,234,567.89"},
      {1234567.891, 2, false, "1234567.89"},
      {-1234.5, 0, true, "-1,234"},  // halves to even
      {2.5, 0, false, "2"},
      {3.5, 0, false, "4"},
      {999.9996, 3, true, "1,000.000"},
      {-0.0001, 2, false, "0.00"},
      {0.5, -3, false, "0"},
      {123.0, 3, true, "123.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloatFixed(c.value, c.decimals, c.thousands), c.expected);
}

namespace {
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(QelBasicStrings, NumbersIgnoreTheProcessLocale) {
  // The toolkit sets the C locale from the environment; a German one writes
  // and reads "," as the decimal separator.
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string formatted = FormatFloatFixed(1234.5, 1, true);
  const double readDot = StrToFloatAnySep("2.25", 0);
  const double readComma = StrToFloatAnySep("2,25", 0);
  std::locale::global(saved);
  std::setlocale(LC_ALL, savedC.c_str());
  EXPECT_EQ(formatted, "1,234.5");
  EXPECT_EQ(readDot, 2.25);
  EXPECT_EQ(readComma, 2.25);
  if (!german) std::cout << "(no German C locale installed; checked the C++ locale only)\n";
}
