/*
 * Checks two filters: one decides by extension and file type, the other by file name. The
 * extension filter takes its current, general and excluded lists as texts, in that order, parses
 * them and answers IsExtensionAllowed; passing true there leaves the current list out and tests
 * against the general one. The name filter compares the name without folder and last extension, as
 * plain text, wildcard or regular expression. Both can be reset to the state they were constructed
 * with and assigned from another object.
 */
#include "files/QelFileFilterObjects.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtensionFilter, EmptyTextsAllowEverything) {
  TFileExtensionFilterObj f("", "", "");
  EXPECT_TRUE(f.AllowAllExtensions());
  EXPECT_TRUE(f.AllowAllFileTypes());
  EXPECT_TRUE(f.AllowAll());
  for (const char* e : {"JPG", "", "ANYTHING"}) EXPECT_TRUE(f.IsExtensionAllowed(e, false)) << e;
}

// Both ";" and "," separate entries. Blanks and a leading dot are removed and the rest is put in
// upper case by Unicode rules, so "ß" becomes "SS".
TEST(ExtensionFilter, ParsingNormalisesAndSkipsEmptyPieces) {
  TFileExtensionFilterObj f("", "jpg; ,.png,,Gif", "");
  EXPECT_EQ(f.GeneralExtensions(), (TStrArray{"JPG", "PNG", "GIF"}));
  EXPECT_EQ(f.GetGeneralExtensionsText("|"), "JPG|PNG|GIF");
  TFileExtensionFilterObj u("", "straße", "");
  EXPECT_EQ(u.GeneralExtensions(), (TStrArray{"STRASSE"}));
}

// A current entry missing from the general list is dropped, so "png,bmp" against "jpg,png" leaves
// PNG. Having the whole general list selected does not depend on the order of the entries.
TEST(ExtensionFilter, CurrentListIsRestrictedToGeneral) {
  TFileExtensionFilterObj f("png,bmp", "jpg,png", "");
  EXPECT_EQ(f.CurrentExtensions(), (TStrArray{"PNG"}));
  EXPECT_FALSE(f.IsExtensionAllowed("MP3", false));
  EXPECT_FALSE(f.IsExtensionAllowed("JPG", false));
  EXPECT_TRUE(f.IsExtensionAllowed("JPG", true));
  EXPECT_TRUE(f.IsExtensionAllowed("PNG", false));
  EXPECT_FALSE(f.IsWholeGeneralListSelected());
  f.SetCurrentExtensions("png,jpg");
  EXPECT_TRUE(f.IsWholeGeneralListSelected());
}

// A minus at the very front turns the entire list into exclusions: "-tmp,bak" excludes both TMP
// and BAK.
TEST(ExtensionFilter, ExclusionsAndTheLoneMinus) {
  TFileExtensionFilterObj ex("-tmp,bak", "", "");
  EXPECT_TRUE(ex.CurrentExtensions().empty());
  EXPECT_EQ(ex.ExcludedExtensions(), (TStrArray{"TMP", "BAK"}));
  EXPECT_TRUE(ex.IsExtensionAllowed("TXT", false));
  EXPECT_FALSE(ex.IsExtensionAllowed("BAK", false));
  EXPECT_EQ(ex.GetCurrentExtensionsText(","), "-TMP,BAK");

  // A minus with nothing after it is kept as an entry that no real extension equals, so everything
  // is refused.
  TFileExtensionFilterObj lone("-", "", "");
  EXPECT_EQ(lone.CurrentExtensions(), (TStrArray{"-"}));
  EXPECT_FALSE(lone.IsExtensionAllowed("TXT", false));
  // With a general list the lone minus is dropped like any entry not found there, and the general
  // list alone decides.
  TFileExtensionFilterObj loneGeneral("-", "txt", "");
  EXPECT_TRUE(loneGeneral.CurrentExtensions().empty());
  EXPECT_TRUE(loneGeneral.IsExtensionAllowed("TXT", false));
  EXPECT_FALSE(loneGeneral.IsExtensionAllowed("DOC", false));
}

