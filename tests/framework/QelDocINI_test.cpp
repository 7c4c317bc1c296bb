/*
 * Checks how TDocINI reads INI text, edits it in memory and writes it back, mostly by comparing
 * saved text byte for byte. The plain tests load a text or write values, then look at the saved
 * text or at typed reads. The file tests run in a temporary folder and add what a disk brings:
 * byte order marks, mixed line ends, size limits, links and writes that fail halfway. The last
 * group writes values that the stored form may be unable to carry, and compares what the save
 * names in its list with what a second document reads back.
 */
#include "framework/QelDocINI.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "SettingsCorpus.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The result of LoadFromText is dropped on purpose, so a text without any section is still judged
// by what it saves as.
std::string Normalise(const std::string& AText) {
  TDocINI doc;
  doc.LoadFromText(AText);
  return doc.SaveToText();
}

class DocINIFiles : public ::testing::Test {
 protected:
  // FDir is built from FTemp, and members are initialised in declaration order, so FTemp must stay
  // above it.
  TempDir FTemp{"docini"};
  const fs::path FDir{FTemp.Path()};
};

}  // namespace

// What a text read into a fresh document and saved again keeps and loses.
TEST(DocINI, TextRoundTripTable) {
  // Two rows worth tracing: in "[e]\n#c1\n[s]\n#c2\nk=v\n" section e has no key and is not saved,
  // so #c1 comes out under [s], ahead of #c2. In "[s]\n\rk=v\n\r" the LF ends the header and the
  // CR ends an empty line, which is dropped like other blank lines, so k=v follows directly.
  struct Case {
    const char* Name;
    std::string In;
    std::string Out;
  } cases[] = {
      {"value keeps further equals", "[s]\nk=a=b\n", "[s]\nk=a=b\n"},
      {"blanks around equals stay", "[s]\n k = v \n", "[s]\n k = v \n"},
      {"equals first is a comment", "[s]\nk=v\n=x\n", "[s]\nk=v\n=x\n"},
      {"bracket with inner close is a comment", "[s]\nk=v\n[a]b]\n", "[s]\nk=v\n[a]b]\n"},
      {"empty brackets are a comment", "[s]\nk=v\n[]x\n[]\n", "[s]\nk=v\n[]x\n[]\n"},
      {"section named equals", "[=]\nk=v\n", "[=]\nk=v\n"},
      {"key line before first section is a comment", "a=b\n[s]\nk=v\n", "a=b\n[s]\nk=v\n"},
      {"lone hash disappears, hash text stays", "[s]\n#\n#c\nk=v\n", "[s]\n#c\nk=v\n"},
      {"blank with hash then equals is a key", "[s]\n #x=1\n", "[s]\n #x=1\n"},
      {"hash first is never a key", "[s]\n#x=1\nk=v\n", "[s]\n#x=1\nk=v\n"},
      {"blank and short lines disappear", "\n  \n[s]\n\t\nk=v\nx\n\n", "[s]\nk=v\n"},
      {"header lines are trimmed inside only", "  [ s ]  \nk=v\n", "[ s ]\nk=v\n"},
      {"section without keys disappears, comments move on", "[e]\n#c1\n[s]\n#c2\nk=v\n",
       "[s]\n#c1\n#c2\nk=v\n"},
      {"comments after a trailing empty section are lost", "[s]\nk=v\n[e]\n#lost\n", "[s]\nk=v\n"},
      {"comments follow their key", "#top\n[s]\n#head\na=1\n#after a\nb=2\n",
       "#top\n[s]\n#head\na=1\n#after a\nb=2\n"},
      {"CRLF and CR become LF", "[s]\r\nk=v\r\nj=w\r\n", "[s]\nk=v\nj=w\n"},
      {"CR only", "[s]\rk=v\r", "[s]\nk=v\n"},
      {"bare LF ends a line in a CRLF text", "[s]\r\nk=a\nb=c\r\n", "[s]\nk=a\nb=c\n"},
      {"CRLF after LF lines", "[s]\nk=a\nb=c\r\nd=e\r\n", "[s]\nk=a\nb=c\nd=e\n"},
      {"CR, LF and CRLF side by side", "[s]\rk=a\nb=c\r\nd=e\r[t]\n\rf=g", "[s]\nk=a\nb=c\nd=e\n[t]\nf=g\n"},
      {"CR LF pairs are one break, LF CR two", "#c\r\n\r\n[s]\n\rk=v\n\r", "#c\n[s]\nk=v\n"},
      {"repeated sections and keys stay", "[s]\nk=1\nk=2\n[s]\nk=3\n", "[s]\nk=1\nk=2\n[s]\nk=3\n"},
      {"case of names stays", "[Sec]\nKey=V\n", "[Sec]\nKey=V\n"},
      {"only comments", "#a\n#b\n", "#a\n#b\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalise(c.In), c.Out) << c.Name;
}

TEST(DocINI, LoadFromTextResultAndEmptyDocument) {
  TDocINI doc;
  EXPECT_FALSE(doc.LoadFromText(""));
  EXPECT_TRUE(doc.Sections.empty());
  EXPECT_EQ(doc.SaveToText(), "");
  // True means here that there was text to load, not that a section was found: this text yields
  // none, while the empty text above gives false.
  EXPECT_TRUE(doc.LoadFromText("nothing here"));
  EXPECT_TRUE(doc.Sections.empty());
}

TEST(DocINI, LookupsTakeFirstMatchesExactly) {
  TDocINI doc;
  // Section b stands twice and holds y twice, so the lookups below can show which match wins and
  // that names are compared with their case.
  doc.LoadFromText("[a]\nx=1\n[b]\ny=2\ny=3\n[b]\nz=4\n");
  EXPECT_EQ(doc.IndexOfSection("b"), 1);
  EXPECT_EQ(doc.IndexOfSection("B"), -1);
  EXPECT_TRUE(doc.SectionExists("a"));
  EXPECT_EQ(doc.IndexOfKey("b", "y"), 0);
  EXPECT_EQ(doc.IndexOfKey("b", "z"), -1);  // only the first section of a name
  EXPECT_EQ(doc.IndexOfKey("c", "y"), -1);
  EXPECT_EQ(doc.ReadString("b", "y", "d"), "2");
  EXPECT_EQ(doc.ReadString("b", "z", "d"), "4");  // reading passes over sections without the key
  EXPECT_EQ(doc.ReadString("b", "Y", "d"), "d");
  // With false an existing name is left alone and the count stays at three; with true a second
  // section "a" is added beside the first.
  doc.AddSection("a", false);
  EXPECT_EQ(doc.Sections.size(), 3u);
  doc.AddSection("a", true);
  EXPECT_EQ(doc.Sections.size(), 4u);
}

// Line breaks are stored as a backslash and a letter, and a backslash is doubled where the text
// after it would otherwise read as such an escape. In c:\dir\file no backslash stands before r or
// n, so the value is stored as it is. A backslash before a real CR is stored as two backslashes
// and r, which is also the stored form of a backslash and the letter r, so it reads back as that
// text.
TEST(DocINI, EscapeTable) {
  struct Case {
    std::string Value, Stored, ReadBack;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      {"a\r\nb", "a\\r\\nb", "a\r\nb"},
      {"a\nb", "a\\nb", "a\nb"},
      {"x\\ny", "x\\\\ny", "x\\ny"},           // the text \n comes back as text
      {"x\\ry\r", "x\\\\ry\\r", "x\\ry\r"},     // text and break side by side
      {"end\\\r", "end\\\\r", "end\\r"},        // backslash before CR: the CR is lost
      {"c:\\dir\\file", "c:\\dir\\file", "c:\\dir\\file"},
  };
  for (const auto& c : cases) {
    TDocINI doc;
    doc.WriteString("s", "k", c.Value);
    EXPECT_EQ(doc.Sections[0].Keys[0].Value, c.Stored) << c.Value;
    EXPECT_EQ(doc.ReadString("s", "k", "?"), c.ReadBack) << c.Value;
    // The loader ends a line at a bare CR, so one left raw in the saved text would cut the value
    // in two.
    EXPECT_EQ(doc.SaveToText().find('\r'), std::string::npos);
  }
}

// A known key keeps its place (a stays before b), a new key goes to the end of its section, and a
// new section goes to the end of the document. Booleans are stored as 1 and 0.
TEST(DocINI, WriteReplacesInPlaceOrAppends) {
  TDocINI doc;
  doc.LoadFromText("[s]\na=1\nb=2\n");
  doc.WriteString("s", "a", "x");
  doc.WriteString("s", "c", "3");
  doc.WriteInteger("t", "n", -42);
  doc.WriteBool("t", "b", true);
  doc.WriteBool("t", "f", false);
  EXPECT_EQ(doc.SaveToText(), "[s]\na=x\nb=2\nc=3\n[t]\nn=-42\nb=1\nf=0\n");
}

TEST(DocINI, TypedReadTable) {
  TDocINI doc;
  doc.LoadFromText("[s]\none=1\nzero=0\nword=True\nblank1= 1\nint=-2147483648\nbig=2147483648\n"
                   "empty=\nhex=$1F\nfrac=2.5\n");
  // ReadBool accepts just "1" and "0" and gives the default for other text, even for " 1" and
  // "True". TryReadBool reports found whenever the key exists, and sets true for "1" alone.
  // TryReadInteger is looser about form, taking " 1" as 1 and $1F as 31, but it fails for
  // 2147483648, which is one past the int32_t range.
  struct Case {
    const char* Key;
    bool ReadBoolDefTrue, ReadBoolDefFalse, TryBoolFound, TryBoolValue, IntFound;
    int32_t Int;
  } cases[] = {
      {"one", true, true, true, true, true, 1},
      {"zero", false, false, true, false, true, 0},
      {"word", true, false, true, false, false, 0},
      {"blank1", true, false, true, false, true, 1},
      {"int", true, false, true, false, true, INT32_MIN},
      {"big", true, false, true, false, false, 0},
      {"empty", true, false, true, false, false, 0},
      {"hex", true, false, true, false, true, 31},
      {"frac", true, false, true, false, false, 0},
      {"missing", true, false, false, false, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc.ReadBool("s", c.Key, true), c.ReadBoolDefTrue) << c.Key;
    EXPECT_EQ(doc.ReadBool("s", c.Key, false), c.ReadBoolDefFalse) << c.Key;
    // The outputs start at true and 99, values that no failed read should leave behind: on failure
    // they are overwritten with false and 0.
    bool b = true;
    EXPECT_EQ(doc.TryReadBool("s", c.Key, b), c.TryBoolFound) << c.Key;
    EXPECT_EQ(b, c.TryBoolValue) << c.Key;
    int32_t i = 99;
    EXPECT_EQ(doc.TryReadInteger("s", c.Key, i), c.IntFound) << c.Key;
    EXPECT_EQ(i, c.Int) << c.Key;
  }
  std::string v = "x";
  EXPECT_FALSE(doc.TryReadString("s", "missing", v));
  EXPECT_EQ(v, "");
}

TEST(DocINI, ReadBoolLastSectionDecidesOthersFirst) {
  TDocINI doc;
  doc.LoadFromText("[s]\nb=1\n[s]\nb=0\n");
  // The default is true, so false can only come from the 0 in the second section. ReadString on
  // the same key stops at the first section and gives "1".
  EXPECT_FALSE(doc.ReadBool("s", "b", true));
  EXPECT_EQ(doc.ReadString("s", "b", ""), "1");
}

// Cells are stored as name|row|column, counted from 0. An empty cell still gets its key, here
// t|0|1, because reading takes a missing key as the end of the row.
TEST(DocINI, StringArray2DRoundTripAndGaps) {
  TDocINI doc;
  TStrArray2D table = {{"a", "", "c"}, {"d"}};
  doc.WriteStringArray2D("s", "t", table);
  EXPECT_EQ(doc.SaveToText(), "[s]\nt|0|0=a\nt|0|1=\nt|0|2=c\nt|1|0=d\n");
  TStrArray2D back;
  EXPECT_TRUE(doc.TryReadStringArray2D("s", "t", back));
  EXPECT_EQ(back, table);

  // A row without cells writes nothing, so reading stops before it.
  doc.WriteStringArray2D("s", "t", {{"a"}, {}, {"c"}});
  doc.ReadStringArray2D("s", "t", back);
  // This also shows that the first table's cells were removed before the second was written: a
  // remaining t|0|1 or t|1|0 would have made the result longer. The cell "c" is stored in row 2,
  // behind the gap, and is not reached.
  EXPECT_EQ(back, (TStrArray2D{{"a"}}));
  // back still holds {{"a"}} from the read before; a failed read must empty it.
  EXPECT_FALSE(doc.TryReadStringArray2D("s", "none", back));
  EXPECT_TRUE(back.empty());
}

// Rewriting one table must leave another table and a list in the same
// section readable.
TEST(DocINI, RewritingATableKeepsOtherTablesAndLists) {
  TDocINI doc;
  doc.WriteStringArray2D("s", "p", {{"p00", "p01"}, {"p10"}});
  doc.WriteStringArray2D("s", "q", {{"q00"}, {"q10", "q11"}});
  doc.WriteString("s", "l|0", "x");
  doc.WriteString("s", "l|1", "y");
  // The table shrinks from three cells to one, so p|0|1 and p|1|0 have to go, while the keys
  // beginning with q| and l| in the same section stay.
  doc.WriteStringArray2D("s", "p", {{"new"}});
  TStrArray2D p, q;
  doc.ReadStringArray2D("s", "p", p);
  doc.ReadStringArray2D("s", "q", q);
  EXPECT_EQ(p, (TStrArray2D{{"new"}}));
  EXPECT_EQ(q, (TStrArray2D{{"q00"}, {"q10", "q11"}}));
  EXPECT_EQ(doc.ReadString("s", "l|1", ""), "y");
}

TEST(DocINI, DeletingAListKeyRenumbersOnlyItsOwnList) {
  TDocINI doc;
  // Deleting x|1 turns x|2 into x|1 and leaves it at its place in the section. The list y keeps
  // its gap between 0 and 5, since renumbering touches the deleted key's own list, and the table
  // key t|0|0 is left alone too.
  doc.LoadFromText("[s]\nx|0=a\ny|0=p\nx|1=b\ny|5=q\nx|2=c\nt|0|0=cell\nplain=1\n");
  EXPECT_TRUE(doc.DeleteKey("s", "x|1"));
  EXPECT_EQ(doc.SaveToText(), "[s]\nx|0=a\ny|0=p\ny|5=q\nx|1=c\nt|0|0=cell\nplain=1\n");
  EXPECT_FALSE(doc.DeleteKey("s", "x|9"));
  EXPECT_FALSE(doc.DeleteKey("none", "x|0"));
  EXPECT_TRUE(doc.DeleteKey("s", "plain"));
  EXPECT_EQ(doc.IndexOfKey("s", "plain"), -1);
}

// The key name may be passed straight from the document being changed.
TEST(DocINI, DeletingByANameHeldInTheDocument) {
  TDocINI doc;
  doc.LoadFromText("[s]\nl|0=a\nl|1=b\nl|2=c\n");
  // The argument is the very string that is erased, and l|1 is then renamed to l|0. Code that went
  // on using the name by reference after the erase would work with a changed or dead string.
  EXPECT_TRUE(doc.DeleteKey("s", doc.Sections[0].Keys[0].Key));
  EXPECT_EQ(doc.SaveToText(), "[s]\nl|0=b\nl|1=c\n");
  // Keys[1].Key is now "l|1", so this takes the former third entry and leaves l|0=b.
  EXPECT_TRUE(doc.DeleteKeysWithPrefix("s", doc.Sections[0].Keys[1].Key));
  EXPECT_EQ(doc.SaveToText(), "[s]\nl|0=b\n");
  EXPECT_TRUE(doc.DeleteKey(doc.Sections[0].Name, "l|0"));
}

TEST(DocINI, DeleteKeysWithPrefix) {
  TDocINI doc;
  doc.LoadFromText("[s]\nl|0=a\nl|1=b\nl|10=c\nl|2=d\nother=1\n");
  EXPECT_FALSE(doc.DeleteKeysWithPrefix("none", "l|"));
  // The prefix is matched as plain text, not as a list index. The entry l|2 then closes the gap
  // and becomes l|1. To delete a single entry, DeleteKey is the call to use.
  EXPECT_TRUE(doc.DeleteKeysWithPrefix("s", "l|1"));  // takes l|1 and l|10
  EXPECT_EQ(doc.SaveToText(), "[s]\nl|0=a\nl|1=d\nother=1\n");
  // The result tells whether the section exists, not whether a key matched: nothing begins with
  // zzz, yet this is true.
  EXPECT_TRUE(doc.DeleteKeysWithPrefix("s", "zzz"));
}

TEST(DocINI, LoadingIntoAFilledDocumentMerges) {
  TDocINI doc;
  doc.LoadFromText("[a]\nx=1\n[b]\ny=2\n");
  // A section that was there before the load is replaced at its place, not joined key by key: b
  // loses y=2 and holds z=3 alone. Section c is new and goes to the end.
  doc.LoadFromText("[b]\nz=3\n[c]\nw=4\n");
  EXPECT_EQ(doc.SaveToText(), "[a]\nx=1\n[b]\nz=3\n[c]\nw=4\n");
  TDocINI fresh;
  // Replacing concerns sections from before the load. Two sections of one name within a single
  // text both stay.
  fresh.LoadFromText("[b]\ny=1\n[b]\ny=2\n");
  EXPECT_EQ(fresh.Sections.size(), 2u);
}

// The saved header [a]b] is read as a comment because of the inner bracket, and k=v then stands
// before the first section and counts as a comment as well. Section names must therefore not
// contain a closing bracket.
TEST(DocINI, SectionNameWithCloseBracketDoesNotReadBack) {
  TDocINI doc;
  doc.WriteString("a]b", "k", "v");
  EXPECT_EQ(doc.SaveToText(), "[a]b]\nk=v\n");
  TDocINI back;
  back.LoadFromText(doc.SaveToText());
  EXPECT_FALSE(back.SectionExists("a]b"));
}

TEST_F(DocINIFiles, SaveCreatesFoldersAndLoadSkipsBOM) {
  fs::path file = FDir / "a" / "b" / "x.ini";
  TDocINI doc;
  doc.WriteString("s", "k", "ü");
  ASSERT_TRUE(doc.SaveToFile(file.string()));
  EXPECT_EQ(ReadFile(file), "[s]\nk=ü\n");

  // If the mark were taken as text, the first line would not begin with a bracket and the section
  // would be missed. The save further down writes no mark, so the file comes out three bytes
  // shorter.
  WriteFile(FDir / "bom.ini", "\xEF\xBB\xBF[s]\nk=v\n");
  TDocINI loaded = TDocINI::CreateFromFile((FDir / "bom.ini").string());
  EXPECT_EQ(loaded.ReadString("s", "k", ""), "v");
  ASSERT_TRUE(loaded.SaveToFile((FDir / "bom.ini").string()));
  EXPECT_EQ(ReadFile(FDir / "bom.ini"), "[s]\nk=v\n");
}

// A settings file touched by two editors: its first lines end in CR LF, the
// rest in LF. Every key is read, and saving and loading again keeps them all.
TEST_F(DocINIFiles, MixedLineEndsKeepEveryKey) {
  const std::string file = (FDir / "start.tlx").string();
  WriteFile(file,
            "[main]\r\nleft=10\r\ntop=20\r\ndecimalplaces=3\ncolorlist_format=1\ninitial_dir=/home/u/pics\n"
            "[textfiles]\ncodepage=UTF-8\nbom=0\n");
  const struct {
    const char *Section, *Key, *Value;
  } keys[] = {{"main", "left", "10"},
              {"main", "top", "20"},
              {"main", "decimalplaces", "3"},
              {"main", "colorlist_format", "1"},
              {"main", "initial_dir", "/home/u/pics"},
              {"textfiles", "codepage", "UTF-8"},
              {"textfiles", "bom", "0"}};
  // The first round reads the mixed file, the second reads what the first one saved, with LF
  // alone.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TDocINI doc = TDocINI::CreateFromFile(file);
    for (const auto& k : keys) EXPECT_EQ(doc.ReadString(k.Section, k.Key, "missing"), k.Value) << k.Key;
    // Writes the value that is already there, so the document passes through an edit and the whole
    // file can still be compared afterwards.
    doc.WriteInteger("main", "left", 10);
    ASSERT_TRUE(doc.SaveToFile(file));
  }
  // What the program writes reads back unchanged.
  EXPECT_EQ(ReadFile(file),
            "[main]\nleft=10\ntop=20\ndecimalplaces=3\ncolorlist_format=1\ninitial_dir=/home/u/pics\n"
            "[textfiles]\ncodepage=UTF-8\nbom=0\n");
  EXPECT_EQ(TDocINI::CreateFromFile(file).SaveToText(), ReadFile(file));
}

TEST_F(DocINIFiles, EmptyAndMissingFiles) {
  TDocINI empty;
  ASSERT_TRUE(empty.SaveToFile((FDir / "e.ini").string()));
  EXPECT_TRUE(fs::exists(FDir / "e.ini"));
  EXPECT_EQ(fs::file_size(FDir / "e.ini"), 0u);
  TDocINI doc;
  // An empty file gives false just as a missing one does, so a caller cannot tell the two apart by
  // this result.
  EXPECT_FALSE(doc.LoadFromFile((FDir / "e.ini").string()));
  EXPECT_FALSE(doc.LoadFromFile((FDir / "missing.ini").string()));
  EXPECT_TRUE(TDocINI::CreateFromFile((FDir / "missing.ini").string()).Sections.empty());
}

TEST_F(DocINIFiles, OversizedFileIsRefused) {
  std::string big = "[s]\n";
  // Each line is 1025 bytes. After 4092 of them the text is 4 + 4194300 = 4194304 bytes, exactly 4
  // MiB, and the loop adds one more, so the file ends 1025 bytes over the limit.
  std::string line = "#" + std::string(1023, 'x') + "\n";
  while (big.size() <= 4u * 1024u * 1024u) big += line;
  WriteFile(FDir / "big.ini", big);
  TDocINI doc;
  EXPECT_FALSE(doc.LoadFromFile((FDir / "big.ini").string()));
  EXPECT_TRUE(doc.Sections.empty());
}

// A save reports failure when the file could not be written, instead of
// "a file of that name exists afterwards".
TEST_F(DocINIFiles, SaveReportsFailures) {
  TDocINI doc;
  doc.WriteString("s", "k", "v");
  fs::create_directories(FDir / "adir");
  EXPECT_FALSE(doc.SaveToFile((FDir / "adir").string()));  // a folder stands there
  WriteFile(FDir / "afile", "x");
  EXPECT_FALSE(doc.SaveToFile((FDir / "afile" / "x.ini").string()));  // folder cannot be created
  // The failed attempt to make a folder where afile stands must not remove or empty that file.
  EXPECT_EQ(ReadFile(FDir / "afile"), "x");
}

// An interrupted write (here: the file-size limit hits mid-write) leaves the
// old file whole and is reported as failure.
TEST_F(DocINIFiles, FailedWriteKeepsTheOldFile) {
  fs::path file = FDir / "start.tlx";
  WriteFile(file, "[s]\nold=1\n");
  TDocINI doc;
  doc.WriteString("s", "k", std::string(4096, 'v'));

  // Going past the file-size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error that SaveToFile can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
  // again without special rights.
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = doc.SaveToFile(file.string());
  // The limit holds for the whole process, so it is lifted before the checks below: the test run's
  // own output to a file, and later tests, would hit it too.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadFile(file), "[s]\nold=1\n");
  for (const auto& e : fs::directory_iterator(FDir)) EXPECT_EQ(e.path().filename(), "start.tlx");  // no temp left
}

// A save that puts a new file in the place of the old one has to resolve the link first; renaming
// onto the link's own path would replace the link and leave real.ini with its old text.
TEST_F(DocINIFiles, SaveReplacesLinkedFileNotTheLink) {
  fs::path real = FDir / "real.ini", link = FDir / "link.ini";
  WriteFile(real, "old");
  fs::create_symlink(real, link);
  TDocINI doc;
  doc.WriteString("s", "k", "v");
  ASSERT_TRUE(doc.SaveToFile(link.string()));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[s]\nk=v\n");
}

namespace {

// Judges content alone. A value over the size limit still counts as storable here, so tests with
// large values need a check of their own.
bool Storable(const std::string& AValue) {
  return AValue.find('\0') == std::string::npos && AValue.find("\\\r") == std::string::npos &&
         AValue.find("\\\n") == std::string::npos;
}

// What the file holds for a value it cannot carry, without an older value:
// the value without its NUL bytes and the backslashes right before a break.
std::string NearestForm(std::string AValue) {
  // The NUL bytes go first, because removing one can bring a backslash right up to a line break,
  // which the next step then has to catch.
  std::erase(AValue, '\0');
  // The pattern takes the whole run of backslashes, since removing just one of two would leave the
  // other before the break. For example, pre, a backslash, LF and fix becomes pre, LF and fix.
  return std::regex_replace(AValue, std::regex("\\\\+([\r\n])"), "$1");
}

std::vector<std::string> Named(const TDocINIUnstoredList& AList) {
  std::vector<std::string> out;
  for (const auto& u : AList) out.push_back(u.Section + "/" + u.Key + ":" + std::to_string(u.Why));
  return out;
}

}  // namespace

// Every value kind reads back byte for byte from the file the writer wrote,
// and nothing the writer writes is called damaged. A value the stored form
// cannot carry is named by the save and stored in the nearest form that
// reads back; every key beside it is written.
TEST_F(DocINIFiles, EveryWrittenValueReadsBackOrIsNamed) {
  const std::string file = (FDir / "s.ini").string();
  for (const std::string& v : settingscorpus::Values()) {
    SCOPED_TRACE(::testing::PrintToString(v.substr(0, 40)));
    std::error_code ec;
    // Each value starts without a file, because a save may fall back on the value that an older
    // file held.
    fs::remove(file, ec);
    const bool storable = Storable(v);
    TDocINIUnstoredList unstored;
    ASSERT_TRUE(settingscorpus::WrittenDocument<TDocINI>(v).SaveToFile(file, &unstored));
    // A value with both troubles is named for its NUL byte, so that is tested first.
    const int why = v.find('\0') != std::string::npos ? TDocINIUnstored::ZeroByte
                                                       : TDocINIUnstored::BackslashBeforeLineBreak;
    std::vector<std::string> expectNamed;
    if (!storable)
      for (const char* key : {"general/text", "general/initialdir", "history/files|0", "columns/table|0|0",
                              "columns/table|1|1"})
        expectNamed.push_back(std::string(key) + ":" + std::to_string(why));
    std::vector<std::string> named = Named(unstored);
    // Both lists are sorted, so the order in which the save names the keys does not matter here.
    std::sort(named.begin(), named.end());
    std::sort(expectNamed.begin(), expectNamed.end());
    EXPECT_EQ(named, expectNamed);
    const std::string want = storable ? v : NearestForm(v);
    TDocINI doc;
    ASSERT_TRUE(doc.LoadFromFile(file));
    EXPECT_EQ(doc.UnparsedLines(), 0);
    std::string s;
    // No size equals -1, so a read that leaves n untouched cannot pass.
    int32_t n = -1;
    bool b = false;
    TStrArray2D table;
    // Compared inside EXPECT_TRUE so that a failure does not print the values, which can be long.
    EXPECT_TRUE(doc.TryReadString("general", "text", s) && s == want);
    EXPECT_TRUE(doc.ReadString("general", "initialdir", "?") == want);
    EXPECT_TRUE(doc.TryReadInteger("general", "count", n) && n == static_cast<int32_t>(v.size()));
    // The writer stores whether the size is odd, so the flag changes along with the values instead
    // of being the same in each file.
    EXPECT_TRUE(doc.TryReadBool("general", "flag", b) && b == (v.size() % 2 == 1));
    EXPECT_TRUE(doc.ReadString("history", "files|0", "?") == want);
    EXPECT_TRUE(doc.ReadString("history", "files|1", "?") == "second");
    EXPECT_TRUE(doc.TryReadStringArray2D("columns", "table", table) &&
                table == (TStrArray2D{{want, "b"}, {"c", want}}));
  }
}

// The stored form over every string of up to six characters from those its
// escapes are made of: each reads back, or is one the save names (a
// backslash right before a line break); up to three, the save itself.
TEST_F(DocINIFiles, EscapesReadBackOrAreNamed) {
  const std::string file = (FDir / "s.ini").string();
  const std::string alphabet = "\\rn\r\nx";
  // Each round adds every one of the six characters to every string of the level before: 1, 6, 36
  // and so on up to 46656, which makes 55987 strings in all.
  std::vector<std::string> level{""};
  int named = 0, checked = 0;
  for (int len = 0; len <= 6; ++len) {
    std::vector<std::string> next;
    for (const std::string& v : level) {
      TDocINI doc;
      doc.WriteString("s", "k", v);
      // A second key behind the tested one shows that a badly escaped value does not swallow or
      // split the line after it.
      doc.WriteString("s", "next", "n");
      TDocINI back;
      back.LoadFromText(doc.SaveToText());
      const bool carried = back.ReadString("s", "k", "?") == v;
      const bool canStore = Storable(v);
      EXPECT_EQ(carried, canStore) << ::testing::PrintToString(v);
      // What is not carried reads back as its nearest form.
      EXPECT_EQ(back.ReadString("s", "k", "?"), NearestForm(v)) << ::testing::PrintToString(v);
      EXPECT_EQ(back.ReadString("s", "next", "?"), "n");
      // Up to three characters there are 259 strings; saving a file for all 55987 would make the
      // test slow.
      if (len <= 3) {
        std::error_code ec;
        fs::remove(file, ec);
        TDocINIUnstoredList unstored;
        EXPECT_TRUE(doc.SaveToFile(file, &unstored)) << ::testing::PrintToString(v);
        EXPECT_EQ(unstored.size(), carried ? 0u : 1u) << ::testing::PrintToString(v);
      }
      ++checked;
      named += canStore ? 0 : 1;
      for (char c : alphabet) next.push_back(v + c);
    }
    level = std::move(next);
  }
  // Guards the test itself: if no string were refused, or the loops ended early, the checks above
  // would pass without proving much.
  EXPECT_GT(named, 0);
  EXPECT_GT(checked, 40000);
}

// A value the file cannot carry costs only itself: it is named, and every
// other change is written.
TEST_F(DocINIFiles, AValueThatCannotBeStoredCostsOnlyItself) {
  const std::string file = (FDir / "s.ini").string();
  constexpr std::size_t kMiB = 1024u * 1024u;
  struct TCase {
    const char* Name;
    std::string Bad;
    int Why;
  };
  // The strings with a NUL are given their length, as the constructor without it would stop at
  // that byte. The 4 MiB value would just fit by itself, but the header and the key name push the
  // file over the limit.
  const std::vector<TCase> cases = {
      {"NUL at the start", std::string("\0ab", 3), TDocINIUnstored::ZeroByte},
      {"NUL in the middle", std::string("a\0b", 3), TDocINIUnstored::ZeroByte},
      {"NUL at the end", std::string("ab\0", 3), TDocINIUnstored::ZeroByte},
      {"backslash before LF", "pre\\\nfix", TDocINIUnstored::BackslashBeforeLineBreak},
      {"backslash before CR", "pre\\\rfix", TDocINIUnstored::BackslashBeforeLineBreak},
      {"backslash before CRLF", "line\\\r\nnext\\", TDocINIUnstored::BackslashBeforeLineBreak},
      {"5 MiB", std::string(5 * kMiB, 'x'), TDocINIUnstored::TooLarge},
      {"4 MiB", std::string(4 * kMiB, 'x'), TDocINIUnstored::TooLarge},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::error_code ec;
    fs::remove(file, ec);
    TDocINI doc;
    doc.WriteString("s", "width", "100");
    doc.WriteString("s", "bad", "old");
    // Puts "old" into the file, which the next save needs as the value to fall back on when the
    // new one is too large.
    ASSERT_TRUE(doc.SaveToFile(file));
    doc.WriteString("s", "width", "640");
    doc.WriteString("s", "bad", c.Bad);
    doc.WriteString("t", "new", "added");
    TDocINIUnstoredList unstored;
    ASSERT_TRUE(doc.SaveToFile(file, &unstored));
    ASSERT_EQ(unstored.size(), 1u);
    EXPECT_EQ(unstored[0].Section, "s");
    EXPECT_EQ(unstored[0].Key, "bad");
    EXPECT_EQ(unstored[0].Why, c.Why);
    // What the form cannot carry is left out of the value; one too large
    // keeps the value the file held.
    const bool tooLarge = c.Why == TDocINIUnstored::TooLarge;
    TDocINI back;
    ASSERT_TRUE(back.LoadFromFile(file));
    EXPECT_EQ(back.ReadString("s", "width", "?"), "640");
    EXPECT_TRUE(back.ReadString("s", "bad", "?") == (tooLarge ? "old" : NearestForm(c.Bad)));
    EXPECT_EQ(back.ReadString("t", "new", "?"), "added");
    // Without a value before, one too large is stored empty.
    fs::remove(file, ec);
    // The list still has one entry from the save before, so the count of one below shows that a
    // save starts it afresh. It also shows that the document keeps the full value, as it is named
    // again.
    ASSERT_TRUE(doc.SaveToFile(file, &unstored));
    ASSERT_EQ(unstored.size(), 1u);
    TDocINI fresh;
    ASSERT_TRUE(fresh.LoadFromFile(file));
    EXPECT_TRUE(fresh.ReadString("s", "bad", "?") == (tooLarge ? "" : NearestForm(c.Bad)));
    EXPECT_EQ(fresh.ReadString("s", "width", "?"), "640");
  }
  // Values too large together: the largest go until the file fits, each named.
  TDocINI doc;
  // Together they take 5 MiB. Leaving out a, the largest, brings the file to a little over 2 MiB,
  // which fits, so b is kept.
  doc.WriteString("s", "a", std::string(3 * kMiB, 'a'));
  doc.WriteString("s", "b", std::string(2 * kMiB, 'b'));
  doc.WriteString("s", "c", "small");
  TDocINIUnstoredList unstored;
  fs::remove(file);
  ASSERT_TRUE(doc.SaveToFile(file, &unstored));
  ASSERT_EQ(Named(unstored), std::vector<std::string>{"s/a:" + std::to_string(TDocINIUnstored::TooLarge)});
  TDocINI back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.ReadString("s", "b", "?").size(), 2 * kMiB);
  EXPECT_EQ(back.ReadString("s", "c", "?"), "small");
  // Written again, the value is stored as it is and named no more.
  doc.WriteString("s", "a", "fine");
  ASSERT_TRUE(doc.SaveToFile(file, &unstored));
  EXPECT_TRUE(unstored.empty());
}
