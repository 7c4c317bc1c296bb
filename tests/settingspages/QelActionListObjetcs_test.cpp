/*
 * Checks how action lists are read from text into records, written back from edited values or from
 * rows, and loaded from files. A list holds registered types and the records of the last read; a
 * line is split into tokens, its first token picks the type, and the type decides how scope,
 * parameters and options are interpreted. Lines that match no type go to the default type if one
 * is registered and are dropped otherwise. Many tests write a line and read it again, so reader
 * and writer have to change together.
 */
#include "settingspages/QelActionListObjetcs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "lang/SprResGlobal.h"
#include "support/TempDir.h"

namespace {

// Bits 0 to 4 in this order, so c is 1, r is 2, a is 4, w is 8 and i is 16.
constexpr uint32_t kLetters = 0x1F;  // c r a w i

// The kinds select how a token is interpreted: the tests here use parameter kind 1 for text, 3 for
// an integer, 4 for a number list, 5 for a decimal and 6 for a choice. ScopeCount is the number of
// parts a scope is split into.
TActionListActionType MakeType(std::string name, int32_t scopeKind, int32_t scopeCount, int32_t p1,
                               int32_t p2, uint32_t options) {
  TActionListActionType t;
  t.Name = std::move(name);
  t.ScopeKind = scopeKind;
  t.ScopeCount = scopeCount;
  t.Param1Kind = p1;
  t.Param2Kind = p2;
  t.OptionTypes = options;
  return t;
}

// T: two texts, no scope, all letters. S: one-part scope. W: two-part
// scope. N: integer, number list. F: decimal. C: choice with omittable first
// choice. E: empty parameters allowed. D: the default (comment) type.
void Register(TActionListObject& list, bool withDefault) {
  // The order matters, since an index is a position in this sequence: T is 0 and C is 5, a value
  // one test states as a number.
  RegisterActionType(list, MakeType("T", 0, 0, 1, 1, kLetters));
  RegisterActionType(list, MakeType("S", 1, 1, 1, 0, 0));
  RegisterActionType(list, MakeType("W", 3, 2, 1, 0, 0));
  RegisterActionType(list, MakeType("N", 0, 0, 3, 4, 0));
  RegisterActionType(list, MakeType("F", 0, 0, 5, 0, 0));
  auto c = MakeType("C", 0, 0, 6, 1, ActionOptionBit(alOptTypeCase) | ActionOptionBit(alOptTypeFirstOptOmit));
  // The fifth value says what the choice uses. With 0 the type's own parameter 2 decides, 1 uses
  // no parameter 2, and 3 uses both parameter 2 and options. The last value is a caption ID, -1
  // for none.
  c.Choices = {{1, "first", "", -1, 0, -1}, {1, "second", "", -1, 1, -1}, {1, "third", "", -1, 3, 12}};
  RegisterActionType(list, c);
  RegisterActionType(list, MakeType("E", 0, 0, 1, 1,
                                    kLetters | ActionOptionBit(alOptTypeParam1CanBeEmptyString) |
                                        ActionOptionBit(alOptTypeParam2CanBeEmptyString)));
  // Scope kind 5 is what marks a default type; without D the default index is -1.
  if (withDefault) RegisterActionType(list, MakeType("D", 5, 0, 1, 0, 0));
}

struct ActionList : ::testing::Test {
  TActionListObject list;
  void SetUp() override { Register(list, true); }
  // Returns a reference into list.Actions. The next parse replaces the records, so a caller that
  // needs the values after another ParseOne has to copy the record first.
  const TActionListActionRecord& ParseOne(std::string_view line, bool decode = false) {
    EXPECT_TRUE(ParseActionListText(list, line, decode)) << line;
    EXPECT_EQ(ActionCount(list), 1) << line;
    // A failed EXPECT does not stop the function, so at() is used: it throws when nothing was
    // parsed instead of reading past the end.
    return list.Actions.at(0);
  }
};

TEST_F(ActionList, ReadsLinesIntoRecords) {
  struct Case {
    const char* line;
    const char* type;
    const char* p1;
    const char* p2;
    const char* scope;
    const char* options;
    int32_t bits;
  };
  // The options text is kept as read while the bits count known small letters. "-cxr" stays as it
  // is and gives c 1 plus r 2, which is 3; "-C" gives 0. Tokens are taken by position, so the
  // second space in "T  a b" makes an empty parameter 1 and pushes b into the options. A token
  // after the options is dropped.
  const Case cases[] = {
      {"T a b", "T", "a", "b", "", "", 0},
      {"T  a b", "T", "", "a", "", "b", 0},  // two spaces: empty parameter 1
      {"T a b -cxr", "T", "a", "b", "", "-cxr", 3},
      {"T a b -C", "T", "a", "b", "", "-C", 0},
      {"T a b -iwarc extra", "T", "a", "b", "", "-iwarc", 31},
      {"T \"a b\" \"say \"\"hi\"\"\"", "T", "a b", "say \"hi\"", "", "", 0},
      {"T a \"open end", "T", "a", "open end", "", "", 0},
      {" T a b", "D", " T a b", "", "", "", 0},  // leading space: a comment
      {"t a b", "D", "t a b", "", "", "", 0},    // names are case-sensitive
      {"anything at all", "D", "anything at all", "", "", "", 0},
      {"S 1,3 text", "S", "text", "", "1,3", "", 0},
      {"S", "S", "", "", "", "", 0},
      {"C word", "C", "first", "word", "", "", 0},  // omitted first choice
      {"C second", "C", "second", "", "", "", 0},
      {"C first word -c", "C", "first", "word", "", "-c", 1},
      {"E \"\" \"\" -c", "E", "", "", "", "-c", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto& a = ParseOne(c.line);
    // The second argument is the index of a record, not of a type.
    EXPECT_EQ(ActionTypeName(list, 0), c.type);
    EXPECT_EQ(a.Param1, c.p1);
    EXPECT_EQ(a.Param2, c.p2);
    EXPECT_EQ(a.Scope, c.scope);
    EXPECT_EQ(a.Options, c.options);
    EXPECT_EQ(a.OptionBits, c.bits);
  }
}

TEST_F(ActionList, SplitsAnyLineBreakAndSkipsOnlyEmptyLines) {
  // CR LF counts as one break, and a lone CR or LF also ends a line. Each call replaces the
  // previous records, so the counts do not add up.
  EXPECT_TRUE(ParseActionListText(list, "T a b\r\n\r\nT c d\r\n", false));
  EXPECT_EQ(ActionCount(list), 2);
  EXPECT_TRUE(ParseActionListText(list, "T a\rT b\r\r", false));
  EXPECT_EQ(ActionCount(list), 2);
  EXPECT_TRUE(ParseActionListText(list, "T a\n   \nT b", false));
  ASSERT_EQ(ActionCount(list), 3);  // a line of spaces is a comment
  EXPECT_EQ(list.Actions[1].Param1, "   ");
  // Text without any line to read returns false and still clears the three records left from the
  // read before.
  for (const char* empty : {"", "\n", "\r\n\r\n", "\r\r"}) {
    EXPECT_FALSE(ParseActionListText(list, empty, false));
    EXPECT_EQ(ActionCount(list), 0);
  }
}

TEST(ActionListNoDefault, DropsLinesOfUnknownTypes) {
  TActionListObject list;
  Register(list, false);
  EXPECT_EQ(DefaultActionTypeIndex(list), -1);
  // The leading space makes the first token empty, so " T a b" names no type and is dropped here,
  // as is the line with X.
  EXPECT_TRUE(ParseActionListText(list, " T a b\nT a b\nX y\n", false));
  ASSERT_EQ(ActionCount(list), 1);
  EXPECT_EQ(list.Actions[0].Param1, "a");
  EXPECT_FALSE(ParseActionListText(list, "unknown\n", false));
}

TEST_F(ActionList, DecodesEscapesExceptInTheTypeName) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"a\\nb", "a\nb"},
      {"a\\r\\nb", "a\r\nb"},
      {"a\\\\nb", "a\\nb"},
      {"a\\\\rb\\rc", "a\\rb\rc"},
      {"\\\\n and \\n", "\\n and \n"},
      {"\\\\r\\\\n", "\\r\\n"},
      {"back\\slash", "back\\slash"},
  };
  // A backslash pair before n or r stands for one literal backslash, so "\\n" decodes to the two
  // characters "\n" and not to a line break. A backslash before other text, as in "back\slash",
  // stays as it is.
  for (const auto& c : cases) EXPECT_EQ(DecodeActionEscapes(c.in), c.out) << c.in;
  // Decoding undoes writing.
  for (const char* raw : {"x\ny", "x\r\ny", "x\\ny\n", "\\r\r\\\\n"})
    EXPECT_EQ(DecodeActionEscapes(EscapeLineBreaks(raw)), raw) << raw;

  EXPECT_EQ(ParseOne("T a\\nb c", true).Param1, "a\nb");
  EXPECT_EQ(ParseOne("T a\\nb c", false).Param1, "a\\nb");
  TActionListObject named;
  // The type name itself contains a backslash and an n. Decoding the whole line before matching
  // would turn them into a line break and the type would not be found, so the name is compared
  // undecoded and the parameter is decoded afterwards.
  RegisterActionType(named, MakeType("X\\n", 0, 0, 1, 0, 0));
  ASSERT_TRUE(ParseActionListText(named, "X\\n v\\n", true));
  EXPECT_EQ(named.Actions[0].Param1, "v\n");
}

