#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <set>
#include <vector>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "core/QelBasic.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Numbers and enumeration texts
// ---------------------------------------------------------------------------

TEST(QelBasicFiles, StrToFloatAnySep) {
  struct Case {
    std::string text;
    double expected;  // -99 is the default
  };
  const Case cases[] = {
      {" 3,5 ", 3.5},  {"3.5", 3.5},   {"-0,25", -0.25}, {"+2", 2.0},      {".5", 0.5},
      {"5.", 5.0},     {"1e3", 1000},  {"1,5E-1", 0.15}, {"1,5,5", -99},   {"1,234,567.5", -99},
      {"1.5.5", -99},  {"", -99},      {"   ", -99},    {"abc", -99},     {"3,5x", -99},
      {"inf", -99},    {"nan", -99},   {"1e999", -99},  {"0x10", -99},    {"e5", -99},
      {"1e", -99},     {"-", -99},     {".", -99},      {"1 000", -99},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrToFloatAnySep(c.text, -99), c.expected) << c.text;
}

TEST(QelBasicFiles, EnumerationTexts) {
  const std::pair<TSizeType, const char*> sizes[] = {
      {sizeTypeBestUnit, "BestUnit"}, {sizeTypeByte, "Byte"}, {sizeTypeKB, "KB"},
      {sizeTypeMB, "MB"},             {sizeTypeGB, "GB"},     {sizeTypeTB, "TB"},
  };
  for (const auto& [type, text] : sizes) {
    EXPECT_EQ(SizeTypeToStr(type), text);
    EXPECT_EQ(StrToSizeType(text, sizeTypeGB), type);
  }
  EXPECT_EQ(SizeTypeToStr(static_cast<TSizeType>(6)), "");
  EXPECT_EQ(SizeTypeToStr(static_cast<TSizeType>(-1)), "");
  EXPECT_EQ(StrToSizeType("kb", sizeTypeMB), sizeTypeMB);
  EXPECT_EQ(StrToSizeType(" KB", sizeTypeMB), sizeTypeMB);

  const std::pair<TFontStyleType, const char*> styles[] = {
      {fstRegular, "regular"}, {fstBold, "bold"}, {fstItalic, "italic"}, {fstBoldItalic, "bold-italic"}};
  for (const auto& [style, text] : styles) {
    EXPECT_EQ(FontStyleTypeToStr(style), text);
    EXPECT_EQ(StrToFontStyleType(text), style);
  }
  EXPECT_EQ(FontStyleTypeToStr(static_cast<TFontStyleType>(9)), "regular");
  EXPECT_EQ(StrToFontStyleType("Bold"), fstRegular);
  EXPECT_EQ(IntToFontStyleType(3), 3);
  EXPECT_EQ(IntToFontStyleType(4), -1);
  EXPECT_EQ(IntToFontStyleType(-1), -1);

  EXPECT_EQ(BoolToInt(true), 1);
  EXPECT_EQ(BoolToInt(false), 0);
  EXPECT_EQ(BoolToIntStr(true), "1");
  EXPECT_EQ(BoolToIntStr(false), "0");
}

TEST(QelBasicFiles, FormatFileSizeChoosesTheUnitByDigitCount) {
  struct Case {
    int64_t size;
    std::string expected;
  };
  const Case cases[] = {
      {0, "0 Byte"},
      {999, "999 Byte"},
      {1000, "0.977 KB"},
      {1023, "0.999 KB"},
      {1024, "1.000 KB"},
      {1048575, "1.000 MB"},
      {1500000000, "1.397 GB"},
      {1024LL * 1024 * 1024 * 1024 * 1500, "1,500.000 TB"},
      {INT64_MAX, "8,388,608.000 TB"},
      {-5, "-5 Byte"},
      {-999, "-0.976 KB"},  // the minus sign counts as a character
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFileSize(c.size), c.expected) << c.size;
}

