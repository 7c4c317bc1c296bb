#include "files/QelFileAndDirFuncs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// a (10 bytes), b (20), s/c (5), s/t/ (empty), .x (7), .h/y (3)
class FolderStats : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(T.File("a"), std::string(10, 'a'));
    WriteFile(T.File("b"), std::string(20, 'b'));
    WriteFile(T.File("s/c"), std::string(5, 'c'));
    fs::create_directory(T.File("s/t"));
  }
  TempDir T{"stats"};
};

struct Counts {
  int32_t Files = -1, Folders = -1, Depth = -1;
  int64_t Size = -1;
  bool Ok = false;
  bool operator==(const Counts&) const = default;
};

Counts Stat(const std::string& f, bool recursive, bool hidden) {
  Counts c;
  c.Ok = GetFolderStatistics(f, c.Files, c.Folders, c.Size, c.Depth, recursive, hidden);
  return c;
}

TEST_F(FolderStats, CountsSizesAndDepths) {
  EXPECT_EQ(Stat(T.Path(), true, false), (Counts{3, 2, 2, 35, true}));
  EXPECT_EQ(Stat(T.Path(), false, false), (Counts{2, 1, 1, 30, true}));
  EXPECT_EQ(Stat(T.File("s/t"), true, false), (Counts{0, 0, 0, 0, true}));
  EXPECT_EQ(Stat(T.File("missing"), true, false), (Counts{0, 0, 0, 0, false}));
  WriteFile(T.File(".x"), std::string(7, 'x'));
  WriteFile(T.File(".h/y"), "yyy");
  EXPECT_EQ(Stat(T.Path(), true, false), (Counts{3, 2, 2, 35, true}));
  EXPECT_EQ(Stat(T.Path(), true, true), (Counts{5, 3, 2, 45, true}));

  int32_t filesAll, filesDirect, foldersAll, foldersDirect, depth;
  int64_t size;
  ASSERT_TRUE(GetFolderStatisticsDetailed(T.Path(), filesAll, filesDirect, foldersAll, foldersDirect, size, depth,
                                          false));
  EXPECT_EQ(filesAll, 3);
  EXPECT_EQ(filesDirect, 2);
  EXPECT_EQ(foldersAll, 2);
  EXPECT_EQ(foldersDirect, 1);
  EXPECT_EQ(size, 35);
  EXPECT_EQ(depth, 2);
  EXPECT_FALSE(GetFolderStatisticsDetailed(T.File("a"), filesAll, filesDirect, foldersAll, foldersDirect, size,
                                           depth, false));
  EXPECT_EQ(filesAll + filesDirect + foldersAll + foldersDirect + depth + size, 0);
}

TEST_F(FolderStats, LinksSpecialFilesAndLoops) {
  fs::create_directory_symlink(T.Path(), T.File("s/up"));  // loop back to the top
  fs::create_symlink(T.File("a"), T.File("alink"));        // counts as a file
  fs::create_symlink(T.File("gone"), T.File("broken"));    // not listed
  ASSERT_EQ(::mkfifo(T.File("fifo").c_str(), 0600), 0);    // not listed
  const Counts c = Stat(T.Path(), true, false);
  EXPECT_TRUE(c.Ok);
  EXPECT_EQ(c.Files, 4);
  EXPECT_EQ(c.Size, 45);
  EXPECT_EQ(c.Folders, 3);  // s, s/t, and the link s/up (entered once only)
}

