#include "hash/QelHashDispatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <atomic>
#include <chrono>
#include <thread>
#include <sstream>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const int32_t kAllIds[] = {1000, 1001, 2001, 2002, 2003, 3001, 5001, 5002, 5003, 6000, 6001, 6002,
                           6003, 6004, 7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009};

class HashFiles : public TempDir {
public:
  HashFiles() : TempDir("hashdispatch"), Path(TempDir::Path()) {}
  fs::path Write(const std::string& name, const std::string& content) const {
    const fs::path p = Path / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  const fs::path Path;
};

std::string RandomAsciiText(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(' ' + rng() % 95);  // printable ASCII: valid UTF-8
  return s;
}

}  // namespace

TEST(HashDispatch, EveryIdGivesItsClassAndDigitCount) {
  const std::pair<int32_t, size_t> digits[] = {
      {1000, 8},  {1001, 128}, {2001, 8},  {2002, 8},  {2003, 8},  {3001, 64}, {5001, 32}, {5002, 32},
      {5003, 32}, {6000, 32},  {6001, 32}, {6002, 40}, {6003, 64}, {6004, 80}, {7001, 40}, {7002, 56},
      {7003, 64}, {7004, 96},  {7005, 128}, {7006, 56}, {7007, 64}, {7008, 96}, {7009, 128}};
  for (const auto& [id, n] : digits) {
    const std::string hex = GetStringHash("abc", id, 16);
    EXPECT_EQ(hex.size(), n) << id;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
  }
}

TEST(HashDispatch, UnknownIdsGiveEmptyTextInEveryBase) {
  std::istringstream s("abc");
  for (int32_t id : {0, -1, 999, 2000, 4000, 5000, 6005, 7000, 7010}) {
    for (int32_t base : {16, 10, 2}) {
      EXPECT_EQ(GetStringHash("abc", id, base), "") << id;
      EXPECT_EQ(GetStreamHash(&s, id, base), "") << id;
      EXPECT_EQ(GetFileHash("/etc/hostname", id, base), "") << id;
    }
  }
}