// "?" stands for exactly one character: BAK fits "BA?", while BACK is too long and BA too short.
// "bak" is not excluded because the stored pattern is in upper case and the test does not fold its
// argument; callers must pass upper case.
TEST(ExtensionFilter, WildcardEntries) {
  TFileExtensionFilterObj f("", "", "ba?");
  struct Case {
    const char* Ext;
    bool Allowed;
  } cases[] = {{"BAK", false}, {"BAT", false}, {"BACK", true}, {"bak", true}, {"BA", true}};
  for (const auto& c : cases) EXPECT_EQ(f.IsExtensionAllowed(c.Ext, false), c.Allowed) << c.Ext;

  TFileExtensionFilterObj cur("j*", "", "");
  EXPECT_TRUE(cur.IsExtensionAllowed("JPG", false));
  EXPECT_TRUE(cur.IsExtensionAllowed("J", false));
  EXPECT_FALSE(cur.IsExtensionAllowed("PNG", false));
  // General patterns count only in the general-only test.
  TFileExtensionFilterObj gen("", "mp*", "");
  EXPECT_FALSE(gen.IsExtensionAllowed("MP3", false));
  EXPECT_TRUE(gen.IsExtensionAllowed("MP3", true));
}

// The last case has many stars and nearly matching text, where a matcher that retried every
// combination would take extremely long.
TEST(ExtensionFilter, WildcardMatchTable) {
  struct Case {
    const char* Text;
    const char* Pattern;
    bool Match;
  } cases[] = {{"", "*", true},        {"", "?", false},          {"abc", "a*c", true},   {"abc", "a*", true},
               {"abc", "*c*", true},   {"abc", "a?", false},      {"abc", "***", true},   {"aXbXc", "a*b*c", true},
               {"ab", "a*b*c", false}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "a*a*a*a*a*a*a*a*c", false}};
  for (const auto& c : cases) EXPECT_EQ(FileFilterWildcardMatch(c.Text, c.Pattern), c.Match) << c.Text << " " << c.Pattern;
}

// JPG is asked twice so that a remembered answer is tested too. After SetFilterFileType an empty
// text refuses everything, unlike the empty state after construction, and "all" counts only when
// it stands alone: in "image,all" it is ignored.
TEST(ExtensionFilter, FileTypes) {
  TFileExtensionFilterObj f("", "", "");
  f.SetFilterFileType("image, video");
  EXPECT_FALSE(f.AllowAllFileTypes());
  EXPECT_FALSE(f.AllowAll());
  struct Case {
    const char* Ext;
    bool Allowed;
  } cases[] = {{"JPG", true}, {"MKV", true}, {"MP3", false}, {"XYZ", false}, {"JPG", true}};
  for (const auto& c : cases) EXPECT_EQ(f.IsExtensionAllowed(c.Ext, false), c.Allowed) << c.Ext;
  f.SetFilterFileType("all");
  EXPECT_TRUE(f.IsExtensionAllowed("MP3", false));
  f.SetFilterFileType("");
  EXPECT_FALSE(f.IsExtensionAllowed("JPG", false));  // also after the cache held JPG
  f.SetFilterFileType("image,all");
  EXPECT_FALSE(f.AllowAllFileTypes());
  EXPECT_TRUE(f.IsExtensionAllowed("PNG", false));
  EXPECT_FALSE(f.IsExtensionAllowed("MP3", false));
}

// Added items are split at the given separator and kept in their own letter case. Assign
// normalises them, so the copy holds JPG where the source holds jpg.
TEST(ExtensionFilter, RawAddedItemsReachCopies) {
  TFileExtensionFilterObj f("", "", "");
  f.AddAllowedExtensions("jpg-png", "-", true);
  EXPECT_FALSE(f.AllowAllExtensions());
  EXPECT_EQ(f.CurrentExtensions(), (TStrArray{"jpg", "png"}));
  TFileExtensionFilterObj copy("", "", "");
  copy.Assign(f);
  EXPECT_EQ(copy.CurrentExtensions(), (TStrArray{"JPG", "PNG"}));
  EXPECT_TRUE(copy.IsExtensionAllowed("JPG", false));
  EXPECT_FALSE(copy.IsExtensionAllowed("MP3", false));
}

// The reset goes back to the texts given at construction, not to the lists set last. Assigning an
// object to itself must not lose its lists.
TEST(ExtensionFilter, ResetToInitialAndSelfAssign) {
  TFileExtensionFilterObj f("png", "jpg,png", "tmp");
  f.SetExtensionLists("", "", "");
  EXPECT_TRUE(f.AllowAllExtensions());
  f.ResetToInitial();
  EXPECT_EQ(f.CurrentExtensions(), (TStrArray{"PNG"}));
  EXPECT_EQ(f.GetExcludedExtensionsText(","), "TMP");
  f.Assign(f);
  EXPECT_EQ(f.GetGeneralExtensionsText(","), "JPG,PNG");
  EXPECT_EQ(f.CurrentExtensions(), (TStrArray{"PNG"}));
}

