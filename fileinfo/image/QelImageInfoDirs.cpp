// Readers of the formats built around a directory: TIFF, ICO/CUR and ICNS.
#include <cstring>
#include <unordered_set>
#include <vector>

#include "fileinfo/image/QelImageInfo.h"

namespace {

// Tells an embedded PNG from other image data in both the ICO and the ICNS reader.
const uint8_t kPNGSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Fixed-size fields in one byte order; bytes past the end read as zero.
struct TOrderedReader {
  // Held by reference: reads through this struct and direct reads of the stream move the same
  // position.
  TBinaryReader& s;
  bool be;
  uint16_t U16() {
    uint8_t b[2];
    s.ReadZeroed(b, 2);
    return be ? GetU16BE(b) : GetU16LE(b);
  }
  uint32_t U32() {
    uint8_t b[4];
    s.ReadZeroed(b, 4);
    return be ? GetU32BE(b) : GetU32LE(b);
  }
};

// Also bounds the set of visited offsets. A chain of exactly this many pages still passes; one
// more link rejects the file.
constexpr int32_t kMaxTIFFPages = 100000;
// BitsPerSample lists longer than this are no real image's.
constexpr uint32_t kMaxSamples = 64;

}  // namespace

bool TImageInfo::ReadTIFF(TBinaryReader& s) {
  // BitsPerPixel is built up by addition further down, so it has to start from zero.
  Width = Height = BitsPerPixel = XResolution = YResolution = 0;
  ResolutionUnit = resolutionUnitUnknown;
  uint8_t h[8];
  s.ReadZeroed(h, 8);
  bool be;
  // The number 42 is read in the byte order that the first two letters announce, so both must
  // agree.
  if (h[0] == 'I' && h[1] == 'I' && GetU16LE(h + 2) == 42) be = false;
  else if (h[0] == 'M' && h[1] == 'M' && GetU16BE(h + 2) == 42) be = true;
  else return false;
  TOrderedReader r{s, be};
  const uint32_t first = be ? GetU32BE(h + 4) : GetU32LE(h + 4);
  s.Seek(first);
  const uint16_t count = r.U16();
  // The image's properties come from this first directory; the later ones are merely counted.
  for (uint16_t i = 0; i < count && !s.AtEnd(); ++i) {
    uint8_t e[12];
    s.ReadZeroed(e, 12);
    const uint16_t tag = be ? GetU16BE(e) : GetU16LE(e);
    const uint16_t type = be ? GetU16BE(e + 2) : GetU16LE(e + 2);
    const uint32_t n = be ? GetU32BE(e + 4) : GetU32LE(e + 4);
    const uint32_t field = be ? GetU32BE(e + 8) : GetU32LE(e + 8);
    int32_t value = 0;
    // A 16-bit value fills the first two bytes of the field in either byte order. Big-endian 02 80
    // 00 00 is 640, while the same field read as 32 bits would be 41943040.
    if (type == 3) value = be ? GetU16BE(e + 8) : GetU16LE(e + 8);
    else if (type == 4) value = static_cast<int32_t>(field);
    else if (type == 5) {
      // A rational lies elsewhere in the file as two 32-bit numbers, so the place in the directory
      // is saved and restored for the next entry. 3000000 / 10000 gives 300; a zero denominator
      // gives 0.
      const int64_t back = s.Position();
      s.Seek(field);
      const uint32_t num = r.U32(), den = r.U32();
      s.Seek(back);
      value = den == 0 ? 0 : RoundHalfEven32(static_cast<double>(num) / den);
    }
    switch (tag) {
      case 256: Width = ImageSizeField(static_cast<uint32_t>(value)); break;
      case 257: Height = ImageSizeField(static_cast<uint32_t>(value)); break;
      case 258:
        if (n == 1) {
          BitsPerPixel = value;
        } else {
          const uint64_t typeSize = type == 3 || type == 8 ? 2 : type == 4 || type == 9 || type == 11 ? 4
                                    : type == 5 || type == 10 || type == 12 ? 8 : 1;
          std::string data;
          // Values that fit in four bytes stand in the entry itself, larger lists at the offset it
          // holds. Two 16-bit depths are inline; the three of an RGB image take 6 bytes and are
          // fetched, and 8 + 8 + 8 gives 24.
          if (static_cast<uint64_t>(n) * typeSize <= 4) {
            data.assign(reinterpret_cast<const char*>(e + 8), 4);
          } else {
            // Only the numbers that lie in the file, and never more than a
            // real image has, are summed.
            const int64_t back = s.Position();
            s.Seek(field);
            data = s.ReadBytesUpTo(2ull * std::min(n, kMaxSamples));
            s.Seek(back);
          }
          // The declared count is cut to the limit and to the pairs of bytes really read, so the
          // loop stays inside data. A count of zero adds nothing.
          const uint64_t have = std::min<uint64_t>({n, kMaxSamples, data.size() / 2});
          for (uint64_t k = 0; k < have; ++k) {
            const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + 2 * k;
            BitsPerPixel += (be ? GetU16BE(p) : GetU16LE(p)) & 0xFF;
          }
        }
        break;
      case 262:
        // Codes 0 and 1 differ in whether zero means white or black, which is not kept. An
        // unlisted code leaves ColorSpace unchanged.
        switch (value) {
          case 0: case 1: ColorSpace = icsBlackAndWhite; break;
          case 2: ColorSpace = icsRGB; break;
          case 3: ColorSpace = icsPalette; break;
          case 4: ColorSpace = icsTransparencyMask; break;
          case 5: ColorSpace = icsCMYK; break;
          case 6: ColorSpace = icsYCbCr; break;
          case 8: case 9: case 10: ColorSpace = icsLab; break;
          default: break;
        }
        break;
      case 282: XResolution = value; break;
      case 283: YResolution = value; break;
      case 296:
        // Another unit code leaves the unknown unit set at the start.
        if (value == 2) ResolutionUnit = resolutionUnitInch;
        else if (value == 3) ResolutionUnit = resolutionUnitCentimeter;
        break;
      default: break;
    }
  }
  // Pages: a directory that points back into the chain, or more pages than
  // any real file has, is a loop and the file is not taken. A directory that
  // lies outside the file is no page.
  std::unordered_set<uint32_t> seen{first};
  // The link to the next directory follows the last entry, where the loop has left the stream.
  // This relies on the branches above seeking back after they fetch data from elsewhere.
  uint32_t next = r.U32();
  FrameCount = 1;
  while (next != 0) {
    // insert reports false for an offset already visited: a chain 8, 200, 8 is refused at its
    // third step.
    if (!seen.insert(next).second || FrameCount >= kMaxTIFFPages) return false;
    if (static_cast<int64_t>(next) + 2 > s.Size()) break;
    s.Seek(next);
    const uint16_t n = r.U16();
    // Twelve bytes per entry are passed over to reach the next link without reading them.
    s.Skip(int64_t{n} * 12);
    next = r.U32();
    ++FrameCount;
  }
  if (Width > 0 && Height > 0) {
    Format = iifTIFF;
    return true;
  }
  return false;
}

