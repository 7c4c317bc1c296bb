// Each header reader over byte-built files: what it takes, and the quirks
// it keeps or mends.
#include <gtest/gtest.h>

#include "fileinfo/image/QelImageInfo.h"
#include "ImageBytes.h"

using namespace imagebytes;

namespace {

// Pairs the reader's result with the info it filled, since several rows check what a failed read
// leaves behind, such as the height of a PNG whose width is out of range.
struct TRead {
  bool ok;
  TImageInfo info;
};

// Starts from a fresh TImageInfo and a stream at its first byte, so nothing carries over from row
// to row. The format picks the reader to run; the reader may settle on another one, as the icon
// and Netpbm tests show.
TRead Read(TImageInfoFormat format, const std::string& bytes) {
  TRead r{false, TImageInfo()};
  auto s = TBinaryReader::FromString(bytes);
  r.ok = r.info.ReadStream(format, *s);
  return r;
}

// The first segment that carries a resolution wins, whichever kind it is: JFIF 96 before Exif 300
// gives 96, and Exif 72 before JFIF 40 gives 72. A JFIF 1 x 1 without units still counts as one
// and keeps the later Exif 72 out.
TEST(QelImageInfoReaders, JpegResolutionPrecedenceAndQuality) {
  const bool be = false;
  const std::vector<TEntry> exif300 = {Rational(be, 282, 300, 1), Rational(be, 283, 300, 1), Short(be, 296, 2)};
  const std::vector<TEntry> exif72 = {Rational(be, 282, 72, 1), Rational(be, 283, 72, 1)};
  // 2835/100 is 28.35, which ends up as 28 in the integer field. Centimetres are unit 3 in Exif
  // but 2 in JFIF, so the two sources need separate mappings.
  const std::vector<TEntry> exifCm = {Rational(be, 282, 2835, 100), Rational(be, 283, 2835, 100), Short(be, 296, 3)};
  const struct {
    const char* name;
    std::string segments;
    int32_t x, y;
    TResolutionUnit unit;
  } kCases[] = {
      {"jfif 96 then exif 300", Jfif(1, 96, 96) + ExifApp1(be, exif300), 96, 96, resolutionUnitInch},
      {"jfif 1x1 no units then exif 72", Jfif(0, 1, 1) + ExifApp1(true, {Rational(true, 282, 72, 1)}), 1, 1,
       resolutionUnitInch},
      {"exif only, cm", ExifApp1(be, exifCm), 28, 28, resolutionUnitCentimeter},
      {"exif then jfif", ExifApp1(be, exif72) + Jfif(2, 40, 40), 72, 72, resolutionUnitInch},
      {"jfif cm", Jfif(2, 38, 38), 38, 38, resolutionUnitCentimeter},
      {"none", "", 0, 0, resolutionUnitUnknown},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifJPG, Jpeg(c.segments, 8, 4));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.info.Format, iifJPG);
    EXPECT_EQ(r.info.Width, 8);
    EXPECT_EQ(r.info.Height, 4);
    EXPECT_EQ(r.info.BitsPerPixel, 24);
    EXPECT_EQ(r.info.FrameCount, 1);
    EXPECT_EQ(r.info.XResolution, c.x);
    EXPECT_EQ(r.info.YResolution, c.y);
    EXPECT_EQ(r.info.ResolutionUnit, c.unit);
  }
  // 1,000,000 bytes for 1000 x 1000 pixels: 170.
  std::string big = Jpeg("", 1000, 1000);
  std::string comments;
  while (big.size() + comments.size() < 1000000) {
    // Each comment segment adds four bytes of marker and length to its text, so these are taken
    // off first and the last segment lands exactly on 1,000,000. The 60000 cap keeps each segment
    // within its 16-bit length field. The subtraction is unsigned and relies on at least four
    // bytes being left; the size assertion below would catch a miss.
    const size_t room = 1000000 - big.size() - comments.size() - 4;
    comments += Segment(0xFE, std::string(std::min<size_t>(room, 60000), 'c'));
  }
  // The comments go right after the two-byte SOI, ahead of the frame header, so the reader has to
  // step over them to reach the size.
  big = big.substr(0, 2) + comments + big.substr(2);
  ASSERT_EQ(big.size(), 1000000u);
  EXPECT_EQ(Read(iifJPG, big).info.Quality, 170);
}

