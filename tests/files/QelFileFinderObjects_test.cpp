/*
 * Tests a folder walk that collects files and folders, and the functions that judge whether a file
 * holds text or binary data. The walk tests build a tree in a temporary folder, set options and
 * callbacks on a TFileFinderObj, call Find and compare its lists, records and totals with the
 * tree. Find adds to the lists it is given, so a test that runs one finder twice either clears
 * them first or expects the sum. The content tests write sample bytes to a file and judge it
 * directly, without a walk. The last test applies the same judgement to the real files under /usr.
 */
#include "files/QelFileFinderObjects.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/QelTextFiles.h"
#include "support/ScriptSweep.h"
#include "support/TempDir.h"
#include "support/TextSamples.h"

namespace fs = std::filesystem;

namespace {

// Takes its argument by value, so the caller's list keeps its order. Both sides of a comparison
// pass through it where the order of the walk is not part of what is tested.
TStrArray Sorted(TStrArray a) {
  std::sort(a.begin(), a.end());
  return a;
}

// GoogleTest builds a new fixture for each test, so every test starts from a fresh tree and may
// add files without disturbing the others.
class FileFinder : public ::testing::Test {
 protected:
  // root/a.txt, root/b.TMP, root/c.tmp, root/.hid.txt, root/sub/d.txt,
  // root/sub/deep/e.bin, root/.hidden/f.txt
  void SetUp() override {
    WriteFile(F("a.txt"), "hello");
    WriteFile(F("b.TMP"), "12");
    WriteFile(F("c.tmp"), "123");
    WriteFile(F(".hid.txt"), "x");
    WriteFile(F("sub/d.txt"), "dddd");
    // The explicit length keeps the trailing NUL, which a plain literal would lose. These control
    // bytes make e.bin the one binary file of the tree.
    WriteFile(F("sub/deep/e.bin"), std::string("\x01\x02\x00", 3));
    WriteFile(F(".hidden/f.txt"), "f");
  }
  std::string F(const std::string& rel) const { return T.Path() + "/" + rel; }
  TempDir T{"finder"};
};

TEST_F(FileFinder, WalksTreeSkippingHiddenAndCounts) {
  TFileFinderObj f(T.Path(), true);
  int32_t searched = 0, foldersSearched = 0, entered = 0;
  f.OnEnterFolder = [&](TFileFinderObj&, const std::string& folder, int32_t, int32_t, int32_t, int32_t) {
    // Folders reach the callback with a closing slash, while the paths in FolderList have none.
    EXPECT_EQ(folder.back(), '/');
    ++entered;
  };
  f.OnEntryChecked = [&](TFileFinderObj&, const std::string&, const std::string&, int32_t, int32_t s, int32_t,
                         int32_t fs) {
    searched = s;
    foldersSearched = fs;
  };
  ASSERT_TRUE(f.Find());
  EXPECT_EQ(Sorted(f.FileList), Sorted({F("a.txt"), F("b.TMP"), F("c.tmp"), F("sub/d.txt"), F("sub/deep/e.bin")}));
  // Hidden entries are not counted: five visible files and two visible folders, sub and sub/deep.
  // OnEnterFolder also fires for the start folder, which makes three.
  EXPECT_EQ(searched, 5);
  EXPECT_EQ(foldersSearched, 2);
  EXPECT_EQ(entered, 3);
  // The sizes of a.txt, b.TMP, c.tmp, d.txt and e.bin, 17 bytes in all.
  EXPECT_EQ(f.TotalSize, 5 + 2 + 3 + 4 + 3);
  ASSERT_EQ(f.FileRecords.size(), 5u);

  f.IncludeHidden = true;
  // Without this clearing, the second Find would append to the five files already listed and the
  // count below would be 12 instead of 7.
  f.FileList.clear();
  f.FileRecords.clear();
  ASSERT_TRUE(f.Find());
  // The five visible files plus .hid.txt and .hidden/f.txt, so the switch covers hidden files as
  // well as the contents of hidden folders.
  EXPECT_EQ(f.FileList.size(), 7u);
}

TEST_F(FileFinder, OptionsAndAccumulation) {
  TFileFinderObj f(T.Path(), false);
  f.IncludeFolders = true;
  f.IncludeFiles = false;
  int32_t filesSearched = 0;
  int32_t reported = 0;
  f.OnItemFound = [&](TFileFinderObj&, const std::string&, int32_t, int32_t, int32_t, int32_t, bool isFolder) {
    EXPECT_TRUE(isFolder);
    ++reported;
  };
  f.OnEntryChecked = [&](TFileFinderObj&, const std::string&, const std::string&, int32_t, int32_t s, int32_t,
                         int32_t) { filesSearched = s; };
  ASSERT_TRUE(f.Find());
  EXPECT_TRUE(f.FileList.empty());
  // The walk is not recursive, so sub/deep is missing, and .hidden is left out because
  // IncludeHidden is off.
  EXPECT_EQ(f.FolderList, (TStrArray{F("sub")}));
  EXPECT_EQ(filesSearched, 3);  // files are counted even when not reported
  EXPECT_EQ(reported, 1);
  // The callback expects folders only, and the next Find reports files too, so it has to be
  // removed first.
  f.OnItemFound = nullptr;
  // A second Find adds to what the first found.
  f.IncludeFiles = true;
  f.StartFolder = F("sub");
  ASSERT_TRUE(f.Find());
  EXPECT_EQ(f.FileList, (TStrArray{F("sub/d.txt")}));
  // IncludeFolders is still on, so sub/deep joins the sub found by the first run.
  EXPECT_EQ(f.FolderList.size(), 2u);
}

TEST_F(FileFinder, MissingAndEmptyStartFolders) {
  TFileFinderObj f(F("nope"), true);
  int events = 0;
  f.OnEnterFolder = [&](TFileFinderObj&, const std::string&, int32_t, int32_t, int32_t, int32_t) { ++events; };
  // A value put in beforehand shows that neither a failed Find nor one over an empty folder
  // touches the list.
  f.FileList = {"kept"};
  EXPECT_FALSE(f.Find());
  EXPECT_EQ(events, 0);
  EXPECT_EQ(f.FileList, (TStrArray{"kept"}));
  fs::create_directory(F("empty"));
  f.StartFolder = F("empty");
  EXPECT_TRUE(f.Find());
  // An empty folder is a success and is entered once. The missing folder before it gave no event
  // at all.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(f.FileList, (TStrArray{"kept"}));
  // A start path that exists but is a file fails just as a missing one does.
  f.StartFolder = F("a.txt");
  EXPECT_FALSE(f.Find());
}

TEST_F(FileFinder, ExcludedExtensionsAndUpperCaseSwitch) {
  TFileFinderObj f(T.Path(), false);
  f.ExtensionFilter->SetExtensionLists("", "", "tmp");
  ASSERT_TRUE(f.Find());
  EXPECT_EQ(f.FileList, (TStrArray{F("a.txt")}));
  TFileFinderObj g(T.Path(), false);
  g.ExtensionFilter->SetExtensionLists("", "", "tmp");
  // With the switch on, both b.TMP and c.tmp fall to the excluded "tmp". With it off the extension
  // is taken as spelled, so only the upper-case TMP is still excluded and c.tmp comes through.
  g.UpperCaseExtensions = false;
  ASSERT_TRUE(g.Find());
  EXPECT_EQ(Sorted(g.FileList), Sorted({F("a.txt"), F("c.tmp")}));
}

TEST_F(FileFinder, NameFilterAndTextOnly) {
  TFileFinderObj f(T.Path(), true);
  // The name e.bin lies in the range too, so its absence from the result is the work of
  // OnlyTextFiles.
  f.NameFilter->SetFilter("[a-e]", true, false);
  f.OnlyTextFiles = true;
  ASSERT_TRUE(f.Find());
  EXPECT_EQ(Sorted(f.FileList), Sorted({F("a.txt"), F("b.TMP"), F("c.tmp"), F("sub/d.txt")}));
}

TEST_F(FileFinder, AbortStopsWholeWalkButStillSorts) {
  TFileFinderObj f(T.Path(), true);
  f.SortByName = true;
  f.OnEnterFolder = [&](TFileFinderObj& s, const std::string& folder, int32_t, int32_t, int32_t, int32_t) {
    // Set from inside the callback, before any file of sub is listed. Find still returns true, so
    // a caller must look at Aborted to tell a stopped walk from a finished one.
    if (folder == F("sub/")) s.Aborted = true;
  };
  EXPECT_TRUE(f.Find());
  for (const auto& p : f.FileList) EXPECT_EQ(p.find("/sub/"), std::string::npos) << p;
  EXPECT_TRUE(std::is_sorted(f.FileList.begin(), f.FileList.end()));
}

// The sizes are 1, 3, 2 and 4 bytes for b, A, c and z/a, so the order by size differs from the
// order by name. With SortByFolder the files of the start folder come before z/a.txt; without it
// z/a.txt moves up beside A.txt, as case is ignored.
TEST_F(FileFinder, SortKeys) {
  TempDir t{"sort"};
  WriteFile(t.File("b.txt"), "1");
  WriteFile(t.File("A.txt"), "333");
  WriteFile(t.File("c.txt"), "22");
  WriteFile(t.File("z/a.txt"), "4444");
  struct Case {
    bool Name, Size, Ascending, Folder;
    TStrArray Names;
  } cases[] = {
      {true, false, true, true, {"A.txt", "b.txt", "c.txt", "z/a.txt"}},
      {true, false, true, false, {"A.txt", "z/a.txt", "b.txt", "c.txt"}},
      {false, true, true, false, {"b.txt", "c.txt", "A.txt", "z/a.txt"}},
      {false, true, false, false, {"z/a.txt", "A.txt", "c.txt", "b.txt"}},
  };
  for (const auto& c : cases) {
    TFileFinderObj f(t.Path(), true);
    f.SortByName = c.Name;
    f.SortBySize = c.Size;
    f.SortAscending = c.Ascending;
    f.SortByFolder = c.Folder;
    ASSERT_TRUE(f.Find());
    TStrArray want;
    for (const auto& n : c.Names) want.push_back(t.File(n));
    // Two records titled "a": by name without folders their order is open.
    if (c.Name && !c.Folder) {
      // The first two places are compared as a set, the remaining ones in exact order.
      EXPECT_EQ(Sorted({f.FileList[0], f.FileList[1]}), Sorted({want[0], want[1]}));
      EXPECT_EQ(TStrArray(f.FileList.begin() + 2, f.FileList.end()), TStrArray(want.begin() + 2, want.end()));
    } else {
      EXPECT_EQ(f.FileList, want);
    }
  }
}

TEST_F(FileFinder, RecordsAndFilesByExtension) {
  WriteFile(F("archive.tar.gz"), "");
  WriteFile(F("README"), "");
  WriteFile(F("x.TXT"), "");
  TFileFinderObj f(T.Path(), true);
  ASSERT_TRUE(f.Find());
  for (const auto& r : f.FileRecords) {
    if (r.FullPath == F("archive.tar.gz")) {
      // Only the last extension is cut off; a name without a dot, such as README, is its own
      // title.
      EXPECT_EQ(r.Title, "archive.tar");
      EXPECT_EQ(r.Folder, T.Path() + "/");
    }
    if (r.FullPath == F("README")) {
      EXPECT_EQ(r.Title, "README");
    }
    // Dates are day numbers in which 25569 is 1 January 1970, so a file written just now lies far
    // above 40000.
    EXPECT_GT(r.Date, 40000.0);
  }
  TStrArray files;
  f.GetFilesByExtension(files, T.Path(), "txt");
  // x.TXT is missing because the extension is matched by case here, and the two hidden txt files
  // are skipped.
  EXPECT_EQ(Sorted(files), Sorted({F("a.txt"), F("sub/d.txt")}));
  // The array still holds the two paths from the call above, so an empty result shows that the
  // call replaces its contents instead of adding to them.
  f.GetFilesByExtension(files, "", "txt");
  EXPECT_TRUE(files.empty());
}

// Links to folders are followed once; a link back up ends the walk there.
TEST(FileFinderLinks, LinkLoopEndsAndSpecialFilesAreNotOpened) {
  TempDir t{"loop"};
  WriteFile(t.File("a/x.txt"), "x");
  // Both links lead to folders the walk has already entered, the root and a itself. That is why
  // only two folders are entered below and x.txt is listed once.
  fs::create_directory_symlink(t.Path(), t.File("a/up"));
  fs::create_directory_symlink(t.File("a"), t.File("a/self"));
  fs::create_symlink(t.File("missing"), t.File("broken.txt"));
  ASSERT_EQ(::mkfifo(t.File("pipe.txt").c_str(), 0600), 0);
  TFileFinderObj f(t.Path(), true);
  f.OnlyTextFiles = true;
  int entered = 0;
  f.OnEnterFolder = [&](TFileFinderObj&, const std::string&, int32_t, int32_t, int32_t, int32_t) { ++entered; };
  ASSERT_TRUE(f.Find());  // a FIFO that were opened would block here
  EXPECT_EQ(f.FileList, (TStrArray{t.File("a/x.txt")}));
  EXPECT_EQ(entered, 2);
  // Without the text test the FIFO and the broken link are reported as files.
  TFileFinderObj g(t.Path(), true);
  ASSERT_TRUE(g.Find());
  EXPECT_EQ(Sorted(g.FileList), Sorted({t.File("a/x.txt"), t.File("broken.txt"), t.File("pipe.txt")}));
}

TEST(FileFinderSizes, TotalsAbove4GiB) {
  TempDir t{"sparse"};
  // 5 GiB, which does not fit in 32 bits. The operand must be 64 bits wide before the shift, as a
  // plain int would overflow.
  const int64_t big = int64_t{5} << 30;
  for (const char* n : {"one.bin", "two.bin"}) {
    const int fd = ::open(t.File(n).c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, big), 0);  // sparse: no blocks written
    ::close(fd);
  }
  TFileFinderObj f(t.Path(), true);
  int64_t lastTotal = 0;
  f.OnItemFoundWithDate = [&](TFileFinderObj&, const std::string&, int64_t size, int64_t total, int32_t, int32_t,
                              int32_t, int32_t, bool, TDateTime) {
    EXPECT_EQ(size, big);
    lastTotal = total;
  };
  ASSERT_TRUE(f.Find());
  EXPECT_EQ(f.TotalSize, 2 * big);
  // The running total given to the callback already includes the item being reported, so the last
  // one equals TotalSize.
  EXPECT_EQ(lastTotal, 2 * big);
  ASSERT_EQ(f.FileRecords.size(), 2u);
  EXPECT_EQ(f.FileRecords[0].Size, big);
}