// Icons and cursors are read from their own directory: each image's size
// and depth come from its BITMAPINFOHEADER or PNG IHDR; nothing is decoded.
bool TImageInfo::ReadICO(TBinaryReader& s) {
  uint8_t h[6];
  // The second word tells icons (1) from cursors (2); the first must be zero.
  if (s.ReadUpTo(h, 6) < 6 || GetU16LE(h) != 0 || (GetU16LE(h + 2) != 1 && GetU16LE(h + 2) != 2)) return false;
  const TImageInfoFormat format = GetU16LE(h + 2) == 1 ? iifICO : iifCUR;
  const uint16_t count = GetU16LE(h + 4);
  if (count == 0 || !s.CanRead(16ull * count)) return false;
  std::vector<uint8_t> dir(16ull * count);
  s.ReadExact(dir.data(), dir.size());
  struct TIcon { int32_t w, h, bpp; };
  std::vector<TIcon> icons;
  for (uint16_t i = 0; i < count; ++i) {
    // Of the 16-byte entry just the data size and offset are used; the sides come from the image
    // itself.
    const uint8_t* e = dir.data() + 16 * i;
    const uint32_t size = GetU32LE(e + 8), offset = GetU32LE(e + 12);
    // The offset is tested first, so the subtraction cannot go below zero, and no sum can
    // overflow. The 26 bytes reach as far as the colour type of a PNG. One bad entry rejects the
    // whole file.
    if (offset > s.Size() || size > static_cast<uint64_t>(s.Size() - offset) || size < 26) return false;
    s.Seek(offset);
    uint8_t b[40];
    // An image at the end of the file may be shorter than 40 bytes; the rest is then zero.
    s.ReadZeroed(b, 40);
    TIcon icon{};
    if (std::memcmp(b, kPNGSig, 8) == 0) {
      if (!BytesAre(b + 12, "IHDR")) return false;
      const uint32_t w = GetU32BE(b + 16), hh = GetU32BE(b + 20);
      // A larger side would turn negative in the signed fields.
      if (w > 0x7FFFFFFF || hh > 0x7FFFFFFF) return false;
      icon.w = static_cast<int32_t>(w), icon.h = static_cast<int32_t>(hh);
      const int32_t depth = b[24];
      // Colour type 2 has three channels, 4 has two and 6 has four, so 8-bit RGBA gives 32. Grey
      // and palette images have one.
      const int32_t channels = b[25] == 2 ? 3 : b[25] == 4 ? 2 : b[25] == 6 ? 4 : 1;
      icon.bpp = depth * channels;
    } else {
      if (size < 40 || GetU32LE(b) < 40) return false;
      const int32_t w = static_cast<int32_t>(GetU32LE(b + 4));
      const int32_t hh = static_cast<int32_t>(GetU32LE(b + 8));
      // A negative height, which marks a bitmap stored from the top down, is refused as well.
      if (w <= 0 || hh <= 0) return false;
      // The height counts the colour and the mask rows together.
      icon.w = w, icon.h = hh / 2;
      icon.bpp = GetU16LE(b + 14);
    }
    // Other depths are reported as 0, for example the 64 of a PNG with four 16-bit channels.
    switch (icon.bpp) {
      case 1: case 4: case 8: case 15: case 16: case 24: case 32: break;
      default: icon.bpp = 0; break;
    }
    icons.push_back(icon);
  }
  // The widest image supplies size and depth together. The strict comparison keeps the first of
  // equals: widths 16, 32, 32 choose index 1. A count above zero guarantees that icons[0] exists.
  size_t chosen = 0;
  int32_t best = 0;
  for (size_t i = 0; i < icons.size(); ++i)
    if (icons[i].w > best) best = icons[i].w, chosen = i;
  Width = icons[chosen].w;
  Height = icons[chosen].h;
  BitsPerPixel = icons[chosen].bpp;
  Format = format;
  FrameCount = count;
  Quality = 100;
  return true;
}

