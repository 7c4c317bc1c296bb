/*
 * Checks a binary reader that serves bytes from a file or from memory through one interface, and
 * the rounding helpers used beside it. The two sources are read side by side over the same
 * patterned data and compared with it. The other reader cases fix the rules at the edges: what may
 * be opened, where a seek lands, and whether a read that asks for too much fills with zeros,
 * raises or shortens.
 */
#include "fileinfo/QelBinaryReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/TempDir.h"

namespace {

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 16384 is
// 65, so data taken from the wrong window shows up.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

TEST(QelBinaryReader, OpensRegularFilesOnly) {
  TempDir dir;
  WriteFile(dir.File("a.bin"), "abc");
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_NE(TBinaryReader::OpenFile(dir.File("a.bin")), nullptr);
  // A FIFO without a writer, a device that never ends, a folder, nothing.
  for (const std::string& p : {dir.File("fifo"), std::string("/dev/zero"), dir.Path(), dir.File("none"),
                               std::string()})
    EXPECT_EQ(TBinaryReader::OpenFile(p), nullptr) << p;
  EXPECT_THROW(TBinaryReader::OpenFileOrThrow(dir.File("fifo")), EFOpenError);
}

// The file window and the memory source must give the same bytes for reads
// that straddle the window's edges.
TEST(QelBinaryReader, FileAndMemoryAgreeAcrossTheWindow) {
  TempDir dir;
  const std::string data = Pattern(70000);
  WriteFile(dir.File("p.bin"), data);
  auto f = TBinaryReader::OpenFile(dir.File("p.bin"));
  auto m = TBinaryReader::FromMemory(data);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Size(), 70000);
  const struct { int64_t pos; size_t len; } cases[] = {
      {0, 4}, {16380, 8}, {16384, 1}, {5, 40000}, {69990, 10}, {32767, 2}, {0, 70000}};
  for (const auto& c : cases) {
    std::string a(c.len, '\0'), b(c.len, '\0');
    f->Seek(c.pos);
    m->Seek(c.pos);
    f->ReadExact(a.data(), c.len);
    m->ReadExact(b.data(), c.len);
    EXPECT_EQ(a, data.substr(c.pos, c.len)) << c.pos;
    EXPECT_EQ(a, b);
    EXPECT_EQ(f->Position(), c.pos + static_cast<int64_t>(c.len));
  }
}

TEST(QelBinaryReader, ShortReadsZeroOrRaise) {
  auto r = TBinaryReader::FromString("\x01\x02\x03");
  uint8_t rec[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(r->ReadZeroed(rec, 6), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 6), std::string("\x01\x02\x03\0\0\0", 6));
  r->Seek(1);
  EXPECT_THROW(r->ReadU32LE(), EReadError);
  // The failed 4-byte read still uses up the 2 bytes left, unlike a ReadBytes refused for its
  // length, which does not move.
  EXPECT_TRUE(r->AtEnd());
  r->Seek(0);
  EXPECT_EQ(r->ReadU16BE(), 0x0102);
  r->Seek(0);
  EXPECT_EQ(r->ReadU24BE(), 0x010203u);
}

TEST(QelBinaryReader, SeeksClampAndLengthsAreCheckedBeforeAllocating) {
  auto r = TBinaryReader::FromString(std::string(100, 'x'));
  EXPECT_EQ(r->Seek(-5), 0);
  EXPECT_EQ(r->Seek(1000), 100);
  EXPECT_EQ(r->Skip(INT64_MIN), 0);
  EXPECT_EQ(r->Skip(INT64_MAX), 100);
  EXPECT_EQ(r->SeekFromEnd(128), 0);
  EXPECT_EQ(r->SeekFromEnd(32), 68);
  r->Seek(90);
  EXPECT_FALSE(r->CanRead(11));
  EXPECT_TRUE(r->CanRead(10));
  // A 4 GB length from a hostile file is refused without an allocation.
  EXPECT_THROW(r->ReadBytes(0xFFFFFFFFu), ELengthError);
  // Ten bytes are left, but the second argument caps the length at 4, so 5 is refused.
  EXPECT_THROW(r->ReadBytes(5, 4), ELengthError);
  EXPECT_EQ(r->Position(), 90);
  EXPECT_EQ(r->ReadBytes(10), std::string(10, 'x'));
  r->Seek(95);
  EXPECT_EQ(r->ReadBytesUpTo(UINT64_MAX).size(), 5u);
}

TEST(QelBinaryReader, RoundsHalfToEvenAndRefusesWhatDoesNotFit) {
  // 3e9 fits 64 bits but not 32, so only the narrow version gives 0. NaN and values beyond both
  // ranges give 0 from either.
  const struct { double v; int64_t r64; int32_t r32; } cases[] = {
      {2.5, 2, 2}, {3.5, 4, 4}, {-2.5, -2, -2}, {215.5, 216, 216}, {0.49999, 0, 0},
      {1e300, 0, 0}, {3e9, 3000000000LL, 0}, {std::nan(""), 0, 0}, {-1e19, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven64(c.v), c.r64) << c.v;
    EXPECT_EQ(RoundHalfEven32(c.v), c.r32) << c.v;
  }
}

}  // namespace
