// Hostile input: truncations, loops, absurd counts and things that are not
// files. Every read must end with "not read" or a sound partial result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fileinfo/image/QelImageInfo.h"
#include "ImageBytes.h"
#include "support/TempDir.h"

using namespace imagebytes;

namespace {

const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/image/";

void ExpectSound(const TImageInfo& info) {
  EXPECT_GE(info.Width, 0);
  EXPECT_GE(info.Height, 0);
  EXPECT_GE(info.FrameCount, 0);
  EXPECT_GE(info.AspectRatioFactor, 0);
  EXPECT_EQ(info.Error, "");
}

TEST(QelImageInfoHostile, EverySampleTruncatedAtEveryHeaderByte) {
  TempDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(kDir)) {
    const std::string bytes = ReadFile(entry.path());
    const std::string file = entry.path().filename().string();
    TImageInfo whole;
    whole.LoadFromFile(entry.path().string());
    // Every byte of the headers, through the reader of the file's format.
    for (size_t cut = 0; cut < std::min<size_t>(bytes.size(), 300); ++cut) {
      SCOPED_TRACE(file + " cut at " + std::to_string(cut));
      TImageInfo info;
      auto s = TBinaryReader::FromString(bytes.substr(0, cut));
      info.ReadStream(whole.Format == iifUnknow ? iifJXL : whole.Format, *s);
      ExpectSound(info);
    }
    // Coarser cuts through the whole file, by name as the file list reads it.
    const std::string name = dir.File(file);
    for (size_t cut = 0; cut < bytes.size(); cut += bytes.size() / 16 + 1) {
      SCOPED_TRACE(file + " file cut at " + std::to_string(cut));
      WriteFile(name, bytes.substr(0, cut));
      TImageInfo info;
      info.LoadFromFile(name);
      ExpectSound(info);
    }
  }
}