TEST_F(ActionList, ReadsScopes) {
  struct Case {
    const char* line;
    TIntArray2D numbers;
    TStrArray texts;
    std::vector<bool> all;
    std::vector<bool> selected;
  };
  // Positive numbers are stored one lower than written, so "3" becomes 2 and "5-7" becomes 4, 5,
  // 6, while 0 and -2 stay unchanged. In a two-part scope a missing second part means all, and ALL
  // or SELECTED alone applies to both parts. The keywords are case-sensitive: "all" is kept as
  // plain text without numbers. Spaces around the colon are removed. A range that is too large
  // yields no numbers but keeps its text.
  const Case cases[] = {
      {"W 3 x", {{2}, {}}, {"3", ""}, {false, true}, {false, false}},
      {"W ALL x", {{}, {}}, {"", ""}, {true, true}, {false, false}},
      {"W SELECTED x", {{}, {}}, {"", ""}, {false, false}, {true, true}},
      {"W \"1 : SELECTED\" x", {{0}, {}}, {"1", ""}, {false, false}, {false, true}},
      {"W all:2 x", {{}, {1}}, {"all", "2"}, {false, false}, {false, false}},
      {"S 1,3,5-7 x", {{0, 2, 4, 5, 6}}, {"1,3,5-7"}, {false}, {false}},
      {"S 0,-2 x", {{0, -2}}, {"0,-2"}, {false}, {false}},
      {"S SELECTED x", {{}}, {""}, {false}, {true}},
      {"S 1-2147483647 x", {{}}, {"1-2147483647"}, {false}, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto& a = ParseOne(c.line);
    EXPECT_EQ(a.ScopeNumbers, c.numbers);
    EXPECT_EQ(a.ScopeTexts, c.texts);
    EXPECT_EQ(a.ScopeAll, c.all);
    EXPECT_EQ(a.ScopeSelected, c.selected);
  }
  // A type without a scope gets no parts at all, not one empty part.
  EXPECT_TRUE(ParseOne("T a b").ScopeNumbers.empty());
}

TEST_F(ActionList, DerivesParameterValues) {
  // Copied on purpose, because the ParseOne calls below replace the record.
  auto a = ParseOne("N 42 1,3,5-6");
  EXPECT_EQ(a.Param1Int, 42);
  EXPECT_EQ(a.Param2Numbers, (TIntArray{0, 2, 4, 5}));
  EXPECT_TRUE(a.Param1Numbers.empty());
  // Text that is no integer, does not fit into 32 bits or has a fraction gives 0 and not a partial
  // value; "4.5" does not become 4.
  for (const char* bad : {"N x", "N 99999999999", "N 4.5"}) EXPECT_EQ(ParseOne(bad).Param1Int, 0) << bad;
  // Both comma and point are accepted as the decimal separator, and "nan" is refused and gives 0.
  EXPECT_DOUBLE_EQ(ParseOne("F 2,5").Param1Float, 2.5);
  EXPECT_DOUBLE_EQ(ParseOne("F 2.5").Param1Float, 2.5);
  EXPECT_DOUBLE_EQ(ParseOne("F nan").Param1Float, 0);
  // A reversed range is read in rising order, so "3-1" gives 0, 1, 2. The repeated 2 then adds 1
  // twice, because duplicates are kept.
  EXPECT_EQ(ParseOne("N 1 3-1,2,2").Param2Numbers, (TIntArray{0, 1, 2, 1, 1}));
}

TEST_F(ActionList, BoundsNumbersOfHostileRanges) {
  // Each range is bounded by the range reader; the list as a whole by its budget.
  EXPECT_TRUE(ParseOne("N 0 1-2147483647").Param2Numbers.empty());
  EXPECT_TRUE(ParseOne("N 0 -2147483648-2147483647").Param2Numbers.empty());
  std::string text;
  // Six lines ask for a million numbers each, while the budget is shared by all lines of one read.
  // The first is filled completely, the sixth gets nothing, and the sum ends exactly at
  // ActionListMaxNumbers. The lines are still kept as records when their numbers are left out.
  for (int i = 0; i < 6; ++i) text += "N 0 1-1000000\n";
  ASSERT_TRUE(ParseActionListText(list, text, false));
  int64_t total = 0;
  for (const auto& a : list.Actions) total += static_cast<int64_t>(a.Param2Numbers.size());
  EXPECT_EQ(total, ActionListMaxNumbers);
  EXPECT_EQ(list.Actions[0].Param2Numbers.size(), 1'000'000u);
  EXPECT_TRUE(list.Actions[5].Param2Numbers.empty());
  // A new read starts with a full budget.
  EXPECT_EQ(ParseOne("N 0 1-10").Param2Numbers.size(), 10u);
}

TEST_F(ActionList, AddsOnlyRegisteredTypes) {
  EXPECT_EQ(AddActionListAction(list, -1, "a", "", "", ""), -1);
  // ActionTypeCount is one past the last valid index, so this checks the upper edge.
  EXPECT_EQ(AddActionListAction(list, ActionTypeCount(list), "a", "", "", ""), -1);
  EXPECT_EQ(AddActionListAction(list, 0, "a", "b", "", "-c"), 0);
  EXPECT_EQ(ParseActionListLine(list, {}), -1);
  EXPECT_EQ(ActionCount(list), 1);
  EXPECT_EQ(ActionTypeName(list, 1), "");
  EXPECT_EQ(ActionTypeName(list, -1), "");
  // A type index outside the registered types gives an empty name instead of an access out of
  // range.
  list.Actions[0].ActionType = 99;
  EXPECT_EQ(ActionTypeName(list, 0), "");
  // T is already registered, here also with the scope kind that D uses; this and an empty name
  // both return -1.
  EXPECT_EQ(RegisterActionType(list, MakeType("T", 5, 0, 1, 0, 0)), -1);
  EXPECT_EQ(RegisterActionType(list, MakeType("", 0, 0, 1, 0, 0)), -1);
  EXPECT_EQ(FindActionTypeIndex(list, "C"), 5);
  EXPECT_EQ(FindActionTypeIndex(list, "c"), -1);
  ClearActions(list);
  EXPECT_EQ(ActionCount(list), 0);
}

TEST(ActionListOptions, MasksLettersAndCounts) {
  EXPECT_EQ(ActionOptionLettersToBits("-craiw"), 31);
  // Letter order does not matter when reading, but writing uses the fixed order c, r, a, w, i.
  // Capital letters set no bits.
  EXPECT_EQ(ActionOptionLettersToBits("xyz-CRAWI"), 0);
  EXPECT_EQ(ActionOptionToken(0), "");
  EXPECT_EQ(ActionOptionToken(31), "-crawi");
  EXPECT_EQ(ActionOptionToken(1 | 16), "-ci");
  std::string letters;
  for (int i = -1; i <= 5; ++i) letters += ActionOptionLetter(i);
  // Indices -1 and 5 give a zero character. The explicit length 7 is needed because the string
  // would otherwise end at its first character.
  EXPECT_EQ(letters, std::string("\0crawi\0", 7));
  const struct {
    uint32_t mask;
    bool noScope, noBits9To11;
    // Of twelve bits, noScope leaves out the four scope bits (12 to 8) and noBits9To11 leaves out
    // three (12 to 9), so both together leave the five letters. Bits above 11 do not count: 0xF000
    // gives 0. In 0x201 bit 9 is left out and bit 0 remains.
    int32_t count;
  } cases[] = {{0xFFF, false, false, 12}, {0xFFF, true, false, 8}, {0xFFF, false, true, 9},
               {0xFFF, true, true, 5},    {0xF000, false, false, 0}, {0x201, true, true, 1}};
  for (const auto& c : cases) EXPECT_EQ(CountActionOptions(c.mask, c.noScope, c.noBits9To11), c.count);
  // The array starts with an entry so that the sizes below show that the call replaces the content
  // and does not append. With false the four scope options follow the five letters, giving 9.
  TActionListOptionTypeArr arr{alOptTypeParam2CanBeEmptyString};
  ActionOptionTypes(arr, true);
  EXPECT_EQ(arr.size(), 5u);
  ActionOptionTypes(arr, false);
  ASSERT_EQ(arr.size(), 9u);
  EXPECT_EQ(arr.back(), alOptTypeScopeSelected2);
}

TEST_F(ActionList, AnswersChoiceQuestions) {
  const int32_t c = FindActionTypeIndex(list, "C");
  // Starting at 7 makes it visible that the call writes both values. A failed search resets them
  // to 0 and -1, so results of an earlier hit cannot linger.
  int32_t use = 7, caption = 7;
  EXPECT_TRUE(FindParamChoice(list, c, "third", use, caption));
  EXPECT_EQ(use, 3);
  EXPECT_EQ(caption, 12);
  EXPECT_FALSE(FindParamChoice(list, c, "Third", use, caption));
  EXPECT_EQ(use, 0);
  EXPECT_EQ(caption, -1);
  EXPECT_FALSE(FindParamChoice(list, 99, "third", use, caption));
  EXPECT_EQ(ParamChoiceIndex(list, c, "second"), 1);
  EXPECT_EQ(ParamChoiceIndex(list, c, "none"), -1);
  EXPECT_TRUE(ParamChoiceUsesParam2(list, c, "first"));  // use 0: the type has a parameter 2
  EXPECT_FALSE(ParamChoiceUsesParam2(list, c, "second"));
  EXPECT_TRUE(ParamChoiceUsesParam2(list, c, "third"));
  EXPECT_FALSE(ParamChoiceUsesParam2(list, c, "none"));
  EXPECT_FALSE(ParamChoiceUsesOptions(list, c, "first"));
  EXPECT_TRUE(ParamChoiceUsesOptions(list, c, "third"));
  EXPECT_EQ(DefaultActionTypeIndex(list), FindActionTypeIndex(list, "D"));
}

TEST_F(ActionList, WritesLinesFromEditedValues) {
  const struct {
    const char* type;
    const char* scope;
    const char* p1;
    const char* p2;
    int32_t bits;
    const char* line;
  } cases[] = {
      {"T", "", "a", "b", 0, "T a b"},
      {"T", "", "a", "b", 1 | 4 | 16, "T a b -cai"},
      {"T", "", "a b", "say \"hi\"", 0, "T \"a b\" \"say \"\"hi\"\"\""},
      {"T", "", "a", "", 2, "T a \"\" -r"},
      {"T", "", "", "b", 0, "T \"\" b"},
      {"T", "", "a", "", 0, "T a"},
      {"T", "", "l1\r\nl2", "x\\ny", 0, "T l1\\r\\nl2 x\\\\ny"},
      {"S", " 1,2 ", "x", "", 0, "S 1,2 x"},
      {"S", "", "x", "", 0, "S \"\" x"},
      {"W", "ALL", "x", "", 1, "W ALL x"},  // no letter option offered
      {"C", "", "first", "word", 1, "C word \"\" -c"},
      {"C", "", "first", "word", 0, "C word"},
      {"C", "", "second", "", 0, "C second"},
      {"C", "", "first", "second", 0, "C first second"},  // a choice name is never moved forward
      {"C", "", "first", "", 0, "C"},
      {"D", "", "free text", "", 0, "D \"free text\""},
      // A line never ends in a backslash (a list kept in the settings file).
      {"T", "", "a\\", "b\\", 0, "T a\\ \"b\\\""},
      {"T", "", "c:\\dir\\", "", 4, "T c:\\dir\\ \"\" -a"},
      {"T", "", "c:\\dir\\", "", 0, "T \"c:\\dir\\\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const int32_t t = FindActionTypeIndex(list, c.type);
    const std::string line = ActionListLine(list, t, c.scope, c.p1, c.p2, c.bits);
    EXPECT_EQ(line, c.line);
    if (std::string_view(c.type) == "D") continue;
    // What is written reads back as the same values.
    const auto& a = ParseOne(line, true);
    EXPECT_EQ(a.Param1, c.p1);
    EXPECT_EQ(a.Param2, c.p2);
    // W offers no letter options, so the bit passed for it is not written and reads back as 0.
    EXPECT_EQ(a.OptionBits, CountActionOptions(list.ActionTypes[static_cast<size_t>(t)].OptionTypes, true, true) > 0 ? c.bits : 0);
  }
  EXPECT_EQ(ActionListLine(list, -1, "", "a", "", 0), "");
}

// A backslash right before a line break has no escaped form (it would read
// back as the escape's text): that parameter is written without those
// backslashes, its nearest form, and the writer says so; the other
// parameter of the line is written as it is.
TEST_F(ActionList, WritesAParameterItsEscapesCannotCarryInItsNearestForm) {
  const struct {
    std::string param, reads;
    bool shortened;
  } cases[] = {
      {"C:\\a\\\nC:\\b", "C:\\a\nC:\\b", true},
      {"end\\\r", "end\r", true},
      {"x\\\\\r\ny", "x\r\ny", true},          // every backslash of the run
      {"a\\\nb\\\rc\\", "a\nb\rc\\", true},    // one at the end stays
      {"C:\\a\\nC:\\b", "C:\\a\\nC:\\b", false},  // the escape's text, no line break
      {"C:\\a\nC:\\b\\", "C:\\a\nC:\\b\\", false},
  };
  const int32_t t = FindActionTypeIndex(list, "T");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    for (const bool first : {true, false}) {
      // The conditional yields a temporary string, and binding it to a const reference keeps it
      // alive until the end of the loop body. Each value is tried in both parameters while the
      // other holds text that needs escaping.
      const std::string& p1 = first ? c.param : std::string("keep\\n\r\n");
      const std::string& p2 = first ? std::string("keep\\n\r\n") : c.param;
      // Set anew for every line, so that a true from one case cannot pass for the result of the
      // next.
      bool shortened = false;
      const std::string line = ActionListLine(list, t, "", p1, p2, 1, &shortened);
      EXPECT_EQ(shortened, c.shortened);
      const auto& a = ParseOne(line, true);
      EXPECT_EQ(first ? a.Param1 : a.Param2, c.reads);
      EXPECT_EQ(first ? a.Param2 : a.Param1, "keep\\n\r\n");
      EXPECT_EQ(a.OptionBits, 1);
    }
  }
}

TEST_F(ActionList, RowsRoundTripByteExact) {
  LoadLanguageTexts(0);
  auto all = MakeType("A", 0, 0, 1, 0, 0);
  all.Scope1AllCaptionID = 732;
  RegisterActionType(list, all);
  auto beyond = MakeType("B", 0, 0, 1, 0, 0);
  beyond.Scope1AllCaptionID = 1'000'000;
  RegisterActionType(list, beyond);
  // Each line is already in the form the writer produces, which is what makes a byte-exact
  // comparison possible. The huge range after "N 42" survives because rows carry its text and not
  // its numbers.
  const std::string text =
      "T a b\n"
      "T \"a b\" \"say \"\"hi\"\"\" -crawi\n"
      "T l1\\r\\nl2 x\\\\ny\n"
      "S 1,3,5-7 x\n"
      "S \"\" x\n"
      "W \"1 : SELECTED\" x\n"
      "N 42 1-1000000000\n"
      "C word\n"
      "C second\n"
      "C word \"\" -c\n"
      "E \"\" \"\" -c\n"
      "E \"\" b\n"
      "D \"free text\"\n"
      "A x\n"
      "B y\n";
  std::vector<TActionListRow> rows;
  ActionListTextToRows(list, text, 1, rows);
  EXPECT_EQ(ActionCount(list), 0);  // the rows hold the only copy
  ASSERT_EQ(rows.size(), 15u);
  // Cells hold the escapes as they stood in the text, so the row writer must not escape them
  // again, unlike ActionListLine, which takes decoded values.
  EXPECT_EQ(rows[2].Cells, (TStrArray{"T", "All", "l1\\r\\nl2", "x\\\\ny", ""}));  // escapes kept
  EXPECT_EQ(rows[3].Cells, (TStrArray{"S", "1,3,5-7", "x", "", ""}));
  // The omitted first choice appears in its cell and is left out again on writing. The caption
  // "All" is not written either, as C has no scope.
  EXPECT_EQ(rows[7].Cells, (TStrArray{"C", "All", "first", "word", ""}));
  EXPECT_EQ(rows[12].Cells, (TStrArray{"D", SprText(732), "free text", "", ""}));
  EXPECT_EQ(rows[13].Cells[1], SprText(732));
  EXPECT_EQ(rows[14].Cells[1], "All");
  // Guards the two comparisons with SprText(732) above, which would also hold if both sides were
  // empty.
  EXPECT_FALSE(SprText(732).empty());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].ID, static_cast<int32_t>(i) + 1);
  EXPECT_EQ(ActionListRowsToLines(list, rows, false), text);

  // A comment row writes the default type's name before the line.
  rows.clear();
  // Rows are appended to the vector, so it has to be cleared first to hold just this line.
  ActionListTextToRows(list, "just a note\n", 1, rows);
  EXPECT_EQ(ActionListRowsToLines(list, rows, false), "D \"just a note\"\n");
}

