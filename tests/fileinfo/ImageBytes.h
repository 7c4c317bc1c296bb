/*
 * Puts TIFF streams, JPEG files and PNG beginnings together as strings in memory, so a test
 * decides what they hold. TEntry holds a value already turned into bytes, so the be given to the
 * entry builders must be the one given to Tiff. Tiff turns lists of entries into linked
 * directories; ExifApp1 wraps one such directory in a JPEG segment, and its result, like Jfif's,
 * goes into Jpeg as segments.
 */
#pragma once
// Byte builders for hand-made image fixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "AudioBytes.h"

namespace imagebytes {

using namespace audiobytes;

inline std::string U16(bool be, uint32_t v) { return be ? BE16(v) : LE16(v); }
inline std::string U32(bool be, uint32_t v) { return be ? BE32(v) : LE32(v); }

// One directory entry; data longer than 4 bytes goes behind the directory.
struct TEntry {
  uint16_t tag, type;
  // Counts values, not bytes: a Rational has count 1 and 8 bytes of data.
  uint32_t count;
  std::string data;
};
inline TEntry Short(bool be, uint16_t tag, uint32_t v) { return {tag, 3, 1, U16(be, v)}; }
inline TEntry Shorts(bool be, uint16_t tag, std::vector<uint32_t> vs) {
  std::string d;
  for (uint32_t v : vs) d += U16(be, v);
  return {tag, 3, static_cast<uint32_t>(vs.size()), d};
}
inline TEntry Long(bool be, uint16_t tag, uint32_t v) { return {tag, 4, 1, U32(be, v)}; }
inline TEntry Rational(bool be, uint16_t tag, uint32_t num, uint32_t den) {
  return {tag, 5, 1, U32(be, num) + U32(be, den)};
}
inline TEntry Ascii(uint16_t tag, const std::string& text) {
  return {tag, 2, static_cast<uint32_t>(text.size() + 1), text + std::string(1, '\0')};
}

// A TIFF stream: header, then each directory with its data. The last
// directory points to directory `loopTo` when it is 0 or more.
inline std::string Tiff(bool be, const std::vector<std::vector<TEntry>>& dirs, int loopTo = -1) {
  // First pass: a directory names the offset of the next, so the starts must be known before
  // writing. One Short and one Rational take 2 + 24 + 4 bytes from offset 8, then 8 of data, so
  // the next directory starts at 46.
  std::vector<uint32_t> starts;
  uint32_t pos = 8;
  for (const auto& d : dirs) {
    starts.push_back(pos);
    pos += 2 + 12 * static_cast<uint32_t>(d.size()) + 4;
    for (const auto& e : d)
      if (e.data.size() > 4) pos += static_cast<uint32_t>((e.data.size() + 1) & ~size_t{1});
  }
  std::string out = (be ? std::string("MM") : std::string("II")) + U16(be, 42) + U32(be, 8);
  for (size_t i = 0; i < dirs.size(); ++i) {
    const auto& d = dirs[i];
    const uint32_t dataPos = starts[i] + 2 + 12 * static_cast<uint32_t>(d.size()) + 4;
    std::string ifd = U16(be, static_cast<uint32_t>(d.size())), data;
    for (const auto& e : d) {
      ifd += U16(be, e.tag) + U16(be, e.type) + U32(be, e.count);
      if (e.data.size() > 4) {
        // Offsets count from the start of the TIFF header. data is kept even in length to match
        // the rounding in the first pass; otherwise later starts would be off.
        ifd += U32(be, dataPos + static_cast<uint32_t>(data.size()));
        data += e.data;
        if (data.size() % 2) data += '\0';
      } else {
        ifd += e.data + Zeros(4 - e.data.size());
      }
    }
    // 0 ends the chain. A loopTo of 0 or more must be below dirs.size(); it makes the chain
    // circular.
    const uint32_t next = i + 1 < dirs.size() ? starts[i + 1] : loopTo >= 0 ? starts[loopTo] : 0;
    out += ifd + U32(be, next) + data;
  }
  return out;
}

inline std::string Segment(int code, const std::string& body) {
  // The length counts its own two bytes but not the marker, so a body may have at most 65533
  // bytes.
  return Bytes({0xFF, code}) + BE16(static_cast<uint32_t>(body.size() + 2)) + body;
}
inline std::string ExifApp1(bool be, const std::vector<TEntry>& entries) {
  return Segment(0xE1, std::string("Exif\0\0", 6) + Tiff(be, {entries}));
}
inline std::string Jfif(int units, int x, int y) {
  return Segment(0xE0, std::string("JFIF\0", 5) + Bytes({1, 2, units}) + BE16(x) + BE16(y) + Bytes({0, 0}));
}
// A JPEG with the given segments before a baseline frame header.
inline std::string Jpeg(const std::string& segments, int w, int h, int components = 3, int sof = 0xC0) {
  std::string comps;
  for (int i = 0; i < components; ++i) comps += Bytes({i + 1, 0x11, 0});
  // There is no scan: 16 zero bytes fill the space before the end marker, which serves readers
  // that stop at the frame header.
  return Bytes({0xFF, 0xD8}) + segments + Segment(sof, Bytes({8}) + BE16(h) + BE16(w) + Bytes({components}) + comps) +
         Zeros(16) + Bytes({0xFF, 0xD9});
}

inline std::string PngSig() { return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }
inline std::string Box(const std::string& type, const std::string& body) {
  return BE32(static_cast<uint32_t>(body.size() + 8)) + type + body;
}
inline std::string PngHeader(uint32_t w, uint32_t h, int depth, int colorType) {
  return PngSig() + Box("IHDR", BE32(w) + BE32(h) + Bytes({depth, colorType, 0, 0, 0})) + Zeros(4);
}

}  // namespace imagebytes
