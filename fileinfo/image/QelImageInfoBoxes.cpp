// Readers of the formats built from chunks or boxes: WebP, JPEG 2000,
// JPEG XL and the HEIF family.
#include <cmath>
#include <cstring>
#include <functional>

#include "fileinfo/image/QelImageInfo.h"

namespace {

// Next asks for the following box, EndWalk stops with success, and Fail makes the walk return
// false, which is how a nested step rejects a whole file.
enum class TBoxStep { Next, EndWalk, Fail };

// Walks boxes from `start`: each step sees the box's position, length and
// type with the stream just past its header. The walk goes on only to a
// position further on that leaves room for another header, so it always ends.
bool WalkBoxes(TBinaryReader& s, int64_t start,
               const std::function<TBoxStep(int64_t pos, uint32_t len, const uint8_t* type)>& step) {
  int64_t pos = start;
  for (;;) {
    // Seeking to an absolute position lets a step leave the stream anywhere, inside its box or
    // past it.
    s.Seek(pos);
    // Later positions have already passed the size test below, so this mainly refuses a start with
    // no room for a header.
    if (s.Position() != pos || !s.CanRead(8)) return false;
    uint8_t h[8];
    s.ReadExact(h, 8);
    const uint32_t len = GetU32BE(h);
    const TBoxStep r = step(pos, len, h + 4);
    if (r == TBoxStep::Fail) return false;
    if (r == TBoxStep::EndWalk) return true;
    // The sum is 64-bit, so a large length cannot wrap. In a 100-byte stream a box at 60 with
    // length 32 leads on to 92, where exactly one header fits; length 33 ends the walk with
    // success. The bound is the stream and not a parent box, so a nested walk also passes over
    // boxes that follow its container.
    if (len == 0 || pos + int64_t{len} + 8 > s.Size()) return true;
    pos += len;
  }
}

// A short read becomes false here, so that a step can turn a truncated box into Fail.
bool Read(TBinaryReader& s, uint8_t* dst, size_t n) { return s.ReadUpTo(dst, n) == n; }

}  // namespace

bool TImageInfo::ReadWEBP(TBinaryReader& s) {
  // The furthest field, the lossy height, is loaded from bytes 28 to 31, hence 32.
  if (s.Size() < 32) return false;
  uint8_t h[32];
  s.ReadExact(h, 32);
  if (!BytesAre(h, "RIFF") || GetU32LE(h + 4) == 0 || !BytesAre(h + 8, "WEBP")) return false;
  auto bits14 = [&h](int at, int shift) { return static_cast<int32_t>((GetU32LE(h + at) >> shift) & 0x3FFF); };
  auto uint24 = [&h](int at) { return static_cast<int32_t>(GetU32LE(h + at) & 0xFFFFFF); };
  if (BytesAre(h + 12, "VP8X")) {
    // VP8X stores each canvas side less one in 24 bits: bytes 7F 07 00 hold 1919 and give 1920.
    Width = 1 + uint24(24);
    Height = 1 + uint24(27);
  } else if (BytesAre(h + 12, "VP8L")) {
    // VP8L packs both sides, less one, as 14-bit fields from byte 21. The height starts 14 bits
    // in, which is bit 6 of byte 22: bytes 1F C3 95 00 give 799 + 1 = 800 and 599 + 1 = 600.
    Width = 1 + bits14(21, 0);
    Height = 1 + bits14(22, 6);
    ColorSpace = icsRGB;
  } else if (BytesAre(h + 12, "VP8 ")) {
    // Lossy VP8 stores the sides as they are, so no 1 is added. The two bits above each 14-bit
    // side are a scaling hint and are masked off.
    Width = bits14(26, 0);
    Height = bits14(28, 0);
    ColorSpace = icsYCbCr;
  } else {
    return false;
  }
  BitsPerPixel = 24;
  Quality = 100;
  Format = iifWEBP;
  FrameCount = 1;
  return true;
}