TEST(FileFinderText, BinaryPrefixTest) {
  TempDir t{"bin"};
  // Samples containing NULs carry an explicit length; without it the string would end at the first
  // NUL and the case would test something else.
  struct Case {
    std::string Data;
    bool Binary;
  } cases[] = {{"plain text\r\n\t", false},
               {std::string("a\0b", 3), true},
               {std::string("\xFF\xFEh\0i\0", 6), false},
               {"", false},
               {std::string(70000, 'a') + '\x01', false},  // beyond the prefix
               // Wide text without a mark is text; a control character in it is not.
               {std::string("h\0i\0\n\0", 6), false},
               {std::string("\0\0\0h\0\0\0i\0\0\0\n", 12), false},
               {std::string("h\0\x01\0i\0", 6), true},
               // Stray NULs leave 8-bit text 8-bit, and NULs are no text.
               {std::string("#FF0000\n\0\0\0#00FF00\n", 19), true}};
  for (const auto& c : cases) {
    WriteFile(t.File("f"), c.Data);
    EXPECT_EQ(IsBinaryFilePrefix(t.File("f")), c.Binary) << c.Data.size();
  }
  // A folder cannot be read as a file and counts as not binary.
  EXPECT_FALSE(IsBinaryFilePrefix(t.Path()));
}