TEST(QelImageInfoReaders, JpegFrameHeaders) {
  // The extra FF meets the FF of the next marker. A marker may be preceded by such fill bytes, so
  // FF FF must not be taken as a marker of its own.
  const std::string fill = Bytes({0xFF, 0xD8, 0xFF}) + Jpeg("", 16, 8).substr(2);
  const struct { const char* name; std::string bytes; bool ok; int32_t bpp; } kCases[] = {
      {"progressive", Jpeg("", 16, 8, 3, 0xC2), true, 24},
      {"grey", Jpeg("", 16, 8, 1), true, 8},
      {"fill byte", fill, true, 24},
      {"arithmetic", Jpeg("", 16, 8, 3, 0xC9), false, 0},
      {"zero size", Jpeg("", 0, 0), true, 24},
      {"no soi", Jpeg("", 16, 8).substr(2), false, 0},
      // A segment length below 2 would walk backwards; the walk ends.
      {"length 0", Bytes({0xFF, 0xD8, 0xFF, 0xE5, 0, 0}) + Jpeg("", 16, 8).substr(2), false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifJPG, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    // Checked for failed reads as well, and for the 0 x 0 frame, which has no pixels to divide the
    // file size by.
    EXPECT_EQ(r.info.Quality >= 0, true);
  }
}

// Bits per pixel are channels times depth: RGBA at 8 gives 32, RGB at 16 gives 48, grey with alpha
// at 8 gives 16, while a palette image counts its index alone. A width beyond int32 fails the read
// and stays 0, yet the height, depth and colour space remain filled in.
TEST(QelImageInfoReaders, PngMngJng) {
  // Signature 8, chunk length 4, type 4 and body 16 make 32 bytes. The short row cuts this to 31,
  // one byte less than the header needs.
  const std::string jng = Bytes({0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + BE32(16) + "JHDR" + BE32(320) +
                          BE32(200) + Bytes({10, 8, 8, 0, 0, 0, 0, 0});
  // After the size come ticks per second (1000), layer count (4) and frame count (12). The three
  // differ, so taking the wrong field shows up in FrameCount.
  const std::string mng = Bytes({0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + BE32(28) + "MHDR" + BE32(70000) +
                          BE32(300) + BE32(1000) + BE32(4) + BE32(12) + Zeros(12);
  const struct {
    const char* name;
    TImageInfoFormat reader;
    std::string bytes;
    bool ok;
    int32_t w, h, bpp, cs, frames;
  } kCases[] = {
      {"rgba 8", iifPNG, PngHeader(40, 30, 8, 6), true, 40, 30, 32, icsRGB, 1},
      {"rgb 16", iifPNG, PngHeader(40, 30, 16, 2), true, 40, 30, 48, icsRGB, 1},
      {"palette 4", iifPNG, PngHeader(40, 30, 4, 3), true, 40, 30, 4, icsRGB, 1},
      {"grey alpha", iifPNG, PngHeader(40, 30, 8, 4), true, 40, 30, 16, icsGrayScale, 1},
      // Sizes are the full 32-bit fields: 70000 is 70000.
      {"wide", iifPNG, PngHeader(70000, 3, 1, 0), true, 70000, 3, 1, icsGrayScale, 1},
      {"beyond int32", iifPNG, PngHeader(0x80000000u, 3, 1, 0), false, 0, 3, 1, icsGrayScale, 1},
      {"not png", iifPNG, "GIF89a" + Zeros(30), false, 0, 0, 0, 0, 0},
      {"mng", iifMNG, mng, true, 70000, 300, 0, 0, 12},
      {"jng", iifJNG, jng, true, 320, 200, 8, icsYCbCr, 1},
      {"jng short", iifJNG, jng.substr(0, 31), false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(c.reader, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    // The format is set on success only; a failed read leaves iifUnknow even where other fields
    // were filled.
    EXPECT_EQ(r.info.Format, c.ok ? c.reader : iifUnknow);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
    EXPECT_EQ(r.info.FrameCount, c.frames);
  }
}

// Builds the 14-byte file header and an info header of the given size. The same pixels-per-metre
// value goes into both axes, which is why the test compares both resolutions with one number.
std::string Bmp(uint32_t headerSize, int32_t w, int32_t h, int bpp, int32_t ppm, uint32_t csType = 0) {
  std::string info = LE32(headerSize) + LE32(w) + LE32(static_cast<uint32_t>(h)) + LE16(1) + LE16(bpp) + LE32(0) +
                     LE32(0) + LE32(ppm) + LE32(ppm) + LE32(0) + LE32(0);
  // The colour space type sits at offset 56 of the longer headers: 40 bytes of base fields, then
  // 16 of masks. A size between 41 and 59 would make the last filler length negative, so pass 40
  // or at least 60.
  if (headerSize > 40) info += Zeros(16) + LE32(csType) + Zeros(headerSize - 60);
  return "BM" + LE32(14 + headerSize) + Zeros(4) + LE32(14 + headerSize) + info;
}

TEST(QelImageInfoReaders, Bitmap) {
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    int32_t w, h, bpp, cs, res;
  } kCases[] = {
      {"v3 96 dpi", Bmp(40, 800, 600, 24, 3780), true, 800, 600, 24, icsRGB, 96},
      {"top-down", Bmp(40, 800, -600, 32, 0), true, 800, 600, 32, icsRGB, 0},
      {"v5 srgb", Bmp(124, 10, 10, 32, 2835, 0x73524742), true, 10, 10, 32, icsRGB, 72},
      {"v5 calibrated", Bmp(124, 10, 10, 32, 0, 0), true, 10, 10, 32, icsCalibratedRGB, 0},
      {"v4 windows", Bmp(108, 10, 10, 32, 0, 0x57696E20), true, 10, 10, 32, icsWindowsColorSpace, 0},
      {"zero width", Bmp(40, 0, 5, 8, 0), true, 0, 5, 8, icsRGB, 0},
      {"int32 min height", Bmp(40, 5, INT32_MIN, 8, 0), true, 5, 0, 8, icsRGB, 0},
      {"short info", Bmp(40, 8, 8, 8, 0).substr(0, 50), false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifBMP, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
    EXPECT_EQ(r.info.XResolution, c.res);
    EXPECT_EQ(r.info.YResolution, c.res);
  }
}

// A GIF image: descriptor at `left`, a local table when asked, and image
// data that holds the bytes 2C 00 00 to trap a byte-pattern count.
std::string GifFrame(int left, bool localTable = false) {
  std::string f = Bytes({0x21, 0xF9, 4, 0, 10, 0, 0, 0});  // graphic control
  // Flag 0x80 announces a local table and the low bits 1 give it 2^(1+1) = 4 colours, hence the 12
  // bytes below. A walk that ignored the flag would read the table as image data.
  f += Bytes({0x2C}) + LE16(left) + LE16(0) + LE16(4) + LE16(4) + Bytes({localTable ? 0x81 : 0});
  if (localTable) f += Zeros(12);
  // Code size 2, one sub-block of 5 bytes, then the zero terminator. Together with that terminator
  // the data holds 2C 00 00 twice, so a pattern search would count three frames for each real one.
  return f + Bytes({2, 5, 0x2C, 0, 0, 0x2C, 0, 0});
}
// The low three bits of `packed` plus one are the expected bits per pixel: 0x80 gives 1 and 0x07
// gives 8. The table written here has two colours, 6 bytes, so with the 0x80 flag set the low bits
// must stay 0 or the walk loses its place.
std::string Gif(const std::string& frames, int packed = 0x80) {
  return "GIF89a" + LE16(4) + LE16(4) + Bytes({packed, 0, 0}) + (packed & 0x80 ? Zeros(6) : "") + frames +
         Bytes({0x3B});
}

TEST(QelImageInfoReaders, GifFramesByWalkingBlocks) {
  // An application extension of two sub-blocks, 11 and 3 bytes, ahead of the frames: the walk has
  // to follow the sub-block lengths up to the zero terminator to find the first image.
  const std::string app = Bytes({0x21, 0xFF, 11}) + "NETSCAPE2.0" + Bytes({3, 1, 0, 0, 0});
  // Header and table take 19 bytes and a frame without a table takes 26. The cut at 40 therefore
  // falls three bytes into the first frame's data, after its descriptor, and that frame still
  // counts. A file with no frames is read successfully too, with a count of 0.
  const struct { const char* name; std::string bytes; int32_t frames, bpp; } kCases[] = {
      {"three at left 0", Gif(app + GifFrame(0) + GifFrame(0) + GifFrame(0)), 3, 1},
      {"frames at left 10", Gif(GifFrame(0) + GifFrame(10) + GifFrame(10, true)), 3, 1},
      {"no global table", Gif(GifFrame(0), 0x07), 1, 8},
      {"truncated frame", Gif(GifFrame(0) + GifFrame(0)).substr(0, 40), 1, 1},
      {"no frames", Gif(""), 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifGIF, c.bytes);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.info.FrameCount, c.frames);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, icsRGB);
  }
}

TEST(QelImageInfoReaders, PsdAndTga) {
  // Height comes before width in a PSD header, unlike in TGA below, and the 30 and 40 differ so
  // that a swap shows. The header is 26 bytes long; the short row has 25.
  auto psd = [](int mode, int depth) {
    return "8BPS" + BE16(1) + Zeros(6) + BE16(4) + BE32(30) + BE32(40) + BE16(depth) + BE16(mode);
  };
  // Width and height sit at offsets 12 and 14 of an 18-byte header. The run-length types are the
  // plain ones plus 8, so 9 is a palette image and 11 a grey one.
  auto tga = [](int type, int depth) { return Bytes({0, 0, type}) + Zeros(9) + LE16(40) + LE16(30) + Bytes({depth, 0}); };
  // For PSD the depth is reported as stored, per channel: CMYK at 16 bits gives 16 despite its
  // four channels. An unlisted colour mode leaves the colour space at 0 and does not fail the
  // read.
  const struct { const char* name; TImageInfoFormat reader; std::string bytes; bool ok; int32_t bpp, cs; } kCases[] = {
      {"psd cmyk 16", iifPSD, psd(4, 16), true, 16, icsCMYK},
      {"psd lab", iifPSD, psd(9, 8), true, 8, icsLab},
      {"psd bitmap", iifPSD, psd(0, 1), true, 1, icsBitmap},
      {"psd unknown mode", iifPSD, psd(5, 8), true, 8, 0},
      {"psd short", iifPSD, psd(3, 8).substr(0, 25), false, 0, 0},
      {"tga rle palette", iifTGA, tga(9, 8), true, 8, icsPalette},
      {"tga rgb", iifTGA, tga(2, 24), true, 24, icsRGB},
      {"tga grey", iifTGA, tga(11, 8), true, 8, icsGrayScale},
      {"tga short", iifTGA, tga(2, 24).substr(0, 17), false, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(c.reader, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
    if (c.ok) {
      EXPECT_EQ(r.info.Width, 40);
      EXPECT_EQ(r.info.Height, 30);
    }
  }
}

// The optional last argument of Tiff is the index of the directory that the final one links back
// to. Such a loop makes the read fail, but each directory is counted once and the values already
// read stay: two for a chain that returns to its start, one for a directory that points to itself.
TEST(QelImageInfoReaders, Tiff) {
  auto first = [](bool be) {
    // Width is a LONG and height a SHORT, as TIFF allows either type for both. The three sample
    // depths take six bytes and so lie outside the entry, where they add up to 24; the two-sample
    // row fits them into the value field, where big-endian order matters.
    return std::vector<TEntry>{Long(be, 256, 300), Short(be, 257, 200), Shorts(be, 258, {8, 8, 8}),
                               Short(be, 262, 2), Rational(be, 282, 300, 1), Rational(be, 283, 150, 1),
                               Short(be, 296, 2)};
  };
  // A later page has nothing but a width of 1, so the depth, colour space and resolution expected
  // of the three-page file must come from the first directory.
  const std::vector<TEntry> page = {Long(false, 256, 1)};
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    int32_t bpp, cs, xres, frames;
    TResolutionUnit unit;
  } kCases[] = {
      {"le rgb", Tiff(false, {first(false)}), true, 24, icsRGB, 300, 1, resolutionUnitInch},
      {"be rgb", Tiff(true, {first(true)}), true, 24, icsRGB, 300, 1, resolutionUnitInch},
      {"be two samples in the field",
       Tiff(true, {{Long(true, 256, 3), Long(true, 257, 3), Shorts(true, 258, {8, 8})}}), true, 16, 0, 0, 1,
       resolutionUnitUnknown},
      {"grey is black and white", Tiff(false, {{Long(false, 256, 3), Long(false, 257, 3), Short(false, 262, 1)}}),
       true, 0, icsBlackAndWhite, 0, 1, resolutionUnitUnknown},
      {"three pages", Tiff(false, {first(false), page, page}), true, 24, icsRGB, 300, 3, resolutionUnitInch},
      {"second points to first", Tiff(false, {first(false), page}, 0), false, 24, icsRGB, 300, 2,
       resolutionUnitInch},
      {"first points to itself", Tiff(true, {first(true)}, 0), false, 24, icsRGB, 300, 1, resolutionUnitInch},
      {"no size", Tiff(false, {{Short(false, 262, 2)}}), false, 0, icsRGB, 0, 1, resolutionUnitUnknown},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifTIFF, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
    EXPECT_EQ(r.info.XResolution, c.xres);
    EXPECT_EQ(r.info.FrameCount, c.frames);
    EXPECT_EQ(r.info.ResolutionUnit, c.unit);
  }
  const TRead r = Read(iifTIFF, Tiff(false, {first(false)}, 0));
  EXPECT_EQ(r.info.Width, 300);  // kept from the first directory
  EXPECT_EQ(r.info.YResolution, 150);
}

// An icon file: every image given as (directory width, data).
std::string Ico(int type, const std::vector<std::string>& images) {
  std::string dir, data;
  // Image data starts after the 6-byte header and one 16-byte directory entry per image. The
  // offset then grows by each image's size, so data has to be appended in the same order as the
  // entries.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const std::string& img : images) {
    // Each entry says width 0, height 0 and 32 bits, whatever the image is. The expected sizes and
    // depths can thus come only from the image data the entry points to.
    dir += Bytes({0, 0, 0, 0}) + LE16(1) + LE16(32) + LE32(static_cast<uint32_t>(img.size())) + LE32(offset);
    offset += static_cast<uint32_t>(img.size());
    data += img;
  }
  return LE16(0) + LE16(type) + LE16(static_cast<uint32_t>(images.size())) + dir + data;
}
// The height field is twice the width because an icon's bitmap counts its colour rows and its mask
// rows together. The reader has to halve it, and the test expects a square image.
std::string Dib(int32_t w, int bpp) {
  return LE32(40) + LE32(w) + LE32(2 * w) + LE16(1) + LE16(bpp) + Zeros(24) + Zeros(8);
}

// The widest image describes the file, and the first one wins a tie: of the two 48-pixel images
// the 8-bit one is taken, not the 32-bit one after it. FrameCount still covers every entry. The
// file type, 1 or 2, decides between iifICO and iifCUR. A depth of 2 is reported as 0.
TEST(QelImageInfoReaders, IconsFromTheirOwnDirectory) {
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    TImageInfoFormat format;
    int32_t w, bpp, frames;
  } kCases[] = {
      {"widest first of equals", Ico(1, {Dib(16, 4), Dib(48, 8), Dib(32, 32), Dib(48, 32)}), true, iifICO, 48, 8, 4},
      {"png entry", Ico(1, {Dib(16, 8), PngHeader(256, 256, 8, 6) + Zeros(20)}), true, iifICO, 256, 32, 2},
      {"cursor", Ico(2, {Dib(32, 1)}), true, iifCUR, 32, 1, 1},
      {"odd depth", Ico(1, {Dib(16, 2)}), true, iifICO, 16, 0, 1},
      {"data beyond the end", Ico(1, {Dib(16, 4)}).substr(0, 40), false, iifUnknow, 0, 0, 0},
      {"no images", Ico(1, {}), false, iifUnknow, 0, 0, 0},
      {"png file", PngHeader(16, 16, 8, 6) + Zeros(20), false, iifUnknow, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifICO, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Format, c.format);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.w);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.FrameCount, c.frames);
  }
}

// An icon element: type first, then the length with its header.
std::string El(const std::string& type, const std::string& body) {
  return type + BE32(static_cast<uint32_t>(body.size() + 8)) + body;
}

// The largest element gives the size and depth, here the 256-pixel PNG, and known image types are
// counted as frames. A file with unknown types alone is still read, with no frames. An element
// length of 0 would keep the walk in place, so it ends there with what it has: one 16-pixel icon
// of 24 bits.
TEST(QelImageInfoReaders, Icns) {
  const std::string png256 = PngHeader(256, 256, 8, 6) + Zeros(20);
  const std::string is32 = El("is32", Zeros(20)), il32 = El("il32", Zeros(20)), ic08 = El("ic08", png256);
  const std::string walked = is32 + il32 + ic08;
  // Each entry repeats an element's type and its full length, 28 for 20 bytes of body and 8 of
  // header. The table must agree with the elements that follow, and it is not counted as an image
  // itself.
  const std::string toc = El("TOC ", "is32" + BE32(28) + "il32" + BE32(28) + "ic08" + BE32(static_cast<uint32_t>(ic08.size())));
  auto icns = [](const std::string& body) { return "icns" + BE32(static_cast<uint32_t>(body.size() + 8)) + body; };
  const struct { const char* name; std::string bytes; bool ok; int32_t w, bpp, frames, cs; } kCases[] = {
      {"walked", icns(walked), true, 256, 32, 3, icsRGB},
      {"toc", icns(toc + walked), true, 256, 32, 3, icsRGB},
      {"length 0 ends the walk", icns(is32 + "il32" + BE32(0) + Zeros(20) + ic08), true, 16, 24, 1, 0},
      {"unknown types", icns(El("info", Zeros(20)) + El("name", Zeros(8))), true, 0, 0, 0, 0},
      {"mini icon", icns(El("icm8", Zeros(192))), true, 16, 8, 1, 0},
      {"no magic", "icnx" + Zeros(20), false, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifICNS, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.FrameCount, c.frames);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
  }
  // A mini icon is 16 x 12, which the table's width column can't show. The file length of 16 given
  // here covers no more than the element's own header, and the element is still recognised.
  EXPECT_EQ(Read(iifICNS, "icns" + BE32(16) + El("icm8", Zeros(192))).info.Height, 12);
}

// Both axes get the same fraction n/d and the same power-of-ten exponent, in pixels per metre. The
// exponent is a signed byte, so -1 is stored as FF and has to be read back with its sign.
std::string Res(const std::string& type, int n, int d, int e) {
  return Box(type, BE16(n) + BE16(d) + BE16(n) + BE16(d) + Bytes({e, e}));
}
std::string J2k(const std::string& brand, const std::string& boxes) {
  // The signature box is written by hand with its fixed length of 12; the brand then appears twice
  // in ftyp, as the major brand and as a compatible one.
  return BE32(12) + "jP  " + Bytes({0x0D, 0x0A, 0x87, 0x0A}) + Box("ftyp", brand + BE32(0) + brand) + boxes;
}
std::string Ihdr(uint32_t w, uint32_t h, int bpc) {
  // Height precedes width here, and the depth is stored less one: 7 stands for 8 bits. The box
  // declares three components, yet the test expects 8 bits per pixel, not 24.
  return Box("ihdr", BE32(h) + BE32(w) + BE16(3) + Bytes({bpc, 7, 0, 0}));
}

// The resolution is n/d x 10^e x 0.0254, rounded: 72 x 10^2 per metre is 182.88 and gives 183, and
// 2834.6 x 10^-1 is 7.2 and gives 7. A zero denominator means no resolution and not a failed read.
// A JPM file takes its page count from mhdr and its size from the page's own header.
TEST(QelImageInfoReaders, Jpeg2000) {
  const std::string colr16 = Box("colr", Bytes({1, 0, 0}) + BE32(16));
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    int32_t w, h, bpp, res, frames, cs;
  } kCases[] = {
      {"jp2 72 dpi", J2k("jp2 ", Box("jp2h", Ihdr(1024, 768, 7) + colr16 + Box("res ", Res("resc", 2835, 1, 0)))),
       true, 1024, 768, 8, 72, 1, icsRGB},
      {"7200 per metre", J2k("jp2 ", Box("jp2h", Ihdr(8, 8, 7) + Box("res ", Res("resd", 72, 1, 2)))), true, 8, 8, 8,
       183, 1, 0},
      {"negative exponent", J2k("jpx ", Box("jp2h", Ihdr(8, 8, 7) + Box("res ", Res("resc", 28346, 10, -1)))), true,
       8, 8, 8, 7, 1, 0},
      {"zero denominator", J2k("jp2 ", Box("jp2h", Ihdr(8, 8, 7) + Box("res ", Res("resc", 72, 0, 0)))), true, 8, 8,
       8, 0, 1, 0},
      {"grey", J2k("jp2 ", Box("jp2h", Ihdr(8, 8, 7) + Box("colr", Bytes({1, 0, 0}) + BE32(17)))), true, 8, 8, 8, 0,
       1, icsGrayScale},
      {"jpm pages", J2k("jpm ", Box("mhdr", BE32(5)) + Box("page", Box("phdr", BE16(0) + BE32(3508) + BE32(2480) + Zeros(4)))),
       true, 2480, 3508, 0, 0, 5, 0},
      {"unknown brand", J2k("mjp2", Box("jp2h", Ihdr(8, 8, 7))), false, 0, 0, 0, 0, 0, 0},
      {"bare codestream", Bytes({0xFF, 0x4F, 0xFF, 0x51}) + Zeros(40), false, 0, 0, 0, 0, 0, 0},
      {"short ihdr", J2k("jp2 ", Box("jp2h", Box("ihdr", Zeros(4)))), false, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifJ2K, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Format, c.ok ? iifJ2K : iifUnknow);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.XResolution, c.res);
    EXPECT_EQ(r.info.YResolution, c.res);
    EXPECT_EQ(r.info.FrameCount, c.frames);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
  }
}