bool TImageInfo::ReadJ2K(TBinaryReader& s) {
  // The signature box takes 12 bytes and the header of the box after it 8.
  if (s.Size() < 20) return false;
  uint8_t sig[12];
  s.ReadExact(sig, 12);
  static const uint8_t kSig[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  if (std::memcmp(sig, kSig, 12) != 0) return false;
  enum { kNone, kJP2, kJPX, kJPM } brand = kNone;

  auto ihdr = [&]() {
    uint8_t b[14];
    if (!Read(s, b, 14)) return false;
    Height = ImageSizeField(GetU32BE(b));
    Width = ImageSizeField(GetU32BE(b + 4));
    // The low seven bits hold the depth less one and the top bit the sign, so 0x07 and 0x87 both
    // give 8. 0xFF means that the components differ in depth, and then no value is taken.
    if (b[10] != 0xFF) BitsPerPixel = (b[10] & 0x7F) + 1;
    return true;
  };
  auto res = [&]() {
    uint8_t b[18];
    if (!Read(s, b, 18)) return false;
    if (BytesAre(b + 4, "resc") && GetU32BE(b) > 26 && !Read(s, b, 18)) return false;
    // Numerator, denominator and decimal exponent give points per metre, vertical before
    // horizontal. Division by 39.3701 turns them into points per inch: 11811 / 1 with exponent 0
    // comes to 300.
    const double vrn = GetU16BE(b + 8), vrd = GetU16BE(b + 10), hrn = GetU16BE(b + 12), hrd = GetU16BE(b + 14);
    // The exponents are signed bytes: 0xFE means -2.
    const int vre = static_cast<int8_t>(b[16]), hre = static_cast<int8_t>(b[17]);
    // A zero denominator gives no finite value and so a resolution of 0.
    XResolution = RoundHalfEven32(std::pow(10.0, hre) * hrn / hrd / 39.3701);
    YResolution = RoundHalfEven32(std::pow(10.0, vre) * vrn / vrd / 39.3701);
    ResolutionUnit = resolutionUnitInch;
    return true;
  };
  auto sub = [](bool ok) { return ok ? TBoxStep::Next : TBoxStep::Fail; };

  const bool walked = WalkBoxes(s, 12, [&](int64_t pos, uint32_t, const uint8_t* type) {
    if (BytesAre(type, "ftyp")) {
      uint8_t b[12];
      if (!Read(s, b, 12)) return TBoxStep::Fail;
      if (BytesAre(b, "jp2 ")) brand = kJP2;
      else if (BytesAre(b, "jpx ")) brand = kJPX;
      else if (BytesAre(b, "jpm ")) brand = kJPM;
      else return TBoxStep::Fail;
    } else if (BytesAre(type, "jp2h")) {
      // Child boxes start right behind the 8-byte header. If one of them is cut short, the inner
      // walk fails and takes the outer one with it.
      const bool ok = WalkBoxes(s, pos + 8, [&](int64_t, uint32_t, const uint8_t* t) {
        if (BytesAre(t, "res ")) return sub(res());
        if (BytesAre(t, "ihdr")) return sub(ihdr());
        if (BytesAre(t, "colr")) {
          uint8_t b[7];
          if (!Read(s, b, 7)) return TBoxStep::Fail;
          // Method 1 gives the colour space as a number, behind the method byte and two others.
          // With another method, such as an embedded profile, ColorSpace stays as it was.
          if (b[0] == 1) {
            const uint32_t cs = GetU32BE(b + 3);
            if (cs == 16) ColorSpace = icsRGB;
            else if (cs == 17) ColorSpace = icsGrayScale;
            else if (cs == 18) ColorSpace = icsYCC;
          }
        }
        return TBoxStep::Next;
      });
      if (!ok) return TBoxStep::Fail;
    } else if (BytesAre(type, "mhdr")) {
      uint8_t b[4];
      if (!Read(s, b, 4)) return TBoxStep::Fail;
      FrameCount = ImageSizeField(GetU32BE(b));
      // The four-byte count stands before the child boxes, so they start at 12 and not at 8.
      const bool ok = WalkBoxes(s, pos + 12, [&](int64_t, uint32_t, const uint8_t* t) {
        return BytesAre(t, "ihdr") ? sub(ihdr()) : TBoxStep::Next;
      });
      if (!ok) return TBoxStep::Fail;
    } else if (BytesAre(type, "page")) {
      const bool ok = WalkBoxes(s, pos + 8, [&](int64_t, uint32_t, const uint8_t* t) {
        if (BytesAre(t, "res ")) return sub(res());
        if (BytesAre(t, "phdr")) {
          uint8_t b[14];
          if (!Read(s, b, 14)) return TBoxStep::Fail;
          Height = ImageSizeField(GetU32BE(b + 2));
          Width = ImageSizeField(GetU32BE(b + 6));
        }
        return TBoxStep::Next;
      });
      if (!ok) return TBoxStep::Fail;
    }
    return TBoxStep::Next;
  });
  if (!walked) return false;
  if (Width >= 1 && Height >= 1) {
    // A JPM file keeps the count read from mhdr; the other brands, or none, count as one image.
    if (brand != kJPM) FrameCount = 1;
    Quality = 100;
    Format = iifJ2K;
    return true;
  }
  return false;
}

// Only the signature is checked; no size is taken from the codestream, so a
// JPEG XL file never counts as read.
bool TImageInfo::ReadJXL(TBinaryReader& s) {
  if (s.Size() < 10) return false;
  uint8_t first = 0;
  s.ReadZeroed(&first, 1);
  int64_t codestream = -1;
  // A container starts with a box length, whose high byte is zero here; a bare codestream starts
  // with 0xFF.
  if (first == 0x00) {
    const bool ok = WalkBoxes(s, 0, [&](int64_t pos, uint32_t, const uint8_t* type) {
      if (BytesAre(type, "ftyp")) {
        uint8_t b[12];
        if (!Read(s, b, 12) || !BytesAre(b, "jxl ")) return TBoxStep::Fail;
      } else if (BytesAre(type, "jxlc")) {
        codestream = pos + 8;
        return TBoxStep::EndWalk;
      }
      return TBoxStep::Next;
    });
    if (!ok || codestream < 0) return false;
  } else if (first == 0xFF) {
    codestream = 0;
  } else {
    return false;
  }
  s.Seek(codestream);
  (void)ReadWordBE(s);
  return false;
}

bool TImageInfo::ReadHEIF(TBinaryReader& s) {
  // Cleared so that the test at the end can tell whether an ftyp box set it.
  Format = iifUnknow;
  if (s.Size() < 20) return false;
  auto ipco = [&](int64_t, uint32_t, const uint8_t* t) {
    if (BytesAre(t, "pixi")) {
      s.Skip(4);
      uint8_t n = 0;
      s.ReadZeroed(&n, 1);
      // The count is one byte, so 255 entries hold whatever it says. Three channels of 8 bits add
      // 24.
      uint8_t depths[255];
      s.ReadZeroed(depths, n);
      for (int i = 0; i < n; ++i) BitsPerPixel += depths[i];
    } else if (BytesAre(t, "ispe")) {
      uint8_t b[12];
      if (!Read(s, b, 12)) return TBoxStep::Fail;
      const int32_t w = ImageSizeField(GetU32BE(b + 4)), h = ImageSizeField(GetU32BE(b + 8));
      // Both sides are replaced together, so the size comes from one ispe box. After 4032 x 3024,
      // a 320 x 240 thumbnail changes nothing but the count.
      if (w > Width || h > Height) Width = w, Height = h;
      if (FrameCount < INT32_MAX) ++FrameCount;
    } else if (BytesAre(t, "colr")) {
      uint8_t b[11];
      // A truncated colr box ends the walk with success, unlike a truncated ispe, which fails it.
      if (!Read(s, b, 11)) return TBoxStep::EndWalk;
    }
    return TBoxStep::Next;
  };
  auto iprp = [&](int64_t pos, uint32_t, const uint8_t* t) {
    if (BytesAre(t, "ipco") && !WalkBoxes(s, pos + 8, ipco)) return TBoxStep::Fail;
    return TBoxStep::Next;
  };
  auto meta = [&](int64_t pos, uint32_t, const uint8_t* t) {
    if (BytesAre(t, "iprp") && !WalkBoxes(s, pos + 8, iprp)) return TBoxStep::Fail;
    return TBoxStep::Next;
  };
  const bool ok = WalkBoxes(s, 0, [&](int64_t pos, uint32_t, const uint8_t* type) {
    if (BytesAre(type, "ftyp")) {
      uint8_t b[12];
      if (!Read(s, b, 12)) return TBoxStep::Fail;
      if (BytesAre(b, "mif1")) Format = iifHEIC;
      else if (BytesAre(b, "heic")) Format = iifHEIF;
      else if (BytesAre(b, "avif")) Format = iifAVIF;
      else return TBoxStep::Fail;
    } else if (BytesAre(type, "meta")) {
      // Four bytes of version and flags follow the header of meta, so its children start at 12.
      // From there the steps go down through iprp to ipco, which holds the image properties.
      if (!WalkBoxes(s, pos + 12, meta)) return TBoxStep::Fail;
    }
    return TBoxStep::Next;
  });
  if (!ok) return false;
  return Format != iifUnknow && Width > 0 && Height > 0;
}