// The prefix judges as the whole file does: wide text without a mark in any
// script is text, 8-bit text with stray NULs is not.
TEST(FileFinderText, BinaryPrefixAgreesWithTheWholeFile) {
  TempDir t{"bin"};
  for (const auto& c : TextSamples()) {
    SCOPED_TRACE(c.Name);
    WriteFile(t.File("f"), c.Bytes);
    // Each function is held to the sample's own verdict, so the two cannot pass by agreeing on a
    // wrong answer.
    EXPECT_EQ(IsBinaryFilePrefix(t.File("f")), c.Binary);
    EXPECT_EQ(IsBinaryFile(t.File("f")), c.Binary);
  }
}

// Wide text without a mark in every living script's letters, short and
// long, in both byte orders, passes the only-text test.
TEST(FileFinderText, WideTextInEveryLetterBlockIsText) {
  TempDir t{"bin"};
  // A fixed start makes every run use the same texts, while the increment below gives each sample
  // a different one.
  uint32_t seed = 7;
  for (const auto& block : ScriptBlocks()) {
    for (size_t length : {60, 2000}) {
      for (bool big : {false, true}) {
        SCOPED_TRACE(std::string(block.Name) + (big ? " UTF-16BE " : " UTF-16LE ") + std::to_string(length));
        WriteFile(t.File("f"), SampleWide(ScriptText(block, length, !big, ++seed), 2, big));
        EXPECT_FALSE(IsBinaryFilePrefix(t.File("f")));
      }
    }
  }
}

}  // namespace