TEST_F(ActionList, RowsKeepTokenPositionsAfterEmptyCells) {
  // Edited cells: an empty parameter followed by a later token stays as "".
  const int32_t t = FindActionTypeIndex(list, "T"), c = FindActionTypeIndex(list, "C");
  // In the "C" rows "word" can move into the place of the omitted choice, but "third" is itself a
  // choice name and keeps "first" in front of it. With both parameters left out, two "" hold the
  // place before "-c".
  const struct {
    int32_t type;
    TStrArray cells;
    const char* line;
  } cases[] = {
      {t, {"T", "", "", "b", ""}, "T \"\" b\n"},
      {t, {"T", "", "a", "", "-c"}, "T a \"\" -c\n"},
      {t, {"T", "", "", "", "-c"}, "T \"\" \"\" -c\n"},
      {t, {"T", "", "a", "", ""}, "T a\n"},
      {c, {"C", "", "first", "word", "-c"}, "C word \"\" -c\n"},
      {c, {"C", "", "first", "", "-c"}, "C \"\" \"\" -c\n"},
      {c, {"C", "", "first", "third", "-c"}, "C first third -c\n"},
      {t, {"T", "", "a\\", "b\\", ""}, "T a\\ \"b\\\"\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    const std::vector<TActionListRow> rows{{1, k.cells, k.type, false}};
    const std::string line = ActionListRowsToLines(list, rows, false);
    EXPECT_EQ(line, k.line);
    // Parsed without decoding, because the cells it is compared with hold undecoded text.
    const auto& a = ParseOne(line);
    EXPECT_EQ(a.Options, k.cells[4]);
    EXPECT_EQ(a.Param1, k.cells[2]);
    EXPECT_EQ(a.Param2, k.cells[3]);
  }
}

TEST_F(ActionList, RowsNumberingSelectionAndSkipping) {
  std::vector<TActionListRow> rows;
  EXPECT_EQ(NextFreeRowID(rows), 1);
  ActionListTextToRows(list, "T a\nT b\nT c\n", 1, rows);
  // Three rows are present, so the next free ID is 4 and the numbering runs on to 6 without a gap.
  ActionListTextToRows(list, "T d\nT e\nT f\n", NextFreeRowID(rows), rows);
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].ID, static_cast<int32_t>(i) + 1);
  EXPECT_EQ(ActionListRowsToLines(list, rows, true), "");
  rows[1].Selected = rows[4].Selected = true;
  EXPECT_EQ(ActionListRowsToLines(list, rows, true), "T b\nT e\n");
  // Rows with no type or with an index beyond the registered types are skipped, so b and c are
  // missing from the text while the other lines keep their order.
  rows[1].TypeIndex = -1;
  rows[2].TypeIndex = 999;
  EXPECT_EQ(ActionListRowsToLines(list, rows, false), "T a\nT d\nT e\nT f\n");
  rows[0].Cells.resize(1);  // short rows write what they have
  EXPECT_EQ(ActionListRowsToLines(list, {rows[0]}, false), "T\n");
}