TEST(QelImageInfoHostile, TiffChainsThatLoop) {
  const std::vector<TEntry> first = {Long(false, 256, 8), Long(false, 257, 8)};
  const std::vector<TEntry> page = {Long(false, 256, 1)};
  const struct { const char* name; std::string bytes; } kCases[] = {
      {"first to itself", Tiff(false, {first}, 0)},
      {"third to second", Tiff(false, {first, page, page}, 1)},
      {"long chain back to first", Tiff(true, {{Long(true, 256, 8), Long(true, 257, 8)}, {}, {}, {}, {}, {}}, 0)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TImageInfo info;
    auto s = TBinaryReader::FromString(c.bytes);
    EXPECT_FALSE(info.ReadStream(iifTIFF, *s));
    EXPECT_EQ(info.Width, 8);
    EXPECT_EQ(info.Height, 8);
  }
  // A next offset past the end is no page.
  std::string beyond = Tiff(false, {first});
  beyond.replace(8 + 2 + 24, 4, LE32(0x7FFFFFF0));
  TImageInfo info;
  auto s = TBinaryReader::FromString(beyond);
  EXPECT_TRUE(info.ReadStream(iifTIFF, *s));
  EXPECT_EQ(info.FrameCount, 1);
}

TEST(QelImageInfoHostile, HugeCounts) {
  const bool be = false;
  // BitsPerSample with four billion samples: only those in the file, and
  // never more than a real image has, are summed.
  const std::string samples = Tiff(be, {{Long(be, 256, 4), Long(be, 257, 4), {258, 3, 0xFFFFFFFFu, LE32(8)}}});
  // An IFD that claims 65535 entries in a file of a few bytes.
  const std::string manyEntries = "II" + LE16(42) + LE32(8) + LE16(0xFFFF) + Zeros(30);
  const std::string ico = LE16(0) + LE16(1) + LE16(0xFFFF) + Zeros(64);
  const std::string icnsToc = "icns" + BE32(0) + "TOC " + BE32(0xFFFFFFF8u) + "is32" + BE32(8);
  const std::string gifBlocks = "GIF89a" + LE16(4) + LE16(4) + Bytes({0, 0, 0}) + Bytes({0x21, 0xFE}) +
                                std::string(4096, '\x01');
  const std::string pixi = Box("ftyp", "avif" + Zeros(8)) +
                           Box("meta", Zeros(4) + Box("iprp", Box("ipco", BE32(12) + "pixi" + Zeros(4) + Bytes({255}))));
  const std::string boxLen1 = BE32(12) + "jP  " + Bytes({0x0D, 0x0A, 0x87, 0x0A}) + BE32(1) + "ftyp" + Zeros(16);
  const std::string jpegZeroLen = Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0xFF, 0xE1, 0, 1}) + Zeros(32);
  const std::string mngHuge = Bytes({0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + BE32(28) + "MHDR" +
                              BE32(0xFFFFFFFFu) + BE32(0xFFFFFFFFu) + Zeros(20);
  const struct { const char* name; TImageInfoFormat reader; std::string bytes; } kCases[] = {
      {"bits per sample", iifTIFF, samples},
      {"ifd entries", iifTIFF, manyEntries},
      {"icon count", iifICO, ico},
      {"icns toc", iifICNS, icnsToc},
      {"gif sub-blocks without end", iifGIF, gifBlocks},
      {"pixi past the end", iifHEIF, pixi},
      {"box length 1", iifJ2K, boxLen1},
      {"jpeg segment lengths 0 and 1", iifJPG, jpegZeroLen},
      {"mng sizes beyond int32", iifMNG, mngHuge},
      {"tiff sizes beyond int32", iifTIFF, Tiff(be, {{Long(be, 256, 0xFFFFFFFFu), Long(be, 257, 0x80000000u)}})},
      {"jp2 sizes beyond int32", iifJ2K,
       BE32(12) + "jP  " + Bytes({0x0D, 0x0A, 0x87, 0x0A}) + Box("ftyp", "jp2 " + Zeros(8)) +
           Box("jp2h", Box("ihdr", BE32(0xFFFFFFFFu) + BE32(0x80000000u) + Zeros(6)))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TImageInfo info;
    auto s = TBinaryReader::FromString(c.bytes);
    try {
      info.ReadStream(c.reader, *s);
    } catch (const EFileInfoError& e) {
      ADD_FAILURE() << e.what();
    }
    ExpectSound(info);
    EXPECT_LE(info.BitsPerPixel, 64 * 255);
  }
}

std::string Bmp(uint32_t width, uint32_t height) {
  return "BM" + LE32(54) + LE32(0) + LE32(54) + LE32(40) + LE32(width) + LE32(height) + LE16(1) + LE16(24) +
         Zeros(24);
}

// Signed sizes at their extremes, in headers and in text headers: never a
// negative size, and the one negative that means something (a top-down BMP)
// still gives its height. Read from files, as the file list reads them.
TEST(QelImageInfoHostile, SizeExtremes) {
  const struct {
    const char* file;
    std::string bytes;
    int32_t width, height;
  } kCases[] = {
      {"min-width.bmp", Bmp(0x80000000u, 10), 0, 10},
      {"negative-width.bmp", Bmp(static_cast<uint32_t>(-5), 10), 0, 10},
      {"min-height.bmp", Bmp(10, 0x80000000u), 10, 0},
      {"top-down.bmp", Bmp(10, static_cast<uint32_t>(-7)), 10, 7},
      {"max.bmp", Bmp(0x7FFFFFFFu, 0x7FFFFFFFu), 0x7FFFFFFF, 0x7FFFFFFF},
      {"negative.pgm", "P2\n-5 -7\n255\n0 0 0\n", 0, 0},
      {"negative.pam", "P7\nWIDTH -3\nHEIGHT -4\nDEPTH 3\nMAXVAL 255\nENDHDR\n", 0, 0},
      {"negative.xbm", "#define i_width -4\n#define i_height -2\nstatic char i_bits[] = {0};\n", 0, 0},
  };
  TempDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir.File(c.file), c.bytes);
    TImageInfo info(dir.File(c.file));
    ExpectSound(info);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
  }
}

TEST(QelImageInfoHostile, NotRegularFiles) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TImageInfo info;
  EXPECT_FALSE(info.LoadFromFile(fifo));  // must not block on the open
  EXPECT_FALSE(info.LoadFromFile(dir.Path() + "/"));
  ExpectSound(info);
}

}  // namespace