bool TImageInfo::ReadICNS(TBinaryReader& s) {
  if (s.Size() < 16) return false;
  uint8_t h[16];
  s.ReadExact(h, 16);
  if (!BytesAre(h, "icns")) return false;
  // The offset is that of the element's own header, so its data starts 8 bytes later.
  struct TElement { std::string type; int64_t offset; };
  std::vector<TElement> list;
  auto add = [&list](const uint8_t* type, int64_t offset) {
    list.push_back({std::string(reinterpret_cast<const char*>(type), 4), offset});
  };
  if (BytesAre(h + 8, "TOC ")) {
    const uint32_t tocLen = GetU32BE(h + 12);
    // The table's length includes its 8-byte header and each entry takes 8 more. A length of 24
    // means two entries, with the first element at 8 + 24 = 32.
    const int64_t entries = tocLen < 8 ? 0 : (tocLen - 8) / 8;
    int64_t offset = int64_t{tocLen} + 8;
    s.Seek(16);
    for (int64_t i = 0; i < entries && s.CanRead(8); ++i) {
      uint8_t e[8];
      s.ReadExact(e, 8);
      add(e, offset);
      // The table lists lengths and no positions, so each offset is the sum of the lengths before
      // it.
      offset += GetU32BE(e + 4);
    }
  } else {
    int64_t offset = 8;
    while (offset + 8 <= s.Size()) {
      s.Seek(offset);
      uint8_t e[8];
      s.ReadExact(e, 8);
      const uint32_t len = GetU32BE(e + 4);
      // A length below 8 does not even cover the element's header, and a zero would keep the loop
      // in place for good.
      if (len < 8) break;
      add(e, offset);
      offset += len;
    }
  }
  // A depth of -1 marks types whose data may be a PNG that tells the depth itself.
  static const struct { const char* type; int32_t size; int32_t bpp; } kTypes[] = {
      {"ICON", 32, 1},    {"ICN#", 32, 1},    {"icm#", 16, 1},    {"icm4", 16, 4},    {"icm8", 16, 8},
      {"ics#", 16, 1},    {"ics4", 16, 4},    {"ics8", 16, 8},    {"is32", 16, 24},   {"s8mk", 16, 8},
      {"icl4", 32, 4},    {"icl8", 32, 8},    {"il32", 32, 24},   {"l8mk", 32, 8},    {"ich#", 48, 1},
      {"ich4", 48, 4},    {"ich8", 48, 8},    {"ih32", 48, 24},   {"h8mk", 48, 8},    {"it32", 128, 24},
      {"t8mk", 128, 8},   {"icp4", 16, -1},   {"icp5", 32, -1},   {"icp6", 48, -1},   {"ic07", 128, -1},
      {"ic08", 256, -1},  {"ic09", 512, -1},  {"ic10", 1024, -1}, {"ic11", 32, -1},   {"ic12", 64, -1},
      {"ic13", 256, -1},  {"ic14", 512, -1},  {"ic04", 16, -1},   {"ic05", 32, -1},   {"icsb", 18, -1},
      {"icsB", 36, -1},   {"sb24", 24, -1},   {"SB24", 48, -1},
  };
  for (const TElement& el : list) {
    int32_t w = 0, hh = 0, bpp = 0;
    bool embedded = false;
    for (const auto& t : kTypes)
      if (el.type == t.type) {
        w = t.size;
        // The three icm types are 16 wide but 12 high; the others are square.
        hh = t.type == std::string_view("icm#") || t.type == std::string_view("icm4") ||
                     t.type == std::string_view("icm8")
                 ? 12
                 : t.size;
        bpp = t.bpp < 0 ? 0 : t.bpp;
        embedded = t.bpp < 0;
        break;
      }
    // Skips the 8-byte element header and reads the PNG signature and IHDR. Other data leaves the
    // depth at 0.
    if (embedded && w > 0 && s.Size() > el.offset + 40) {
      uint8_t p[31];
      s.Seek(el.offset + 8);
      s.ReadZeroed(p, 31);
      if (std::memcmp(p, kPNGSig, 8) == 0) {
        switch (p[25]) {
          case 2: bpp = p[24] * 3; break;
          case 4: bpp = p[24] * 2; break;
          case 6: bpp = p[24] * 4; break;
          case 0: case 3: bpp = p[24]; break;
          default: break;
        }
        if (p[25] == 0 || p[25] == 4) ColorSpace = icsGrayScale;
        else if (p[25] == 2 || p[25] == 3 || p[25] == 6) ColorSpace = icsRGB;
      }
    }
    // The three maxima are taken separately, so they may come from different elements. An unknown
    // type has zeros here: it changes none of them and is not counted.
    Width = std::max(Width, w);
    Height = std::max(Height, hh);
    BitsPerPixel = std::max(BitsPerPixel, bpp);
    if (w > 0 && hh > 0 && FrameCount < INT32_MAX) ++FrameCount;
  }
  Format = iifICNS;
  return true;
}