namespace {

TEST(FileFinderDates, FileTimesAsLocalDays) {
  // The expected days are in UTC, so the zone is fixed, and tzset makes the C library take up the
  // changed variable.
  ScopedEnv tz("TZ", std::string("UTC0"));
  ::tzset();
  // 129600 seconds are 1.5 days, giving 25569 + 1.5 = 25570.5. The third case adds 900 seconds and
  // half a second in nanoseconds, so fractions must survive.
  struct Case {
    time_t Seconds;
    long Nanos;
    double Days;
  } cases[] = {{0, 0, 25569.0}, {129600, 0, 25570.5}, {129600 + 900, 500000000, 25570.5 + 900.5 / 86400}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FileTimeToDateTime({c.Seconds, c.Nanos}), c.Days) << c.Seconds;
}

}  // namespace

// Every file under /usr through the only-text filter's judgement and the
// detection of its first 64 KiB: no file that starts as a binary format
// does (programs, libraries and static archives, compressed files,
// pictures, message catalogues) is called text, and no binary file is
// called UTF-32 (the static archives' symbol tables and glibc's locale
// files are tables of 32-bit numbers, no text). Prints how many files it
// judged.
TEST(FileFinderText, NoFileUnderUsrIsMistaken) {
  std::error_code ec;
  if (!fs::is_directory("/usr", ec)) GTEST_SKIP() << "no /usr";
  // Some literals are split because a hex escape takes in every hex digit that follows: the E of
  // ELF or the 7 of 7zXZ would otherwise become part of the escape.
  static const std::string magics[] = {std::string("\x7F" "ELF", 4),  std::string("!<arch>\n"),
                                       std::string("\x1F\x8B", 2),    std::string("BZh"),
                                       std::string("\xFD" "7zXZ", 5), std::string("\x28\xB5\x2F\xFD", 4),
                                       std::string("\x89PNG", 4),     std::string("\xFF\xD8\xFF", 3),
                                       std::string("GIF8"),           std::string("\xDE\x12\x04\x95", 4),
                                       std::string("\x95\x04\x12\xDE", 4), std::string("SQLite format 3")};
  size_t judged = 0, binaryFormat = 0;
  std::vector<std::string> calledText, calledUTF32;
  std::string head;
  for (auto it = fs::recursive_directory_iterator("/usr", fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_regular_file follows links, so links need their own test; otherwise a linked file would
    // be judged again under a second path.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string path = it->path().string();
    // O_NONBLOCK keeps the open from waiting should the path have become a FIFO since the check
    // above. Files that may not be read are passed over and not counted.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    head.resize(64 * 1024);
    size_t got = 0;
    // One read may return less than asked, so it repeats until the buffer is full or read returns
    // zero or an error.
    for (ssize_t n; got < head.size() && (n = ::read(fd, head.data() + got, head.size() - got)) > 0;)
      got += static_cast<size_t>(n);
    ::close(fd);
    head.resize(got);
    ++judged;
    const int32_t id = DetectEncodingOfBytes(head, false);
    // Text that says it is UTF-32 by its mark (a detector's own samples) is.
    const bool marked = head.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) == 0 ||
                        head.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0;
    // Beyond its first bytes: an empty archive is its 8-byte header alone.
    const bool binary = head.size() > 64 && std::any_of(std::begin(magics), std::end(magics), [&](const std::string& m) {
      return head.compare(0, m.size(), m) == 0;
    });
    // UTF-32 is a mistake if the file starts as a known binary format or if its decoded text has
    // binary content. The mask cuts the head to whole 4-byte units, 1003 bytes to 1000 for
    // example, so that a split last character does not count as binary.
    if ((id == 12000 || id == 12001) && !marked &&
        (binary || HasBinaryContent(DecodeTextBytes(head.substr(0, head.size() & ~size_t{3}), id))))
      calledUTF32.push_back(path);
    if (!binary) continue;
    ++binaryFormat;
    if (!IsBinaryFilePrefix(path)) calledText.push_back(path);
  }
  std::printf("/usr: %zu files judged, %zu of a binary format; called text: %zu, called UTF-32: %zu\n", judged,
              binaryFormat, calledText.size(), calledUTF32.size());
  // At most 20 paths of each kind are listed to keep the output short; the checks on the whole
  // lists below decide the result.
  for (size_t i = 0; i < calledText.size() && i < 20; ++i) ADD_FAILURE() << "called text: " << calledText[i];
  for (size_t i = 0; i < calledUTF32.size() && i < 20; ++i) ADD_FAILURE() << "called UTF-32: " << calledUTF32[i];
  EXPECT_TRUE(calledText.empty());
  EXPECT_TRUE(calledUTF32.empty());
}