TEST(QelBasicFiles, FormatFileSizeAs) {
  struct Case {
    int64_t size;
    TSizeType type;
    int32_t decimals;
    bool unit, thousands;
    std::string expected;
  };
  const Case cases[] = {
      {1536, sizeTypeKB, 0, false, false, "1"},  // integer quotient
      {1536, sizeTypeKB, 1, false, false, "1.5"},
      {1536, sizeTypeKB, 0, false, true, "2"},  // rounded
      {1023, sizeTypeBestUnit, 0, true, false, "1023 Byte"},
      {1024, sizeTypeBestUnit, 0, true, false, "1 KB"},
      {1024 * 1024, sizeTypeBestUnit, 2, true, false, "1.00 MB"},
      {1024LL * 1024 * 1024, sizeTypeBestUnit, 0, true, false, "1 GB"},
      {1024LL * 1024 * 1024 * 1024, sizeTypeBestUnit, 0, true, false, "1 TB"},
      {1234567, sizeTypeByte, 2, false, false, "1234567"},  // bytes never get decimals
      {1234567, sizeTypeByte, 0, true, true, "1,234,567 Byte"},
      {5 * 1024LL * 1024 * 1024, sizeTypeKB, 1, true, true, "5,242,880.0 KB"},
      {-1536, sizeTypeKB, 0, false, false, "-1"},  // truncated toward zero
      {1536, static_cast<TSizeType>(7), 1, true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFileSizeAs(c.size, c.type, c.decimals, c.unit, c.thousands), c.expected) << c.size;
}

TEST(QelBasicFiles, FormatAspectRatio) {
  struct Case {
    int32_t w, h, mode;
    bool largerFirst;
    std::string expected;
  };
  const Case cases[] = {
      {1920, 1080, 0, false, "16:9"},  {1080, 1920, 0, true, "16:9"},  {1080, 1920, 0, false, "9:16"},
      {1366, 768, 0, false, "1.78"},   {1366, 768, 2, false, "683:384"}, {1024, 1000, 0, false, "1.02"},
      {800, 600, 0, false, "4:3"},     {600, 800, 0, false, "3:4"},    {600, 800, 2, true, "4:3"},
      {0, 600, 0, false, ""},          {600, 0, 1, false, ""},         {500, 500, 1, false, "1.00"},
      {500, 500, 0, false, "1:1"},     {600, 800, 1, false, "0.75"},   {600, 800, 1, true, "1.33"},
      {768, 1366, 0, true, "1.78"},    {768, 1366, 0, false, "0.56"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatAspectRatio(c.w, c.h, c.mode, c.largerFirst, ":"), c.expected) << c.w << "x" << c.h;
  EXPECT_EQ(FormatAspectRatio(1920, 1080, 2, false, " / "), "16 / 9");
}

TEST(QelBasicFiles, GreatestCommonDivisor) {
  EXPECT_EQ(GreatestCommonDivisor(1920, 1080), 120);
  EXPECT_EQ(GreatestCommonDivisor(1080, 1920), 120);
  EXPECT_EQ(GreatestCommonDivisor(17, 5), 1);
  EXPECT_EQ(GreatestCommonDivisor(INT_MIN, -1), -1);  // no overflow trap
}

// ---------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------

TEST(QelBasicFiles, FileNameParts) {
  struct Case {
    std::string path, title, nameNoExt, extNoDot;
  };
  const Case cases[] = {
      {"/home/user/photo.jpg", "photo", "photo", "jpg"},
      {"archive.tar.gz", "archive.tar", "archive", "gz"},
      {"/a.b/file", "file", "file", ""},
      {"file.", "file", "file", ""},
      {".profile", "", "", "profile"},
      {"C:\\dir.x\\read.me", "read", "read", "me"},
      {"dir/", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFileTitle(c.path), c.title) << c.path;
    EXPECT_EQ(ExtractFileNameNoExt(c.path), c.nameNoExt) << c.path;
    EXPECT_EQ(ExtractFileExtNoDot(c.path), c.extNoDot) << c.path;
  }
}

TEST(QelBasicFiles, HasFileExt) {
  struct Case {
    std::string path, ext;
    bool expected;
  };
  const Case cases[] = {
      {"notes.txt", "txt", true},      {"notes.txt", ".txt", true},   {"NOTES.TXT", ".txt", true},
      {"notes.txt", "TXT", true},      {"notes.txt", "tx", false},    {"notes", "", true},
      {"notes.txt", "", false},        {".profile", "", true},        {".profile", "profile", false},
      {"a.b/notes", "b/notes", false}, {"/a.b/notes", "", true},      {"x.tar.gz", "gz", true},
      {"x.tar.gz", "tar.gz", false},   {"x.ÄÖ", "äö", false},  // letters beyond ASCII keep their case
  };
  for (const Case& c : cases) EXPECT_EQ(HasFileExt(c.path, c.ext), c.expected) << c.path << " " << c.ext;
}

TEST(QelBasicFiles, SplitFileExtRebuildsThePath) {
  struct Case {
    std::string path, noExt, ext;
    bool ok;
  };
  const Case cases[] = {
      {"/home/u/photo.jpg", "/home/u/photo", "jpg", true},
      {"/home/u.v/photo", "/home/u.v/photo", "", false},
      {"x.tar.gz", "x.tar", "gz", true},
      {"file.", "file", "", false},
      {"a.b\\c", "a.b\\c", "", false},
  };
  for (const Case& c : cases) {
    std::string noExt = "junk", ext = "junk";
    EXPECT_EQ(SplitFileExt(c.path, noExt, ext), c.ok) << c.path;
    EXPECT_EQ(noExt, c.noExt) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}

TEST(QelBasicFiles, SplitFilePath) {
  struct Case {
    std::string path;
    bool ok;
    std::string folder, name, ext;
  };
  const Case cases[] = {
      {"/home/user/photo.jpg", true, "/home/user", "photo", "jpg"},
      {"photo.jpg", false, "", "photo", "jpg"},
      {"/f/archive.tar.gz", true, "/f", "archive.tar", "gz"},
      {"/photo.jpg", true, "", "photo", "jpg"},
      {"/home/my.folder/README", false, "", "", ""},  // the folder's dot is no extension
      {"README", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string folder = "junk", name = "junk", ext = "junk";
    EXPECT_EQ(SplitFilePath(c.path, folder, name, ext), c.ok) << c.path;
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}

TEST(QelBasicFiles, GetPathFolderNameAndDepth) {
  const std::string path = "/home/user/docs/file.txt";
  const std::pair<int32_t, std::string> cases[] = {
      {-1, "docs"}, {-2, "user"}, {-3, "home"}, {-4, ""}, {-99, ""},
      {0, ""},      {1, "home"},  {3, "docs"},  {4, ""},
  };
  for (const auto& [index, expected] : cases) EXPECT_EQ(GetPathFolderName(path, index), expected) << index;
  EXPECT_EQ(GetPathFolderName("/home/user/docs/", -1), "user");  // a trailing "/" is dropped first
  EXPECT_EQ(GetPathFolderName("a/b/file", -2), "a");
  EXPECT_EQ(GetPathFolderName("file", -1), "");
  EXPECT_EQ(GetPathFolderName("", 0), "");

  EXPECT_EQ(GetPathDepth("/a/b/c"), 2);
  EXPECT_EQ(GetPathDepth("/a"), 0);
  EXPECT_EQ(GetPathDepth("abc"), 0);
  EXPECT_EQ(GetPathDepth("a\\b\\c"), 0);
}

TEST(QelBasicFiles, InvalidFileNameCharacters) {
  TStrArray chars{"old"};
  GetInvalidFileNameChars(chars);
  EXPECT_EQ(chars, (TStrArray{"/", "\\", ":", "*", "?", "\"", ">", "<", "|"}));
  EXPECT_EQ(GetInvalidFileNameCharsText(" "), "/ \\ : * ? \" > < |");
  EXPECT_EQ(GetInvalidFileNameCharsText(""), "/\\:*?\"><|");
  for (const std::string& c : chars) EXPECT_FALSE(IsValidFileName("name" + c + "x")) << c;
  EXPECT_TRUE(IsValidFileName(""));
  EXPECT_TRUE(IsValidFileName("my list (2).al"));
}

TEST(QelBasicFiles, PathIsDirectory) {
  const TempDir tmp("qelbasic");
  const fs::path dir = tmp.Path();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "file.txt") << "x";
  fs::create_directory_symlink(dir / "sub", dir / "link");

  EXPECT_TRUE(PathIsDirectory(dir.string()));
  EXPECT_TRUE(PathIsDirectory((dir / "sub").string() + "/"));
  EXPECT_TRUE(PathIsDirectory((dir / "link").string()));
  EXPECT_FALSE(PathIsDirectory((dir / "file.txt").string()));
  EXPECT_FALSE(PathIsDirectory((dir / "missing").string()));
  EXPECT_FALSE(PathIsDirectory(""));
  EXPECT_TRUE(PathIsDirectory("/"));
  EXPECT_FALSE(PathIsDirectory((dir / "sub").string() + std::string(1, '\0') + "x"));
}

// ---------------------------------------------------------------------------
// Files on disk
// ---------------------------------------------------------------------------

namespace {

size_t EntryCount(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

}  // namespace

TEST(QelBasicFiles, FileExistsAndForceDirectories) {
  const TempDir tmp("qelbasic");
  const fs::path dir = tmp.Path();
  std::ofstream(dir / "file.txt") << "x";
  EXPECT_TRUE(FileExists((dir / "file.txt").string()));
  EXPECT_FALSE(FileExists(dir.string()));
  EXPECT_FALSE(FileExists((dir / "missing").string()));
  EXPECT_FALSE(FileExists(""));

  EXPECT_TRUE(ForceDirectories((dir / "a/b/c").string()));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(ForceDirectories((dir / "a/b/c").string()));       // already there
  EXPECT_FALSE(ForceDirectories((dir / "file.txt/sub").string()));  // a file stands in the way
  EXPECT_FALSE(ForceDirectories(""));
}

TEST(QelBasicFiles, ReadFileBytesRefusesWhatItShouldNotRead) {
  const TempDir tmp("qelbasic");
  const fs::path dir = tmp.Path();
  std::ofstream(dir / "ten", std::ios::binary) << std::string("0123456789");
  std::ofstream(dir / "empty", std::ios::binary);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    uint64_t cap;
    bool ok;
  } cases[] = {
      {"ten", 10, true},      {"ten", 9, false},   {"ten", UINT64_MAX, true}, {"empty", 0, true},
      {"missing", 100, false}, {"", 100, false},    {"fifo", 100, false},      // would block if opened for good
  };
  for (const auto& c : cases) {
    std::string data = "stale";
    const std::string name = *c.name ? (dir / c.name).string() : dir.string();
    EXPECT_EQ(ReadFileBytes(name, data, c.cap), c.ok) << c.name << " " << c.cap;
    EXPECT_EQ(data, c.ok ? ReadFile(name) : "") << c.name;
  }
}

// A link that names no file yet stays a link: the file is made where it
// points (relative to the link's folder, through a chain of links), or
// nothing is written when it cannot be; a loop of links writes nothing.
TEST(QelBasicFiles, WriteFileAtomicThroughDanglingLinks) {
  const TempDir tmp("qelbasic");
  const fs::path dir = tmp.Path();
  fs::create_directory(dir / "real");
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link, target
    const char* written;  // where the data lands; nullptr: nothing written
  } cases[] = {
      {"absolute", {{"a.cfg", "@/real/a.txt"}}, "real/a.txt"},
      {"relative", {{"b.cfg", "real/b.txt"}}, "real/b.txt"},
      {"chain", {{"c.cfg", "c2.cfg"}, {"c2.cfg", "real/c.txt"}}, "real/c.txt"},
      {"missing folder", {{"d.cfg", "nowhere/d.txt"}}, nullptr},
      {"loop", {{"e.cfg", "e2.cfg"}, {"e2.cfg", "e.cfg"}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, to] : c.links) {
      const std::string target = to[0] == '@' ? dir.string() + (to + 1) : std::string(to);
      fs::create_symlink(target, dir / link);
    }
    const fs::path name = dir / c.links.front().first;
    EXPECT_EQ(WriteFileAtomic(name.string(), "new"), c.written != nullptr);
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    if (c.written) {
      EXPECT_EQ(ReadFile(dir / c.written), "new");
    }
  }
  // Nothing else was made, and no temporary file stayed.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "real")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(QelBasicFiles, WriteFileAtomicReplacesOnlyWritableRegularFiles) {
  const TempDir tmp("qelbasic");
  const fs::path dir = tmp.Path();
  const fs::path file = dir / "private.cfg";
  std::ofstream(file) << "old";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(file, dir / "link.cfg");

  ASSERT_TRUE(WriteFileAtomic((dir / "link.cfg").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  fs::create_directory(dir / "folder");
  for (const std::string& bad : {std::string(), (dir / "folder").string(), std::string("/dev/null"),
                                 (dir / "missing/x.cfg").string()})
    EXPECT_FALSE(WriteFileAtomic(bad, "x")) << bad;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A writer that fails or throws leaves the old file and no temporary file.
  EXPECT_FALSE(WriteFileAtomicWith(file.string(), [](int fd) { return WriteAllBytes(fd, "half") && false; }));
  EXPECT_THROW(WriteFileAtomicWith(file.string(), [](int) -> bool { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(EntryCount(dir), 3u);

  if (::geteuid() != 0) {  // root may write anything
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_FALSE(WriteFileAtomic(file.string(), "replaced"));
    EXPECT_EQ(ReadFile(file), "new");
  }
}

// Told beforehand, FileReplaceable answers what the write then does (with
// missing folders made first, as a settings save makes them).
TEST(QelBasicFiles, FileReplaceableAnswersAsTheWriteDoes) {
  const TempDir tmp("qelbasic");
  const fs::path dir = tmp.Path();
  const bool root = ::geteuid() == 0;  // root may write anything
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool replaceable;
  } cases[] = {
      {"nothing there", [](const fs::path&) {}, true},
      {"a file", [](const fs::path& p) { WriteFile(p, "old"); }, true},
      {"in missing folders", [](const fs::path&) {}, true},
      {"a link to a file", [&](const fs::path& p) {
         WriteFile(dir / "real.cfg", "old");
         fs::create_symlink(dir / "real.cfg", p);
       }, true},
      {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(dir / "none.cfg", p); }, true},
      {"a loop of links", [](const fs::path& p) {
         fs::create_symlink(p.string() + ".2", p);
         fs::create_symlink(p, p.string() + ".2");
       }, false},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "x"); }, false},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
      {"a read-only file", [](const fs::path& p) {
         WriteFile(p, "old");
         fs::permissions(p, fs::perms::owner_read);
       }, root},
      {"in a read-only folder", [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         fs::permissions(p.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       }, root},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / ("case" + std::to_string(++n)) / (std::string(c.name) == "in missing folders" ? "a/b" : "");
    fs::create_directories(dir / ("case" + std::to_string(n)));
    const fs::path file = folder / "start.cfg";
    c.make(file);
    EXPECT_EQ(FileReplaceable(file.string()), c.replaceable);
    EXPECT_EQ(ForceDirectories(folder.string()) && WriteFileAtomic(file.string(), "new"), c.replaceable);
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, ec);
  }
}

// Names of the files of a folder that look like a save's temporary file.
std::vector<std::string> TempLeftovers(const fs::path& ADir) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(ADir)) {
    const std::string n = e.path().filename().string();
    if (n.starts_with(".~") && n.ends_with(".tmp")) r.push_back(n);
  }
  return r;
}

// A process id that has just ended.
pid_t GonePid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// A save killed at any moment leaves the old or the new file whole, and the
// temporary file it leaves goes with the next save into the folder.
TEST(QelBasicFiles, KilledSavesLeaveWholeFilesAndNoLitter) {
  const TempDir tmp("qelkill");
  const fs::path dir = tmp.Path();
  const fs::path target = dir / "settings.cfg";
  const std::string oldData(1 << 20, 'o'), newData((3 << 20) + 7, 'n');
  std::mt19937 rng(20261214);
  int interrupted = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WriteFileAtomic(target.string(), oldData));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) WriteFileAtomic(target.string(), newData);
    }
    // On a busy machine the writer may not have run at all yet: the kill
    // comes once it is inside a save.
    for (int wait = 0; wait < 2000 && TempLeftovers(dir).empty(); ++wait) ::usleep(5000);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = ReadFile(target);
    EXPECT_TRUE(now == oldData || now == newData) << "size " << now.size();
    if (!TempLeftovers(dir).empty()) ++interrupted;
    ASSERT_TRUE(WriteFileAtomic((dir / "other.cfg").string(), "x"));
    EXPECT_EQ(TempLeftovers(dir), std::vector<std::string>{});
  }
  EXPECT_GT(interrupted, 0);  // some kills did land within a save
}

