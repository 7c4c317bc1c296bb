// Choosing the reader: by extension, then by the first 15 bytes; the
// derived aspect ratio; the colour-space names.
#include <gtest/gtest.h>

#include "fileinfo/image/QelImageInfo.h"
#include "ImageBytes.h"
#include "support/TempDir.h"

using namespace imagebytes;

namespace {

// Checks how an image reader is chosen and which values are derived afterwards.
// GetImageFormatFromBytes is tried directly on short heads, which Pad15 fills with zeros to the
// fifteen bytes it needs; longer heads pass unchanged. The loading tests write small files into a
// temporary directory and read them back through TImageInfo, mostly under names that contradict
// the content. The result of a load, the format and the file name are separate outcomes here, and
// the tests pin down how they combine.
std::string Pad15(std::string s) { return s.size() < 15 ? s + Zeros(15 - s.size()) : s; }

TEST(QelImageInfo, FormatFromHeader) {
  // A std::string made from a plain literal ends at the first zero byte. Heads with a zero inside
  // therefore give their length, as the TIFF rows do, or go through Bytes.
  const struct { std::string head; TImageInfoFormat want; } kCases[] = {
      {"! XPM2\n", iifXPM},
      {"/* XPM */\n", iifXPM},
      {"/* XPN */\n", iifUnknow},
      {"8BPS", iifPSD},
      {"BM", iifBMP},
      {"GIF87a", iifGIF},
      {"GIF89a", iifGIF},
      {"GIF88a", iifUnknow},
      {std::string("II*\0", 4), iifTIFF},
      {std::string("MM\0*", 4), iifTIFF},
      {std::string("II\0*", 4), iifUnknow},
      {"P1", iifPBM}, {"P4", iifPBM}, {"P2", iifPGM}, {"P5", iifPGM}, {"P3", iifPPM}, {"P6", iifPPM},
      {"P7", iifPAM}, {"Pf", iifPFM}, {"PF", iifPFM}, {"P8", iifUnknow},
      {"RIFF\1\2\3\4WEBP", iifWEBP},
      {"RIFF\1\2\3\4WAVE", iifUnknow},
      {"icns", iifICNS},
      {PngSig(), iifPNG},
      {Bytes({0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), iifMNG},
      {Bytes({0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), iifJNG},
      {Bytes({0x8B, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), iifUnknow},
      {Bytes({0xFF, 0xD8, 0xFF}), iifJPG},
      {Bytes({0xFF, 0x0A}), iifJXL},
      {Bytes({0xFF, 0x4F, 0xFF, 0x51}), iifUnknow},
      {Bytes({0, 0, 1, 0}), iifICO},
      {Bytes({0, 0, 2, 0}), iifCUR},
      {Bytes({0, 0, 1, 0xBA}), iifUnknow},  // step entered and failed
      {BE32(12) + "JXL " + Bytes({0x0D, 0x0A, 0x87, 0x0A}), iifJXL},
      {BE32(12) + "jP  " + Bytes({0x0D, 0x0A, 0x87, 0x0A}), iifJ2K},
      {BE32(24) + "ftypavif", iifAVIF},
      {BE32(24) + "ftypmif1", iifHEIC},
      {BE32(24) + "ftypheic", iifHEIF},
      {BE32(24) + "ftypmsf1", iifUnknow},
      {Bytes({0, 0, 0, 0x18}) + "ftypisom", iifUnknow},
      {"\x12TGA", iifUnknow},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(GetImageFormatFromBytes(Pad15(c.head)), c.want);
  }
  // The same signature is found as PNG in the table above, where it is padded; here its length
  // alone makes the answer unknown.
  EXPECT_EQ(GetImageFormatFromBytes(PngSig()), iifUnknow);  // fewer than 15 bytes
}

TEST(QelImageInfo, ColorSpaceNames) {
  const struct { int32_t id; const char* name; } kCases[] = {
      {0, "Unknown"}, {1, "RGB"}, {7, "GrayScale"}, {12, "Indexed"}, {18, "ProfileEmbedded"}, {19, "Unknown"},
      {-1, "Unknown"}};
  // The names run up to 18; 19 and -1 lie just outside the range on either side and have to give
  // "Unknown".
  for (const auto& c : kCases) EXPECT_EQ(ImageColorSpaceToStr(c.id), c.name) << c.id;
}

TEST(QelImageInfo, ExtensionThenHeader) {
  TempDir dir;
  const std::string png = PngHeader(1080, 1920, 8, 6) + Zeros(20);
  const std::string gif = "GIF89a" + LE16(20) + LE16(10) + Bytes({0, 0, 0}) + Bytes({0x2C}) + Zeros(8) +
                          Bytes({0, 2, 0, 0x3B});
  const std::string psd = "8BPS" + BE16(1) + Zeros(6) + BE16(3) + BE32(500) + BE32(500) + BE16(8) + BE16(3);
  // Type 2, then 64 by 32 at 24 bits. Nothing in these bytes is a signature, so they load as
  // picture.tga, while the same bytes named picture.dat are refused.
  const std::string tga = Bytes({0, 0, 2}) + Zeros(9) + LE16(64) + LE16(32) + Bytes({24, 0});
  // The size sits in ispe, three boxes below meta. The four zero bytes at the start of meta and
  // ispe are their version and flags.
  const std::string heif = Box("ftyp", "heic" + BE32(0) + "mif1heic") +
                           Box("meta", Zeros(4) + Box("iprp", Box("ipco", Box("ispe", Zeros(4) + BE32(64) + BE32(48)))));
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    TImageInfoFormat format;
    int32_t w, h;
  } kCases[] = {
      {"png.jpg", png, true, iifPNG, 1080, 1920},
      {"png.ico", png, true, iifPNG, 1080, 1920},
      {"arrow.cur", LE16(0) + LE16(2) + LE16(1) + Zeros(8) + LE32(48) + LE32(22) + LE32(40) + LE32(32) + LE32(64) +
                        LE16(1) + LE16(1) + Zeros(32),
       true, iifCUR, 32, 32},
      {"anim.dat", gif, true, iifGIF, 20, 10},
      {"layers.bin", psd, true, iifPSD, 500, 500},
      {"picture.tga", tga, true, iifTGA, 64, 32},
      {"picture.dat", tga, false, iifUnknow, 0, 0},
      {"short.dat", std::string(14, 'x'), false, iifUnknow, 0, 0},
      {"still.bin", heif, true, iifHEIF, 64, 48},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File(c.name), c.bytes);
    TImageInfo info;
    // Tag belongs to the caller: a load resets or fills the other fields but has to leave this one
    // as it was.
    info.Tag = 77;
    EXPECT_EQ(info.LoadFromFile(dir.File(c.name)), c.ok);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.Width, c.w);
    EXPECT_EQ(info.Height, c.h);
    EXPECT_EQ(info.Error, "");
    EXPECT_EQ(info.Tag, 77);
    // The name is kept even if the format stays unknown, as for picture.dat. Only a file that
    // cannot be found leaves it empty, see the last test.
    EXPECT_EQ(info.FileName, dir.File(c.name));
  }
}

TEST(QelImageInfo, AspectRatio) {
  TempDir dir;
  const struct { uint32_t w, h; double factor; const char* str; } kCases[] = {
      {1080, 1920, 1920.0 / 1080, "16:9"}, {1920, 1080, 1920.0 / 1080, "16:9"}, {500, 500, 1.0, "1:1"},
      {640, 0, 0.0, ""}};
  for (const auto& c : kCases) {
    const std::string name = dir.File("a.png");
    WriteFile(name, PngHeader(c.w, c.h, 8, 2));
    // The constructor that takes a name loads the file at once.
    TImageInfo info(name);
    // The factor is the longer side over the shorter one, so 1080x1920 and 1920x1080 both give
    // 1.777... and "16:9". A height of 0 must not be divided by: it gives 0 and an empty text.
    EXPECT_DOUBLE_EQ(info.AspectRatioFactor, c.factor) << c.w << "x" << c.h;
    EXPECT_EQ(info.AspectRatioStr, c.str);
  }
}

TEST(QelImageInfo, MissingFileAndNoRegularFile) {
  TempDir dir;
  TImageInfo info;
  EXPECT_FALSE(info.LoadFromFile(dir.File("none.png")));
  EXPECT_EQ(info.FileName, "");
  EXPECT_EQ(info.Error, "");
  // A directory exists but is no regular file, so it is refused as well.
  EXPECT_FALSE(info.LoadFromFile(dir.Path()));
  EXPECT_EQ(info.Format, iifUnknow);
}

}  // namespace