TEST(QelImageInfoReaders, WebpAndJxl) {
  auto riff = [](const std::string& chunk) {
    // The RIFF size leaves out the first eight bytes, so it covers "WEBP" and the chunk.
    return "RIFF" + LE32(static_cast<uint32_t>(chunk.size() + 4)) + "WEBP" + chunk;
  };
  // VP8L: signature 2F, then 14 bits width-1, 14 bits height-1.
  const uint32_t bits = (400 - 1) | ((300 - 1) << 14);
  const std::string vp8l = riff("VP8L" + LE32(20) + Bytes({0x2F}) + LE32(bits) + Zeros(15));
  // A lossy frame has a 3-byte tag and the start code 9D 01 2A before its size, which is stored as
  // it is and not less one as in the other two kinds.
  const std::string vp8 = riff("VP8 " + LE32(20) + Zeros(3) + Bytes({0x9D, 0x01, 0x2A}) + LE16(640) + LE16(480) + Zeros(10));
  // The canvas size is two little-endian 24-bit values, each less one: 0x31F is 799 and gives 800,
  // 0x1DF is 479 and gives 480.
  const std::string vp8x = riff("VP8X" + LE32(10) + Zeros(4) + Bytes({0x1F, 0x03, 0}) + Bytes({0xDF, 0x01, 0}) + Zeros(10));
  // Clearing the RIFF size alone must fail the read, although the chunk behind it is intact. The
  // short row also keeps its size bits, which end at byte 25, and is refused for its length.
  std::string zeroSize = vp8l;
  zeroSize.replace(4, 4, Zeros(4));
  const struct { const char* name; std::string bytes; bool ok; int32_t w, h, cs; } kCases[] = {
      {"lossless", vp8l, true, 400, 300, icsRGB},
      {"lossy", vp8, true, 640, 480, icsYCbCr},
      {"extended", vp8x, true, 800, 480, 0},
      {"riff size 0", zeroSize, false, 0, 0, 0},
      {"short", vp8l.substr(0, 31), false, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifWEBP, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
    EXPECT_EQ(r.info.BitsPerPixel, c.ok ? 24 : 0);
  }
  // JPEG XL in both forms, the bare codestream and the boxed one, is expected to be left unread,
  // with no format and no size.
  for (const std::string& jxl :
       {Bytes({0xFF, 0x0A}) + Zeros(20),
        BE32(12) + "JXL " + Bytes({0x0D, 0x0A, 0x87, 0x0A}) + Box("ftyp", "jxl " + BE32(0) + "jxl ") +
            Box("jxlc", Bytes({0xFF, 0x0A}) + Zeros(8))}) {
    const TRead r = Read(iifJXL, jxl);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.info.Format, iifUnknow);
    EXPECT_EQ(r.info.Width, 0);
  }
}

