// Readers of the formats with a fixed binary header: JPEG, PNG, MNG, JNG,
// BMP, GIF, PSD and TGA.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fileinfo/image/QelExifReader.h"
#include "fileinfo/image/QelImageInfo.h"

namespace {

const uint8_t kPNGSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};


// Gives 0 past the end, which the loops below take as a stop: no marker in a JPEG, no further
// sub-block in a GIF.
uint8_t ReadByte(TBinaryReader& s) {
  uint8_t b = 0;
  s.ReadZeroed(&b, 1);
  return b;
}

}  // namespace

bool TImageInfo::ReadJPEG(TBinaryReader& s) {
  const int64_t limit = s.Size() - 8;
  if (limit <= 0) return false;
  if (ReadWordBE(s) != 0xFFD8) return false;
  while (s.Position() < limit) {
    if (ReadByte(s) != 0xFF) break;
    uint8_t code = ReadByte(s);
    while (code == 0xFF && !s.AtEnd()) code = ReadByte(s);
    // These markers stand alone with no length field; reading on would take the next marker for a
    // length.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD9)) continue;
    // A frame header, with its length and sample precision skipped: 3 components give 24 bits.
    // Quality is an estimate from bytes per pixel, so 1000 x 1000 in 300000 bytes gives 300000 /
    // (1000000 / 1.7) * 100 = 51.
    if (code >= 0xC0 && code <= 0xC3) {
      s.Skip(3);
      Height = ReadWordBE(s);
      Width = ReadWordBE(s);
      BitsPerPixel = ReadByte(s) * 8;
      Format = iifJPG;
      FrameCount = 1;
      // A zero side gives no quality figure rather than a division by zero.
      Quality = Width > 0 && Height > 0
                    ? RoundHalfEven32(static_cast<double>(s.Size()) / (static_cast<double>(Width) * Height / 1.7) * 100)
                    : 0;
      return true;
    }
    // Every segment below carries a length that counts itself; one below 2
    // would walk backwards, so it ends the walk.
    const int64_t at = s.Position();
    const uint16_t len = ReadWordBE(s);
    if (len < 2) break;
    if (code == 0xE0) {
      // Passes the 5-byte identifier and the 2-byte version. An X or Y resolution that is already
      // non-zero is kept.
      s.Skip(7);
      const uint8_t units = ReadByte(s);
      if (ResolutionUnit == resolutionUnitUnknown) {
        if (units == 1) ResolutionUnit = resolutionUnitInch;
        else if (units == 2) ResolutionUnit = resolutionUnitCentimeter;
      }
      const uint16_t x = ReadWordBE(s), y = ReadWordBE(s);
      if (XResolution == 0) XResolution = x;
      if (YResolution == 0) YResolution = y;
    } else if (code == 0xE1) {
      TExifReader exif;
      // The length field is at `at`, so the marker that ReadFromStream wants lies 2 bytes before
      // it. The result can be ignored, since a refused segment leaves both resolutions at 0.
      exif.ReadFromStream(s, at - 2);
      if (exif.XResolution > 0 && XResolution == 0) XResolution = RoundHalfEven32(exif.XResolution);
      if (exif.YResolution > 0 && YResolution == 0) YResolution = RoundHalfEven32(exif.YResolution);
      if (exif.XResolution > 0 || exif.YResolution > 0) ResolutionUnit = exif.ResolutionUnitAsTResolutionUnit();
    }
    // Leads to the next marker, wherever the branches above left the stream: a length field at 4
    // holding 16 gives 20.
    s.Seek(at + len);
  }
  return false;
}

bool TImageInfo::ReadPNG(TBinaryReader& s) {
  uint8_t h[26];
  s.ReadZeroed(h, 26);
  if (std::memcmp(h, kPNGSig, 8) != 0) return false;
  // The IHDR sizes are full 32-bit fields.
  Width = ImageSizeField(GetU32BE(h + 16));
  Height = ImageSizeField(GetU32BE(h + 20));
  const int32_t depth = h[24];
  // Depth counts one channel, and truecolour has 3, grey with alpha 2 and truecolour with alpha 4:
  // depth 8 gives 24, 16 and 32. Palette and plain grey images keep the depth.
  switch (h[25]) {
    case 2: BitsPerPixel = depth * 3; break;
    case 4: BitsPerPixel = depth * 2; break;
    case 6: BitsPerPixel = depth * 4; break;
    default: BitsPerPixel = depth; break;
  }
  if (h[25] == 0 || h[25] == 4) ColorSpace = icsGrayScale;
  else if (h[25] == 2 || h[25] == 3 || h[25] == 6) ColorSpace = icsRGB;
  FrameCount = 1;
  if (Width > 0 && Height > 0) {
    Format = iifPNG;
    return true;
  }
  return false;
}