// Only our own temporary files of gone writers are removed.
TEST(QelBasicFiles, SaveRemovesOnlyStaleTemporaryFiles) {
  const TempDir tmp("qelstale");
  const fs::path dir = tmp.Path();
  const std::string gone = std::to_string(GonePid());
  const std::string self = std::to_string(::getpid());
  // A live writer that holds its file's lock; its process id is one this
  // test cannot see as alive when it is ended, so the lock alone must count.
  const std::string lockedName = ".~locked.cfg." + gone + "-1.tmp";
  const int lockedFd = ::open((dir / lockedName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lockedFd, 0);
  ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {".~a.cfg." + gone + "-0.tmp", true},
      {".~x." + gone + "-12.tmp", true},
      {".~a.b.c.cfg." + gone + "-3.tmp", true},
      {".~a.cfg." + self + "-900.tmp", false},  // this process may be writing it
      {lockedName, false},
      {".~a.cfg.tmp", false},
      {".~a.cfg." + gone + ".tmp", false},
      {".~a.cfg.x" + gone + "-0.tmp", false},
      {".~." + gone + "-0.tmp", false},
      {"~a.cfg." + gone + "-0.tmp", false},
      {".~a.cfg." + gone + "-0.tmp.bak", false},
      {"a.cfg." + gone + "-0.tmp", false},
  };
  for (const Case& c : cases)
    if (c.name != lockedName) WriteFile(dir / c.name, "t");
  fs::create_directory(dir / (".~dir.cfg." + gone + "-0.tmp"));  // not a regular file
  ASSERT_TRUE(WriteFileAtomic((dir / "a.cfg").string(), "saved"));
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(dir / c.name), c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir / (".~dir.cfg." + gone + "-0.tmp")));
  EXPECT_EQ(ReadFile(dir / "a.cfg"), "saved");
  ::close(lockedFd);
  ASSERT_TRUE(WriteFileAtomic((dir / "a.cfg").string(), "again"));
  EXPECT_FALSE(fs::exists(dir / lockedName));  // its writer is gone now
}