std::string Heif(const std::string& brand, const std::string& props) {
  // The four zero bytes that open meta are its version and flags. A reader that looked for child
  // boxes right after the box header would take them for a length of 0. The ipco box carries no
  // such field, so the properties start at once.
  return Box("ftyp", brand + BE32(0) + "mif1" + brand) + Box("meta", Zeros(4) + Box("hdlr", Zeros(24)) +
                                                           Box("iprp", Box("ipco", props) + Box("ipma", Zeros(8))));
}
std::string Ispe(uint32_t w, uint32_t h) { return Box("ispe", Zeros(4) + BE32(w) + BE32(h)); }

// Each ispe property counts as a frame, and the heic row, with two of them, reports the 4032 x
// 3024 one. Depth is the sum of the pixi channels, 3 x 10 = 30, and 0 without that box. An unknown
// brand stops the read before any size is taken, whereas a file without ftyp fails but keeps the 5
// x 5 found in meta.
TEST(QelImageInfoReaders, HeifFamily) {
  const std::string pixi10 = Box("pixi", Zeros(4) + Bytes({3, 10, 10, 10}));
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    TImageInfoFormat format;
    int32_t w, h, bpp, frames;
  } kCases[] = {
      {"heic brand", Heif("heic", Ispe(4032, 3024) + Box("colr", "nclx" + Zeros(7)) + Ispe(512, 512)), true, iifHEIF,
       4032, 3024, 0, 2},
      {"mif1 brand", Heif("mif1", Ispe(64, 64)), true, iifHEIC, 64, 64, 0, 1},
      {"avif pixi", Heif("avif", pixi10 + Ispe(20, 10)), true, iifAVIF, 20, 10, 30, 1},
      {"unknown brand", Heif("msf1", Ispe(20, 10)), false, iifUnknow, 0, 0, 0, 0},
      {"no ftyp", Box("free", Zeros(8)) + Box("meta", Zeros(4) + Box("iprp", Box("ipco", Ispe(5, 5)))), false,
       iifUnknow, 5, 5, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifHEIF, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Format, c.format);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.FrameCount, c.frames);
  }
}

