// Real files made by Debian's own tools (scripts/make-image-samples.sh):
// every field equals what the tool was told.
#include <gtest/gtest.h>

#include "fileinfo/image/QelImageInfo.h"

namespace {

// Loads each image of a fixed table through TImageInfo and compares what the reader reports with
// the row for that file. The path of a file is kDir plus its name, and kDir comes from the
// TINTLET_TEST_DATA macro, so the build has to define it. A row also fixes the result of the load,
// which lets a file that is not understood stay in the table with the values an unfilled object
// shows.
const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/image/";

TEST(QelImageInfoSamples, FieldsOfEveryFile) {
  constexpr TResolutionUnit kNo = resolutionUnitUnknown, kIn = resolutionUnitInch, kCm = resolutionUnitCentimeter;
  const struct {
    const char* file;
    bool ok;
    TImageInfoFormat format;
    // The meaning of bpp depends on the format, so rows cannot be compared with each other: RGBA
    // is 32 in the PNG row and 4 in the PAM row.
    int32_t w, h, bpp;
    const char* colorSpace;
    int32_t res;
    TResolutionUnit unit;
    int32_t frames;
  } kCases[] = {
      {"jfif96-8x4.jpg", true, iifJPG, 8, 4, 24, "Unknown", 96, kIn, 1},
      {"grey-progressive-20x10.jpg", true, iifJPG, 20, 10, 8, "Unknown", 72, kCm, 1},
      {"rgba-40x30.png", true, iifPNG, 40, 30, 32, "RGB", 0, kNo, 1},
      {"palette4-40x30.png", true, iifPNG, 40, 30, 4, "RGB", 0, kNo, 1},
      {"grey16-40x30.png", true, iifPNG, 40, 30, 16, "GrayScale", 0, kNo, 1},
      // The writer leaves the nominal frame count unspecified (0).
      {"two-40x30.mng", true, iifMNG, 40, 30, 0, "Unknown", 0, kNo, 0},
      {"color-40x30.jng", true, iifJNG, 40, 30, 8, "YCbCr", 0, kNo, 1},
      {"v3-96dpi-40x30.bmp", true, iifBMP, 40, 30, 24, "RGB", 96, kIn, 1},
      {"v5-40x30.bmp", true, iifBMP, 40, 30, 32, "RGB", 96, kIn, 1},
      {"three-12x8.gif", true, iifGIF, 12, 8, 1, "RGB", 0, kNo, 3},
      {"cmyk-40x30.psd", true, iifPSD, 40, 30, 8, "CMYK", 0, kNo, 1},
      {"rgb-40x30.tga", true, iifTGA, 40, 30, 24, "RGB", 0, kNo, 1},
      {"three-pages-300dpi-40x30.tif", true, iifTIFF, 40, 30, 24, "RGB", 300, kIn, 3},
      {"msb-40x30.tif", true, iifTIFF, 40, 30, 24, "RGB", 0, kNo, 1},
      {"three-16-48-32.ico", true, iifICO, 48, 48, 32, "Unknown", 0, kNo, 3},
      {"four-16-32-48-128.icns", true, iifICNS, 128, 128, 24, "Unknown", 0, kNo, 8},
      {"lossy-40x30.webp", true, iifWEBP, 40, 30, 24, "YCbCr", 0, kNo, 1},
      {"lossless-40x30.webp", true, iifWEBP, 40, 30, 24, "RGB", 0, kNo, 1},
      {"alpha-40x30.webp", true, iifWEBP, 40, 30, 24, "Unknown", 0, kNo, 1},
      {"rgb-40x30.jp2", true, iifJ2K, 40, 30, 8, "RGB", 0, kNo, 1},
      {"rgb-40x30.jxl", false, iifUnknow, 0, 0, 0, "Unknown", 0, kNo, 0},
      {"rgb-64x64.heic", true, iifHEIF, 64, 64, 24, "Unknown", 0, kNo, 1},
      {"rgb10-40x30.avif", true, iifAVIF, 40, 30, 30, "Unknown", 0, kNo, 1},
      {"white-16x8.pbm", true, iifPBM, 16, 8, 1, "BlackAndWhite", 0, kNo, 1},
      {"grey16-40x30.pgm", true, iifPGM, 40, 30, 16, "GrayScale", 0, kNo, 1},
      {"plain-40x30.ppm", true, iifPPM, 40, 30, 24, "RGB", 0, kNo, 1},
      {"rgba-40x30.pam", true, iifPAM, 40, 30, 4, "Unknown", 0, kNo, 1},
      {"color-40x30.pfm", true, iifPFM, 40, 30, 24, "RGB", 0, kNo, 1},
      {"mono-40x30.xbm", true, iifXBM, 40, 30, 1, "BlackAndWhite", 0, kNo, 1},
      {"alpha-40x30.xpm", true, iifXPM, 40, 30, 32, "RGB", 0, kNo, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    // A new object for each row, so that no value of the file before can satisfy a check.
    TImageInfo info;
    // The checks below also run after a failed load. The jxl row relies on this: false, no format,
    // zero sizes.
    EXPECT_EQ(info.LoadFromFile(kDir + c.file), c.ok);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.Width, c.w);
    EXPECT_EQ(info.Height, c.h);
    EXPECT_EQ(info.BitsPerPixel, c.bpp);
    EXPECT_EQ(ImageColorSpaceToStr(info.ColorSpace), c.colorSpace);
    EXPECT_EQ(info.XResolution, c.res);
    // One table value serves both axes, so a file with different resolutions across and down does
    // not fit this table.
    EXPECT_EQ(info.YResolution, c.res);
    EXPECT_EQ(info.ResolutionUnit, c.unit);
    EXPECT_EQ(info.FrameCount, c.frames);
    // Error stays empty even where the load returns false.
    EXPECT_EQ(info.Error, "");
  }
}

}  // namespace