// Entries come in order of first appearance: mp3 opens the audio entry and wav joins it later. The
// same string is used for the second call, so earlier content has to be replaced.
TEST(ExtensionFilter, DialogFilter) {
  std::string filter;
  TFileExtensionFilterObj f("", "mp3,jpg,xyz,wav,htm", "");
  f.BuildDialogFilter(filter);
  EXPECT_EQ(filter,
            "Audio Files (*.mp3;*.wav)|*.mp3;*.wav|Images (*.jpg)|*.jpg|Files (*.xyz)|*.xyz|"
            "Files (*.htm)|*.htm");
  TFileExtensionFilterObj all("", "", "");
  all.BuildDialogFilter(filter);
  EXPECT_EQ(filter, "All Files|*.*");
}

// A plain text matches anywhere in the name, a wildcard must cover all of it. "backup.tar.gz" is
// compared as "backup.tar" and fits "*.tar"; "backup.tar" is compared as "backup" and does not.
TEST(NameFilter, PlainAndWildcard) {
  struct Case {
    const char* Filter;
    bool MatchCase;
    const char* File;
    bool Passes;
  } cases[] = {
      {"report", false, "/x/Monthly_REPORT.txt", true},
      {"report", false, "rep_ort.txt", false},
      {"report", true, "Monthly_REPORT.txt", false},
      {"txt", true, "a.txt", false},
      {"*.tar", true, "backup.tar.gz", true},
      {"*.tar", true, "backup.tar", false},
      {"b?ckup*", false, "BACKUP.tar", true},
      {"ä", false, "Ärger.txt", true},
  };
  for (const auto& c : cases) {
    TFileNameFilterObj f(c.Filter, false, c.MatchCase);
    EXPECT_EQ(f.MatchesFileName(c.File), c.Passes) << c.Filter << " / " << c.File;
  }
  TFileNameFilterObj empty("", false, true);
  EXPECT_TRUE(empty.AllowAllNames());
  EXPECT_TRUE(empty.MatchesFileName("anything"));
}

// The expression must cover the whole name. For "abc", "ab|abc" settles on "ab" and fails, while
// "abc|ab" passes. Ignoring case must not alter the expression's own letters, since "\\D" means
// the opposite of "\\d".
TEST(NameFilter, RegularExpressionsInBothCaseModes) {
  struct Case {
    const char* Expr;
    bool MatchCase;
    const char* File;
    bool Passes;
  } cases[] = {
      {"ab|abc", true, "abc.txt", false},  // the first match must cover the name
      {"abc|ab", true, "abc.txt", true},
      {"\\d+", true, "2024.log", true},
      {"\\d+", false, "2024.log", true},  // the class keeps meaning digits
      {"\\d+", false, "abc.log", false},
      {"\\w+_\\d{2}", false, "Scan_07.png", true},
      {"scan_\\d{2}", false, "SCAN_07.png", true},
      {"scan_\\d{2}", true, "SCAN_07.png", false},
      {"[a-c]+", false, "ABCA", true},
      {"\\S+\\s\\S+", false, "two words.txt", true},
      {"rep", true, "report.txt", false},  // partial match is no match
  };
  for (const auto& c : cases) {
    TFileNameFilterObj f(c.Expr, true, c.MatchCase);
    EXPECT_TRUE(f.FilterStrIsRegex()) << c.Expr;
    EXPECT_EQ(f.MatchesFileName(c.File), c.Passes) << c.Expr << " / " << c.File << " case " << c.MatchCase;
  }
}

// "(" does not compile, so the regex flag goes off and the text is searched for literally.
TEST(NameFilter, InvalidExpressionBecomesSubstring) {
  TFileNameFilterObj f("(", true, true);
  EXPECT_FALSE(f.FilterStrIsRegex());
  EXPECT_TRUE(f.MatchesFileName("a(b.txt"));
  EXPECT_FALSE(f.MatchesFileName("ab.txt"));
}

// Turning the flag on afterwards does not compile "x". ResetToInitial brings back "a+" as a
// working expression, and Assign gives the copy one too: "ab" is refused there because "a+" does
// not cover it.
TEST(NameFilter, PropertiesDoNotRecompileButResetAndAssignDo) {
  TFileNameFilterObj f("a+", true, true);
  f.SetFilter("x", false, true);
  f.SetFilterStrIsRegex(true);  // stored only
  EXPECT_FALSE(f.MatchesFileName("aaa"));
  f.ResetToInitial();
  EXPECT_EQ(f.FilterStr(), "a+");
  EXPECT_TRUE(f.MatchesFileName("aaa.txt"));
  TFileNameFilterObj g("", false, true);
  g.Assign(f);
  EXPECT_TRUE(g.FilterStrIsRegex());
  EXPECT_TRUE(g.MatchesFileName("aa"));
  EXPECT_FALSE(g.MatchesFileName("ab"));
}

}  // namespace