// One reader serves the whole family: each row goes in as iifPPM, and the letter after P decides
// the format that comes out. A maximum value of 65535 makes a grey pixel 16 bits. The numbers 99
// 99 in the comment line must not pass for the size.
TEST(QelImageInfoReaders, NetpbmHeaders) {
  const struct {
    const char* name;
    std::string text;
    bool ok;
    TImageInfoFormat format;
    int32_t w, h, bpp, cs;
  } kCases[] = {
      {"raw ppm", "P6\n640\n480\n255\n" + Zeros(8), true, iifPPM, 640, 480, 24, icsRGB},
      {"16-bit pgm", "P5 3 2 65535\n" + Zeros(12), true, iifPGM, 3, 2, 16, icsGrayScale},
      {"plain pbm with comment", "P1\n# made by hand 99 99\n8 4\n00000000\n", true, iifPBM, 8, 4, 1, icsBlackAndWhite},
      {"pam", "P7\nWIDTH 640\nHEIGHT 480\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n", true, iifPAM, 640, 480, 3, 0},
      {"grey pfm", "Pf\n4 2\n-1.0\n" + Zeros(32), true, iifPFM, 4, 2, 1, icsGrayScale},
      {"colour pfm", "PF\n4 2\n-1.0\n" + Zeros(96), true, iifPFM, 4, 2, 24, icsRGB},
      {"tabs and CRs", "P3\t\t2\r\n\r\n3 255 0 0 0", true, iifPPM, 2, 3, 24, icsRGB},
      {"wrong letter", "P9 1 1 1\n\n\n", false, iifUnknow, 0, 0, 0, 0},
      {"short", "P6 1 1", false, iifUnknow, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(iifPPM, c.text);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Format, c.format);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
  }
}

