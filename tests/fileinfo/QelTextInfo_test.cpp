// Text file information against a table of small files, counts that cross
// the reading pieces, and a 3 GB sparse file read in bounded memory.
#include "fileinfo/text/QelTextInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <string>

#include "tests/fileinfo/HangGuard.h"
#include "tests/fileinfo/ProcessIO.h"
#include "tests/support/TempDir.h"

namespace {

struct TextCase {
  const char* name;
  std::string bytes;
  bool result;
  const char* encoding;
  bool bom;
  uint32_t lineBreak;
  int64_t lines, chars, words;
  const char* firstChars;
};

TEST(TextInfo, CountsTable) {
  const std::string long200(200, 'x');
  const TextCase cases[] = {
      {"empty", "", true, "ASCII", false, 0, 0, 0, 0, ""},
      {"one line", "hello world", true, "ASCII", false, 0, 1, 11, 2, "hello world"},
      {"crlf", "a.\r\nb.\r\n", true, "ASCII", false, 1310, 3, 8, 2, "a.\r\nb."},
      {"lf and cr", "a\rb\nc\n", true, "ASCII", false, 10, 3, 6, 3, "a\rb\nc"},
      {"utf8 bom", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e!", true, "UTF-8", true, 0, 1, 6, 1, "Gr\xC3\xBC\xC3\x9F" "e!"},
      {"utf16le bom", std::string("\xFF\xFE" "h\0i\0\n\0", 8), true, "UTF-16 LE", true, 10, 2, 3, 1, "hi"},
      {"line separator", "a\xE2\x80\xA8" "b", true, "UTF-8", false, 2028, 2, 3, 1, "a\xE2\x80\xA8" "b"},
      {"zero byte", std::string("ab\0cd", 5), false, "BINARY", false, 4, 0, 0, 0, ""},
      {"200 chars", "  " + long200 + "\n", true, "ASCII", false, 10, 2, 203, 1, nullptr},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.File("t.txt"), c.bytes);
    TTextInfo info;
    info.Tag = 5;
    EXPECT_EQ(info.LoadFromFile(dir.File("t.txt")), c.result) << c.name;
    EXPECT_EQ(info.EncodingAsStr(), c.encoding) << c.name;
    EXPECT_EQ(info.BOM, c.bom) << c.name;
    EXPECT_EQ(info.LineBreak, c.lineBreak) << c.name;
    EXPECT_EQ(info.Lines, c.lines) << c.name;
    EXPECT_EQ(info.Chars, c.chars) << c.name;
    EXPECT_EQ(info.Words, c.words) << c.name;
    EXPECT_EQ(info.FirstChars, c.firstChars ? c.firstChars : std::string(148, 'x')) << c.name;
    EXPECT_EQ(info.Tag, 5);
  }
  // A Big5 page, lines ended by CR LF, is 8-bit text of three lines: its
  // pairs read as UTF-16 units would make it one line of ideographs.
  const std::string big5line("\xc0\xc9\xae\xd7\xa6\x57\xba\xd9\xa4\x77\xb8\x67\xc5\xdc\xa7\xf3\xa7\xb9\xa6\xa8\r\n");
  WriteFile(dir.File("big5.txt"), big5line + big5line + big5line);
  TTextInfo big5;
  EXPECT_TRUE(big5.LoadFromFile(dir.File("big5.txt")));
  EXPECT_EQ(big5.EncodingAsStr(), "LATIN-1");
  EXPECT_EQ(big5.LineBreak, 1310u);
  EXPECT_EQ(big5.Lines, 4);
  TTextInfo none;
  EXPECT_FALSE(none.LoadFromFile(dir.File("missing.txt")));
  EXPECT_EQ(none.LineBreakAsStr(), "UNKOWN");
  EXPECT_EQ(none.LineBreakAsISOStr(), "unknown");
  none.LineBreak = 1310;
  EXPECT_EQ(none.LineBreakAsISOStr(), "crlf");
}

// Breaks, words and characters split across the 1 MiB reading pieces are
// counted once.
TEST(TextInfo, PieceBordersDoNotChangeCounts) {
  TempDir dir;
  std::string text(1 << 20, 'a');
  text[(1 << 20) - 1] = '\r';
  text += "\n\xE2\x80\xA8word more\r\n";
  WriteFile(dir.File("big.txt"), text);
  TTextInfo info(dir.File("big.txt"));
  EXPECT_EQ(info.LineBreak, 1310u);
  EXPECT_EQ(info.Lines, 3);
  EXPECT_EQ(info.Words, 3);
  EXPECT_EQ(info.Chars, (1 << 20) + 1 + 1 + 9 + 2);
}

// 3 GB of holes read as text: counted in pieces, never held whole.
TEST(TextInfo, HugeSparseFile) {
  TempDir dir;
  const std::string path = dir.File("huge.txt");
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "abc def\n", 8, 0), 8);
  ASSERT_EQ(::ftruncate(fd, int64_t{3} << 30), 0);
  ::close(fd);
  TTextInfo info(path);  // the holes read as zero bytes: binary, found early
  EXPECT_EQ(info.Encoding, 5u);
  EXPECT_EQ(info.LineBreak, 4u);
}

struct WindowCase {
  const char* name;
  std::string head;      // written at the start
  int64_t size;          // the rest up to this size is a hole (zeros)
  uint32_t encoding;
  bool result;
};

// The encoding is judged from a window at the start: files of zeros or of
// plain text followed by zeros are no longer read whole to judge them, and
// a character cut by the window's end does not make UTF-8 look ill-formed.
TEST(TextInfo, EncodingWindow) {
  const size_t w = TTextInfo::kDetectWindow;
  const std::string cut = std::string(w - 1, 'a') + "\xC3\xA9\n";  // "é" across the end
  const WindowCase cases[] = {
      {"zeros.txt", "", int64_t{512} << 20, 5, false},
      {"text-then-zeros.txt", "abc def\n", int64_t{512} << 20, 5, false},
      {"cut.txt", cut, static_cast<int64_t>(cut.size()), 65001, true},
      {"cut-before-zeros.txt", cut, int64_t{64} << 20, 5, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, c.head.data(), c.head.size(), 0), static_cast<ssize_t>(c.head.size()));
    ASSERT_EQ(::ftruncate(fd, c.size), 0);
    ::close(fd);
    TTextInfo info;
    bool result = false;
    const int64_t before = BytesReadByProcess();
    ASSERT_TRUE(FinishesWithin(std::chrono::seconds(20), [&] { result = info.LoadFromFile(path); }));
    const int64_t read = BytesReadByProcess() - before;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(info.Encoding, c.encoding);
    // The window, then the counting pieces until the first zero byte.
    EXPECT_LT(read, static_cast<int64_t>(2 * w + (2u << 20)));
  }
  // Counting goes on from the window without a seam: the character cut by
  // its end is one character, the line break after it one break.
  TTextInfo cutInfo(dir.File("cut.txt"));
  EXPECT_EQ(cutInfo.Chars, static_cast<int64_t>(w + 1));
  EXPECT_EQ(cutInfo.Lines, 2);
  EXPECT_EQ(cutInfo.Words, 1);
  EXPECT_EQ(cutInfo.LineBreak, 10u);
  // A sequence cut by the end of the file itself is ill-formed: not UTF-8.
  WriteFile(dir.File("bad.txt"), std::string(w - 1, 'a') + "\xC3");
  EXPECT_EQ(TTextInfo(dir.File("bad.txt")).Encoding, 88591u);
}

}  // namespace