// ---------------------------------------------------------------------------
// Program and command line
// ---------------------------------------------------------------------------

class QelBasicCmdLine : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = GetCmdLineItems(); }
  void TearDown() override { SetCmdLineItems(saved_); }
  TStrArray saved_;
};

TEST_F(QelBasicCmdLine, DefaultsComeFromTheRunningProgram) {
  const TStrArray items = GetCmdLineItems();
  ASSERT_FALSE(items.empty());
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(items[0], exe.string());
  EXPECT_EQ(GetAppDir(), exe.parent_path().string() + "/");
  EXPECT_EQ(GetProgramDir(), GetAppDir());
}

TEST_F(QelBasicCmdLine, SwitchesMatchExactlyAndNeverTheProgram) {
  SetCmdLineItems({"-hide", "-tray", "file.tlx", "-WAIT750"});
  EXPECT_TRUE(HasCmdLineSwitch("-tray"));
  EXPECT_TRUE(HasCmdLineSwitch("file.tlx"));
  EXPECT_FALSE(HasCmdLineSwitch("-hide"));  // item 0 is the program
  EXPECT_FALSE(HasCmdLineSwitch("tray"));
  EXPECT_FALSE(HasCmdLineSwitch("-wait750"));
  SetCmdLineItems({});
  EXPECT_FALSE(HasCmdLineSwitch(""));
}

TEST_F(QelBasicCmdLine, AppDirAndZipFolder) {
  struct Case {
    std::string program, dir;
    bool zip;
  };
  const Case cases[] = {
      {"/opt/tintlet/tintlet", "/opt/tintlet/", false},
      {"/tmp/Tintlet.Zip/tintlet", "/tmp/Tintlet.Zip/", true},
      {"/tmp/tintlet.zip.d/tintlet", "/tmp/tintlet.zip.d/", false},
      {"/tmp/zip/tintlet", "/tmp/zip/", false},
  };
  for (const Case& c : cases) {
    SetCmdLineItems({c.program});
    EXPECT_EQ(GetAppDir(), c.dir);
    EXPECT_EQ(IsRunFromZip(), c.zip) << c.program;
  }
}