TEST(Subfolders, ListsNonHiddenFoldersWithChildFlag) {
  TempDir t{"subs"};
  fs::create_directories(t.File("one/inner"));
  fs::create_directories(t.File("two"));
  fs::create_directories(t.File(".hidden/x"));
  fs::create_directories(t.File("three/.only"));
  WriteFile(t.File("file"), "");
  fs::create_directory_symlink(t.File("one"), t.File("link"));
  TDirInfoRecArr subs{{"old", "old", true}};
  GetSubfolders(subs, t.Path());
  ASSERT_EQ(subs.size(), 4u);
  struct Want {
    const char* Name;
    bool Has;
  } want[] = {{"link", true}, {"one", true}, {"three", false}, {"two", false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(subs[i].Name, want[i].Name);
    EXPECT_EQ(subs[i].Path, t.File(want[i].Name));
    EXPECT_EQ(subs[i].HasSubfolders, want[i].Has) << want[i].Name;
  }
  EXPECT_FALSE(FolderHasSubfolders(t.File("three")));
  EXPECT_TRUE(FolderHasSubfolders(t.Path() + "/"));
  GetSubfolders(subs, t.File("file"));
  EXPECT_TRUE(subs.empty());
  EXPECT_EQ(GetVolumeNameOfDrive('/'), "/");
}

// The collation of one language for a test's time; false when the system
// has not got it.
class CollationOf {
 public:
  explicit CollationOf(const char* ALocale) {
    FCollate = std::setlocale(LC_COLLATE, nullptr);
    FType = std::setlocale(LC_CTYPE, nullptr);
    Ok = std::setlocale(LC_COLLATE, ALocale) && std::setlocale(LC_CTYPE, ALocale);
  }
  ~CollationOf() {
    std::setlocale(LC_COLLATE, FCollate.c_str());
    std::setlocale(LC_CTYPE, FType.c_str());
  }
  bool Ok = false;

 private:
  std::string FCollate, FType;
};

// Listed as the desktop's file chooser lists them, whatever order the
// directory keeps: letter case ignored (other scripts' too), numbers by
// their value, a name that is no UTF-8 by its displayable text, and names
// equal but for case by their bytes.
TEST(Subfolders, ListedByNameAsTheDesktopListsThem) {
  // Code-point collation: the order does not hang on the languages installed.
  CollationOf language("C.UTF-8");
  ASSERT_TRUE(language.Ok);
  const std::vector<std::string> want{"A",    "a",      "apple",  "bad\xff", "Banana", "cherry",
                                      "file1", "file2", "File10", "zeta",     "\xc3\x89mile",
                                      "\xcf\x89mega9", "\xce\xa9mega10"};
  TempDir t{"byname"};
  // Made in an order of their own; the directory keeps yet another.
  for (size_t i : {7u, 12u, 0u, 3u, 10u, 5u, 1u, 9u, 11u, 4u, 8u, 2u, 6u}) {
    fs::create_directories(t.File(want[i]));
    if (i % 2 == 0) fs::create_directory(t.File(want[i] + "/inner"));
  }
  TDirInfoRecArr subs;
  GetSubfolders(subs, t.Path());
  std::vector<std::string> names;
  for (const TDirInfoRec& s : subs) names.push_back(s.Name);
  EXPECT_EQ(names, want);
  for (size_t i = 0; i < subs.size(); ++i) {
    EXPECT_EQ(subs[i].Path, t.File(subs[i].Name));
    EXPECT_EQ(subs[i].HasSubfolders, FolderHasSubfolders(subs[i].Path)) << subs[i].Name;
  }
}

// In a language whose collation places accented letters beside their base
// letter, the keys follow it, as the desktop does.
TEST(Subfolders, NamesFollowTheCollationOfTheLanguage) {
  CollationOf language("de_DE.UTF-8");
  if (!language.Ok) GTEST_SKIP() << "no German locale on this system";
  const struct {
    const char *Before, *After;
  } cases[] = {{"\xc3\x84pfel", "Birne"}, {"\xc3\xa4pfel", "Apfelsine"}, {"Datei9", "datei10"}, {"zimt", "Zitrone"}};
  for (const auto& c : cases)
    EXPECT_LT(FileNameSortKey(c.Before), FileNameSortKey(c.After)) << c.Before << " before " << c.After;
}

// Permission bits do not stop root, so this runs only for other users.
TEST(Subfolders, UnreadableFolderContributesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  TempDir t{"noread"};
  WriteFile(t.File("closed/f"), "12345");
  WriteFile(t.File("open/g"), "12");
  fs::permissions(t.File("closed"), fs::perms::none);
  const Counts c = Stat(t.Path(), true, false);
  EXPECT_EQ(c, (Counts{1, 2, 1, 2, true}));
  EXPECT_FALSE(FolderHasSubfolders(t.File("closed")));
}

}  // namespace