TEST(ActionListFiles, ReadsRegularFilesUpToTheCap) {
  TempDir dir;
  namespace fs = std::filesystem;
  const std::string small = (fs::path(dir.Path()) / "sub" / "v1.2.al").string();
  fs::create_directories(fs::path(small).parent_path());
  // The leading three bytes are the UTF-8 byte order mark, which is removed on loading; with it
  // the first line would not begin with the type name. The other UTF-8 bytes pass through
  // unchanged.
  std::ofstream(small, std::ios::binary) << "\xEF\xBB\xBFT a b\nT \xC3\xA4 c\n";
  std::string text;
  ASSERT_TRUE(LoadActionListFile(small, text));
  EXPECT_EQ(text, "T a b\nT \xC3\xA4 c\n");

  const std::string big = (fs::path(dir.Path()) / "big.al").string();
  std::ofstream(big, std::ios::binary) << "T a\n";
  // One byte over the limit is the smallest size that must be refused. The text still holds the
  // small file at this point, so the check for empty shows that a failed load clears it.
  fs::resize_file(big, static_cast<uintmax_t>(ActionListMaxFileSize) + 1);  // sparse
  EXPECT_FALSE(LoadActionListFile(big, text));
  EXPECT_TRUE(text.empty());
  const std::string fifo = (fs::path(dir.Path()) / "pipe.al").string();
  // Opening a pipe for reading normally waits for a writer, and none exists here, so a loader that
  // simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(LoadActionListFile(fifo, text));  // never blocks on a pipe
  EXPECT_FALSE(LoadActionListFile(dir.Path(), text));
  EXPECT_FALSE(LoadActionListFile(dir.Path() + "/missing.al", text));
  EXPECT_TRUE(ActionListFolder().ends_with("/actionlists/"));
}