// XBM counts its images by their defines and keeps the size of the first. A missing height fails
// the read but leaves the width of 4 in place. For XPM the colour values set the depth and colour
// space: names alone give a palette of unknown depth, 0, and a % value gives HSV.
TEST(QelImageInfoReaders, XbmAndXpm) {
  const std::string xbm = "#define dot_width 16\n#define dot_height 8\nstatic char dot_bits[] = {\n0x00 };\n";
  // The comment between the brace and the values has to be skipped to reach "32 32 3 1". Hex
  // colours together with None give 32 bits here, while the XPM2 sample below, with the same mix,
  // is expected to give 24.
  const std::string xpm3 =
      "/* XPM */\nstatic char *x[] = {\n/* columns rows colors chars */\n\"32 32 3 1\",\n"
      "\"  c None\",\n\". c #FF0000\",\n\"# c #00ff00\",\n\"  ..##\"\n};\n";
  const std::string named = "/* XPM */\nstatic char *x[] = {\n\"4 2 2 1\",\n\"a c red\",\n\"b c blue\",\n\"abab\",\n};\n";
  const std::string hsv = "/* XPM */\nstatic char *x[] = {\n\"4 2 1 1\",\n\"a c %100 50 50\",\n\"aaaa\",\n};\n";
  const std::string xpm2 = "! XPM2\n12 10 2 1\na c #FFFFFF\nb c None\nabab\n";
  // The oldest form keeps its size in defines, as XBM does, and not in a values string. Its
  // colours come as pairs of separate strings, so the hex value is not on a "c" key.
  const std::string xpm1 =
      "#define XFACE_format 1\n#define XFACE_width 48\n#define XFACE_height 24\n#define XFACE_ncolors 2\n"
      "static char *XFACE_colors[] = {\n\"a\", \"#000000\",\n};\n";
  // The two-line row has a complete values string and is still refused, because the text is too
  // short to be an XPM file.
  const struct {
    const char* name;
    TImageInfoFormat reader;
    std::string text;
    bool ok;
    int32_t w, h, bpp, cs, frames;
  } kCases[] = {
      {"xbm", iifXBM, xbm, true, 16, 8, 1, icsBlackAndWhite, 1},
      {"xbm two images", iifXBM, xbm + "#define b_width 4\n#define b_height 4\n", true, 16, 8, 1, icsBlackAndWhite, 2},
      {"xbm without height", iifXBM, "#define a_width 4\n\nstatic\n", false, 4, 0, 0, 0, 1},
      {"xpm3 hex and none", iifXPM, xpm3, true, 32, 32, 32, icsRGB, 1},
      {"xpm3 names", iifXPM, named, true, 4, 2, 0, icsPalette, 1},
      {"xpm3 hsv", iifXPM, hsv, true, 4, 2, 24, icsHSV, 1},
      {"xpm3 without values", iifXPM, "/* XPM */\nstatic char *x[] = {\n};\n", false, 0, 0, 0, 0, 0},
      {"xpm2", iifXPM, xpm2, true, 12, 10, 24, icsRGB, 1},
      {"xpm1", iifXPM, xpm1, true, 48, 24, 24, icsRGB, 1},
      {"two lines", iifXPM, "/* XPM */\n\"1 1 1 1\"", false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRead r = Read(c.reader, c.text);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.info.Format, c.ok ? c.reader : iifUnknow);
    EXPECT_EQ(r.info.Width, c.w);
    EXPECT_EQ(r.info.Height, c.h);
    EXPECT_EQ(r.info.BitsPerPixel, c.bpp);
    EXPECT_EQ(r.info.ColorSpace, c.cs);
    EXPECT_EQ(r.info.FrameCount, c.frames);
  }
}

}  // namespace