bool TImageInfo::ReadMNG(TBinaryReader& s) {
  uint8_t h[40];
  s.ReadZeroed(h, 40);
  static const uint8_t kSig[8] = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(h, kSig, 8) != 0) return false;
  Width = ImageSizeField(GetU32BE(h + 16));
  Height = ImageSizeField(GetU32BE(h + 20));
  FrameCount = ImageSizeField(GetU32BE(h + 32));
  if (Width > 0 && Height > 0) {
    Format = iifMNG;
    return true;
  }
  return false;
}

bool TImageInfo::ReadJNG(TBinaryReader& s) {
  uint8_t h[32];
  static const uint8_t kSig[8] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // ReadUpTo instead of ReadZeroed, so a file that ends within the header is refused at once.
  if (s.ReadUpTo(h, 8) < 8 || std::memcmp(h, kSig, 8) != 0) return false;
  if (s.ReadUpTo(h + 8, 24) < 24 || !BytesAre(h + 12, "JHDR")) return false;
  Width = ImageSizeField(GetU32BE(h + 16));
  Height = ImageSizeField(GetU32BE(h + 20));
  BitsPerPixel = h[25];
  // 12 and 14 are the variants of 8 and 10 with an alpha channel.
  if (h[24] == 8 || h[24] == 12) ColorSpace = icsGrayScale;
  else if (h[24] == 10 || h[24] == 14) ColorSpace = icsYCbCr;
  FrameCount = 1;
  Quality = 100;
  if (Width > 0 && Height > 0) {
    Format = iifJNG;
    return true;
  }
  return false;
}

bool TImageInfo::ReadBMP(TBinaryReader& s) {
  uint8_t f[14], h[60];
  if (s.ReadUpTo(f, 14) < 14 || GetU16LE(f) != 0x4D42) return false;
  if (s.ReadUpTo(h, 40) < 40) return false;
  const int32_t w = static_cast<int32_t>(GetU32LE(h + 4));
  const int32_t hh = static_cast<int32_t>(GetU32LE(h + 8));
  // A negative width has no meaning (a negative height marks a top-down
  // image); INT32_MIN has no absolute value in 32 bits.
  Width = w < 0 ? 0 : w;
  Height = hh == INT32_MIN ? 0 : std::abs(hh);
  BitsPerPixel = GetU16LE(h + 14);
  Format = iifBMP;
  FrameCount = 1;
  Quality = 100;
  const uint32_t headerSize = GetU32LE(h);
  const int32_t xppm = static_cast<int32_t>(GetU32LE(h + 24));
  const int32_t yppm = static_cast<int32_t>(GetU32LE(h + 28));
  if (headerSize > 16 && xppm > 0) {
    // Pixels per metre become pixels per inch: 2835 / 39.3701 is about 72.01 and gives 72.
    XResolution = RoundHalfEven32(xppm / 39.3701);
    ResolutionUnit = resolutionUnitInch;
  }
  if (headerSize > 16 && yppm > 0) {
    YResolution = RoundHalfEven32(yppm / 39.3701);
    ResolutionUnit = resolutionUnitInch;
  }
  if (headerSize <= 40) {
    ColorSpace = icsRGB;
    return true;
  }
  // The longer headers keep the colour space at byte 56, so 20 more bytes are read behind the
  // first 40, filling h to its 60.
  if (s.ReadUpTo(h + 40, 20) < 20) return false;
  switch (GetU32LE(h + 56)) {
    case 0: ColorSpace = icsCalibratedRGB; break;
    case 0x73524742: ColorSpace = icsRGB; break;
    case 0x57696E20: ColorSpace = icsWindowsColorSpace; break;
    case 0x4C494E4B: ColorSpace = icsProfileLinked; break;
    case 0x4D424544: ColorSpace = icsProfileEmbedded; break;
    default: break;
  }
  return true;
}