TEST(ActionListFiles, NamesKeepSubFoldersAndDots) {
  const std::string folder = "/opt/app/actionlists/";
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/opt/app/actionlists/plain.al", "plain"},
      {"/opt/app/actionlists/v1.2.al", "v1.2"},
      {"/opt/app/actionlists/sub/x.al", "sub/x"},
      {"/opt/app/actionlists/sub.d/x.y.al", "sub.d/x.y"},
      {"/opt/app/actionlists/.al", ".al"},
  };
  for (const auto& c : cases) {
    const std::string name = ActionListNameOfFile(folder, c.path, "al");
    EXPECT_EQ(name, c.name) << c.path;
    if (name != ".al") {
      EXPECT_EQ(ActionListFileOfName(folder, name, "al"), c.path);  // saves in place
    }
  }
  for (const char* ok : {"x", "v1.2", "sub/x", "a b/c.d"}) EXPECT_TRUE(IsValidActionListName(ok)) << ok;
  // Names are relative paths below the folder: empty parts, a leading or trailing slash and steps
  // upwards are refused, as are the characters colon, backslash, star and question mark.
  for (const char* bad : {"", "/x", "x/", "../x", "sub/../../x", ".", "a//b", "a:b", "a\\b", "a*", "q?"})
    EXPECT_FALSE(IsValidActionListName(bad)) << bad;
}

}  // namespace