TEST(HashDispatch, OtherBasesWriteTheSameNumber) {
  struct Case {
    std::string text;
    int32_t id, base;
    std::string expected;
  };
  const Case cases[] = {
      {"", 5003, 16, "D41D8CD98F00B204E9800998ECF8427E"},
      {"", 5003, 10, "281949768489412648962353822266799178366"},
      {"123456789", 2002, 10, "3421780262"},
      {"123456789", 2002, 2, "11001011111101000011100100100110"},
      {"123456789", 2002, 36, "1KL8MJQ"},
      {"123456789", 2002, 62, "3jZRME"},
      {"", 2002, 10, "0"},  // leading zeros are dropped outside base 16
      {"", 1000, 2, "1"},
      {"", 2002, 16, "00000000"},
      {"abc", 5003, 1, ""},  // no such base
      {"abc", 5003, 63, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetStringHash(c.text, c.id, c.base), c.expected) << c.id << "/" << c.base;
}

TEST(HashDispatch, ConvertBaseRules) {
  struct Case {
    std::string text;
    int32_t from, to;
    std::string expected;
  };
  const Case cases[] = {
      {"ff", 16, 10, "255"},      // letters up to base 36 ignore case
      {"FF", 16, 2, "11111111"},  //
      {"z", 62, 10, "61"},        // base 62 keeps case
      {"Z", 62, 10, "35"},        //
      {"0000", 16, 10, "0"},      //
      {"", 16, 10, "0"},          // no digits
      {"--", 10, 16, "0"},        //
      {"1-0", 10, 10, "10"},      // non-digits are skipped
      {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 16, 10, "340282366920938463463374607431768211455"},
      {"9", 8, 10, "0"},  // not a digit of base 8
      {"10", 10, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HashConvertBase(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(HashDispatch, TextsAreHashedAsUtf8) {
  EXPECT_EQ(GetStringHash("\xC3\xA9", 5003, 16), "66DDCD97CFDEABB2F6FB8A999B4BC76F");
  std::istringstream s(std::string("\xC3\xA9"));
  EXPECT_EQ(GetStringHash("\xC3\xA9", 5003, 16), GetStreamHash(&s, 5003, 16));
}

TEST(HashDispatch, StreamHashStartsAtThePositionAndEndsAtTheEnd) {
  std::istringstream s("xabc");
  s.seekg(1);
  EXPECT_EQ(GetStreamHash(&s, 5003, 16), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(static_cast<int64_t>(s.tellg()), 4);
  EXPECT_EQ(GetStreamHash(&s, 5003, 16), "D41D8CD98F00B204E9800998ECF8427E");  // at its end: empty input
}

TEST(HashDispatch, FilesStreamsAndTextsAgree) {
  HashFiles dir;
  const std::string content = RandomAsciiText(200003, 5);  // spans several 64 KiB chunks
  const fs::path file = dir.Write("data.bin", content);
  const fs::path empty = dir.Write("empty.bin", "");
  for (int32_t id : kAllIds) {
    EXPECT_EQ(GetFileHash(file.string(), id, 16), GetStringHash(content, id, 16)) << id;
    EXPECT_EQ(GetFileHash(empty.string(), id, 10), GetStringHash("", id, 10)) << id;
  }
}

TEST(HashDispatch, OnlyRegularFilesAreRead) {
  HashFiles dir;
  const fs::path fifo = dir.Path / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nobody writes: opening or reading it would block forever.
  EXPECT_EQ(GetFileHash(fifo.string(), 5003, 16), "");
  EXPECT_EQ(GetFileHash(dir.Path.string(), 5003, 16), "");
  EXPECT_EQ(GetFileHash("/dev/zero", 5003, 16), "");  // would never end
  EXPECT_EQ(GetFileHash((dir.Path / "missing").string(), 5003, 16), "");
  EXPECT_EQ(GetFileHash("", 5003, 16), "");

  const fs::path target = dir.Write("target", "abc");
  const fs::path link = dir.Path / "link";
  fs::create_symlink(target, link);
  EXPECT_EQ(GetFileHash(link.string(), 5003, 16), "900150983CD24FB0D6963F7D28E17F72");
}

// Regular files of the kernel's pseudo file systems state no size, or not
// what they hold, and /proc/<pid>/pagemap reads on for hundreds of GiB: none
// gets a sum. Each is hashed under a guard that stops a read going on.
TEST(HashDispatch, PseudoFilesGetNoSum) {
  const char* const files[] = {"/proc/self/pagemap", "/proc/self/status", "/proc/self/maps",
                               "/sys/kernel/mm/transparent_hugepage/enabled", "/sys/power/state"};
  int tried = 0;
  for (const char* f : files) {
    SCOPED_TRACE(f);
    struct stat st {};
    if (::stat(f, &st) != 0 || !S_ISREG(st.st_mode) || ::access(f, R_OK) != 0) continue;
    ++tried;
    std::atomic<bool> stop{false}, done{false};
    std::string sum = "unset";
    std::thread t([&] {
      try {
        sum = GetFileHash(f, 5003, 16, &stop);
      } catch (const std::exception& e) {
        sum = std::string("raised: ") + e.what();
      }
      done = true;
    });
    // Guard: a whole pass over pagemap takes far longer.
    for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool ended = done;
    stop = true;
    t.join();
    EXPECT_TRUE(ended) << "still reading";
    if (ended) {
      EXPECT_EQ(sum, "");
    }
  }
  if (tried == 0) GTEST_SKIP() << "no /proc or /sys here";
}

TEST(HashDispatch, UnreadableFileRaises) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  HashFiles dir;
  const fs::path file = dir.Write("secret", "abc");
  fs::permissions(file, fs::perms::none);
  EXPECT_THROW(GetFileHash(file.string(), 5003, 16), EHashReadError);
}

TEST(HashDispatch, FilesLargerThanOneReadAgreeWithTheirText) {
  HashFiles dir;
  const std::string content = RandomAsciiText((size_t(5) << 19) + 7, 9);  // 2.5 MiB + 7: three reads, a short tail
  const fs::path file = dir.Write("large.bin", content);
  for (int32_t id : {2002, 5003, 7001, 7003, 7005, 7007})
    EXPECT_EQ(GetFileHash(file.string(), id, 16), GetStringHash(content, id, 16)) << id;
}