// Frames are counted by walking the blocks: every image descriptor is one
// frame, wherever it sits on the screen, and image data is never scanned.
bool TImageInfo::ReadGIF(TBinaryReader& s) {
  uint8_t h[13];
  s.ReadZeroed(h, 13);
  if (!BytesAre(h, "GIF89a") && !BytesAre(h, "GIF87a")) return false;
  const uint8_t packed = h[10];
  // The low three bits hold the size less one: 7 gives 8 bits and a table of 3 * 256 = 768 bytes,
  // which is there only when bit 0x80 is set.
  BitsPerPixel = (packed & 7) + 1;
  Width = GetU16LE(h + 6);
  Height = GetU16LE(h + 8);
  if (packed & 0x80) s.Skip(3 * (int64_t{1} << ((packed & 7) + 1)));
  ColorSpace = icsRGB;
  Quality = 100;
  // Sub-blocks are a length byte and that many bytes, up to a length of 0. Image data and
  // extensions both use them, and skipping by length keeps data bytes from being taken for block
  // codes.
  auto skipSubBlocks = [&s] {
    while (!s.AtEnd()) {
      const uint8_t n = ReadByte(s);
      if (n == 0) break;
      s.Skip(n);
    }
  };
  int32_t frames = 0;
  // Each pass takes at least one byte, so the walk ends even in garbage, and frames counted before
  // a cut stay counted.
  while (!s.AtEnd()) {
    const uint8_t kind = ReadByte(s);
    if (kind == 0x2C) {
      uint8_t d[9];
      if (s.ReadUpTo(d, 9) < 9) break;
      ++frames;
      if (d[8] & 0x80) s.Skip(3 * (int64_t{1} << ((d[8] & 7) + 1)));
      s.Skip(1);  // LZW minimum code size
      skipSubBlocks();
    } else if (kind == 0x21) {
      s.Skip(1);
      skipSubBlocks();
    } else {
      break;  // trailer or garbage
    }
  }
  FrameCount = frames;
  if (Width > 0 && Height > 0) {
    Format = iifGIF;
    return true;
  }
  return false;
}

bool TImageInfo::ReadPSD(TBinaryReader& s) {
  if (s.Size() < 26) return false;
  uint8_t h[26];
  s.ReadExact(h, 26);
  if (!BytesAre(h, "8BPS")) return false;
  // Height is stored before width here, unlike in PNG.
  Height = ImageSizeField(GetU32BE(h + 14));
  Width = ImageSizeField(GetU32BE(h + 18));
  BitsPerPixel = GetU16BE(h + 22);
  switch (GetU16BE(h + 24)) {
    case 0: ColorSpace = icsBitmap; break;
    case 1: ColorSpace = icsGrayScale; break;
    case 2: ColorSpace = icsIndexed; break;
    case 3: ColorSpace = icsRGB; break;
    case 4: ColorSpace = icsCMYK; break;
    case 7: ColorSpace = icsMultiChannel; break;
    case 8: ColorSpace = icsDuotone; break;
    case 9: ColorSpace = icsLab; break;
    default: break;
  }
  FrameCount = 1;
  Format = iifPSD;
  return true;
}

bool TImageInfo::ReadTGA(TBinaryReader& s) {
  uint8_t h[18];
  // The format has no signature at its start, so 18 readable bytes are the only condition for a
  // true result.
  if (s.ReadUpTo(h, 18) < 18) return false;
  Width = GetU16LE(h + 12);
  Height = GetU16LE(h + 14);
  BitsPerPixel = h[16];
  Format = iifTGA;
  FrameCount = 1;
  Quality = 100;
  // 9, 10 and 11 are the run-length coded forms of 1, 2 and 3.
  switch (h[2]) {
    case 1: case 9: case 32: case 33: ColorSpace = icsPalette; break;
    case 2: case 10: ColorSpace = icsRGB; break;
    case 3: case 11: ColorSpace = icsGrayScale; break;
    default: break;
  }
  return true;
}
