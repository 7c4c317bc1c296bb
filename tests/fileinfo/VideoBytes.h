/*
 * Composes test input as plain byte strings, from the inside out: a builder takes the finished
 * bytes of its children, measures them and puts the ID and length in front, so a parent's length
 * is right once its children are complete. El, Box, AsfObject and RmChunk do this framing for
 * their formats, and the functions named after single elements fill in a body and hand it to one
 * of them. Siblings are joined with +, in the order they should appear. Sizes follow from the
 * data, but IDs, type codes and counts passed by the caller are written unchecked. The functions
 * keep no state and share only the constant IDs.
 */
#pragma once
// Byte builders for hand-made container fixtures: EBML elements, ISO boxes,
// ASF objects and RealMedia chunks.
#include <cstdint>
#include <cstring>
#include <string>

#include "AudioBytes.h"

namespace videobytes {

using namespace audiobytes;

// High half first, so the result is eight bytes, most significant byte in front.
inline std::string BE64(uint64_t v) { return BE32(uint32_t(v >> 32)) + BE32(uint32_t(v)); }
inline std::string DoubleBE(double d) {
  // memcpy takes the bit pattern without a numeric conversion; 1.0 comes out as 3F F0 followed by
  // six zero bytes.
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof d);
  return BE64(bits);
}
inline std::string FloatBE(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof f);
  return BE32(bits);
}

// EBML: the ID as written (marker bits included), an 8-byte size field.
inline std::string EbmlSize(uint64_t n) { return std::string(1, '\x01') + BE64(n).substr(1); }
// The size field has a fixed width, so an element is its ID plus 8 bytes plus the data: four bytes
// of data give the size 01 00 00 00 00 00 00 04. The top byte of the length gives way to the 01
// marker, which leaves 56 bits for the value.
inline std::string El(const std::string& id, const std::string& data) { return id + EbmlSize(data.size()) + data; }
// Integers take eight bytes whatever their value, so changing a number does not shift what
// follows.
inline std::string UIntEl(const std::string& id, uint64_t v) { return El(id, BE64(v)); }
inline std::string FloatEl(const std::string& id, double v) { return El(id, DoubleBE(v)); }
inline const std::string kEbml = Bytes({0x1A, 0x45, 0xDF, 0xA3});
inline const std::string kSegment = Bytes({0x18, 0x53, 0x80, 0x67});
inline const std::string kSeekHead = Bytes({0x11, 0x4D, 0x9B, 0x74});
inline const std::string kInfo = Bytes({0x15, 0x49, 0xA9, 0x66});
inline const std::string kTracks = Bytes({0x16, 0x54, 0xAE, 0x6B});
inline const std::string kCluster = Bytes({0x1F, 0x43, 0xB6, 0x75});
inline const std::string kTimecodeScale = Bytes({0x2A, 0xD7, 0xB1});
inline const std::string kDuration = Bytes({0x44, 0x89});
inline std::string EbmlHeader(const std::string& docType = "matroska") {
  return El(kEbml, El(Bytes({0x42, 0x82}), docType));
}
inline std::string Info(double duration, uint64_t scale = 0) {
  // A scale of 0 leaves the element out altogether instead of writing a zero, which lets a test
  // exercise the reader's default.
  return El(kInfo, (scale ? UIntEl(kTimecodeScale, scale) : "") + FloatEl(kDuration, duration));
}
inline std::string VideoTrack(uint64_t w, uint64_t h) {
  // The track number is fixed at 1 here and at 2 in AudioTrack, so the two can stand together in
  // one kTracks element.
  return El(Bytes({0xAE}), UIntEl(Bytes({0xD7}), 1) + El(Bytes({0xE0}), UIntEl(Bytes({0xB0}), w) +
                                                                        UIntEl(Bytes({0xBA}), h)));
}
inline std::string AudioTrack() { return El(Bytes({0xAE}), UIntEl(Bytes({0xD7}), 2) + El(Bytes({0xE1}), "")); }
inline std::string Seek(const std::string& id, uint64_t pos) {
  // The target ID is stored as data, marker bits included. With a 4-byte ID the entry takes 42
  // bytes for any pos, so offsets can be worked out before the positions are filled in.
  return El(Bytes({0x4D, 0xBB}), El(Bytes({0x53, 0xAB}), id) + UIntEl(Bytes({0x53, 0xAC}), pos));
}
// n SimpleBlocks (or BlockGroups) of 4 bytes in one Cluster.
inline std::string Cluster(int simple, int groups = 0) {
  std::string d = UIntEl(Bytes({0xE7}), 0);
  for (int i = 0; i < simple; ++i) d += El(Bytes({0xA3}), "blk!");
  // A group wraps its block in one more element: 22 bytes against 13 for a simple block.
  for (int i = 0; i < groups; ++i) d += El(Bytes({0xA0}), El(Bytes({0xA1}), "blk!"));
  return El(kCluster, d);
}
inline std::string Mkv(const std::string& segmentData, const std::string& docType = "matroska") {
  return EbmlHeader(docType) + El(kSegment, segmentData);
}

// ISO boxes.
inline std::string Box(const std::string& type, const std::string& payload) {
  // The length counts its own four bytes and the four of the type, so an empty box says 8. The
  // type must be exactly four characters or the header shifts.
  return BE32(uint32_t(payload.size() + 8)) + type + payload;
}
inline std::string Box64(const std::string& type, const std::string& payload) {
  // A 32-bit size of 1 announces that the real size follows the type as 64 bits; the header then
  // takes 16 bytes.
  return BE32(1) + type + BE64(payload.size() + 16) + payload;
}
inline std::string Ftyp(const std::string& brand) { return Box("ftyp", brand + BE32(0) + brand); }
// A 3 x 3 matrix: identity, or a quarter turn.
inline std::string Matrix(bool turned) {
  // Both forms are nine 32-bit values, 36 bytes. The first eight are 16.16 fixed point, where
  // 0x10000 is 1.0 and 0xFFFF0000 is -1.0; the last is 2.30, where 0x40000000 is 1.0.
  return turned ? BE32(0) + BE32(0x10000) + BE32(0) + BE32(0xFFFF0000) + BE32(0) + Zeros(12) + BE32(0x40000000)
                : BE32(0x10000) + Zeros(12) + BE32(0x10000) + Zeros(12) + BE32(0x40000000);
}
inline std::string Mvhd(uint32_t scale, uint32_t duration) {
  // Version 0 layout with 32-bit times; the length in seconds is duration / scale, so 600 and 1500
  // mean 2.5 s.
  return Box("mvhd", Zeros(4) + Zeros(8) + BE32(scale) + BE32(duration) + BE32(0x10000) + BE16(0x100) + Zeros(10) +
                         Matrix(false) + Zeros(24) + BE32(2));
}
inline std::string Mvhd64(uint32_t scale, uint64_t duration) {
  // The leading 1 selects version 1, whose two dates and duration are 64 bits wide, hence 16 zero
  // bytes where Mvhd has 8.
  return Box("mvhd", Bytes({1, 0, 0, 0}) + Zeros(16) + BE32(scale) + BE64(duration) + BE32(0x10000) +
                         BE16(0x100) + Zeros(10) + Matrix(false) + Zeros(24) + BE32(2));
}
inline std::string Tkhd(uint32_t w, uint32_t h, uint16_t volume, bool turned = false) {
  // Width and height are 16.16 fixed point: 640 is written as 0x02800000, and values must stay
  // below 65536. A turn alters only the matrix, not the stored w and h.
  return Box("tkhd", Zeros(4) + Zeros(8) + BE32(1) + Zeros(4) + BE32(0) + Zeros(8) + Zeros(4) + BE16(volume) +
                         Zeros(2) + Matrix(turned) + BE32(w << 16) + BE32(h << 16));
}
inline std::string AudioEntry(const std::string& format, uint16_t channels, uint16_t sampleSize, uint32_t rate) {
  // 36 is the whole entry, its size field included. The rate sits in the upper 16 bits, so it must
  // be below 65536.
  return BE32(36) + format + Zeros(6) + BE16(1) + Zeros(8) + BE16(channels) + BE16(sampleSize) + Zeros(4) +
         BE32(rate << 16);
}
inline std::string VisualEntry(uint16_t w, uint16_t h) {
  return BE32(86) + "mp4v" + Zeros(6) + BE16(1) + Zeros(16) + BE16(w) + BE16(h) + Zeros(50);
}
inline std::string Stsd(const std::string& entry) { return Box("stsd", Zeros(4) + BE32(1) + entry); }
inline std::string Stsz(uint32_t count) { return Box("stsz", Zeros(4) + BE32(0) + BE32(count)); }
inline std::string Trak(const std::string& tkhd, const std::string& stbl) {
  return Box("trak", tkhd + Box("mdia", Box("minf", Box("stbl", stbl))));
}
inline std::string Item(const std::string& name, uint32_t type, const std::string& value) {
  return Box(name, Box("data", BE32(type) + Zeros(4) + value));
}
inline std::string Udta(const std::string& items) {
  // The four zero bytes before hdlr are the version and flags of meta; its child boxes start after
  // them.
  return Box("udta", Box("meta", Zeros(4) + Box("hdlr", Zeros(4) + Zeros(4) + "mdirappl" + Zeros(9)) +
                                     Box("ilst", items)));
}

// ASF objects.
inline std::string Guid(std::initializer_list<int> b) { return Bytes(b); }
inline const std::string kAsfHeader =
    Guid({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
inline const std::string kAsfFileProperties =
    Guid({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
inline const std::string kAsfStreamProperties =
    Guid({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
inline const std::string kAsfContent =
    Guid({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
inline const std::string kAsfExtContent =
    Guid({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50});
inline const std::string kAsfAudio =
    Guid({0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
inline const std::string kAsfVideo =
    Guid({0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
inline std::string AsfObject(const std::string& guid, const std::string& body) {
  // The 24 is the 16-byte GUID plus the 8-byte size itself.
  return guid + LE64(body.size() + 24) + body;
}
inline std::string AsfHeader(const std::string& objects, uint32_t count) {
  // The count is not derived from objects, so the caller keeps the two in step. The header's 30
  // bytes are GUID 16, size 8, count 4 and the two closing bytes.
  return kAsfHeader + LE64(objects.size() + 30) + LE32(count) + Bytes({1, 2}) + objects;
}
inline std::string AsfFileProperties(uint64_t play, uint64_t preroll, uint32_t maxBitrate) {
  // play is in 100 ns units and includes preroll, which is in milliseconds: 50000000 with 3000 is
  // 5000 - 3000 = 2000 ms of playing time.
  return AsfObject(kAsfFileProperties, Zeros(40) + LE64(play) + LE64(play) + LE64(preroll) + Zeros(12) +
                                           LE32(maxBitrate));
}
inline std::string AsfAudio(uint16_t channels, uint32_t rate, uint32_t bytesPerSec) {
  return AsfObject(kAsfStreamProperties, kAsfAudio + Zeros(38) + LE16(0x161) + LE16(channels) + LE32(rate) +
                                             LE32(bytesPerSec) + Zeros(8));
}
inline std::string AsfVideo(uint32_t w, uint32_t h) {
  return AsfObject(kAsfStreamProperties, kAsfVideo + Zeros(38) + LE32(w) + LE32(h) + Zeros(11));
}
inline std::string Utf16(const std::string& ascii, bool nul = true) {
  std::string s;
  // Widens byte by byte, which is right for ASCII only; "Ab" becomes 41 00 62 00, plus two zero
  // bytes when nul is set.
  for (char c : ascii) s += std::string(1, c) + '\0';
  return nul ? s + Zeros(2) : s;
}
inline std::string AsfContent(const std::string& title, const std::string& author, const std::string& desc) {
  const std::string t = Utf16(title), a = Utf16(author), d = Utf16(desc);
  // All five lengths precede the texts, counted in bytes with the terminator. The two fields with
  // length 0 therefore need no bytes among the texts.
  return AsfObject(kAsfContent, LE16(t.size()) + LE16(a.size()) + LE16(0) + LE16(d.size()) + LE16(0) + t + a + d);
}
// Descriptors: name, type and the raw value.
struct Descriptor {
  std::string name;
  uint16_t type;
  // Written as it stands, unlike name, so the caller encodes it to suit type, for instance with
  // Utf16 for text.
  std::string value;
};
inline std::string AsfExtContent(std::initializer_list<Descriptor> ds) {
  std::string body = LE16(ds.size());
  for (const auto& d : ds) {
    const std::string n = Utf16(d.name);
    body += LE16(n.size()) + n + LE16(d.type) + LE16(d.value.size()) + d.value;
  }
  return AsfObject(kAsfExtContent, body);
}

// RealMedia chunks (version 0).
inline std::string RmChunk(const std::string& id, const std::string& body) {
  // The 10 covers ID, size and version.
  return id + BE32(uint32_t(body.size() + 10)) + BE16(0) + body;
}
inline std::string RmFile(const std::string& chunks) {
  // The 18 spans this file header alone, without the chunks; the closing 4 is a fixed header
  // count, whatever chunks holds.
  return ".RMF" + BE32(18) + BE16(0) + BE32(0) + BE32(4) + chunks;
}
inline std::string RmProp(uint32_t avgBitrate, uint32_t durationMs) {
  return RmChunk("PROP", BE32(avgBitrate) + BE32(avgBitrate) + Zeros(12) + BE32(durationMs) + Zeros(16));
}
inline std::string RmMdpr(const std::string& mime, const std::string& typeData) {
  // Name and MIME type each carry a one-byte length, so mime may have at most 255 characters.
  return RmChunk("MDPR", Zeros(30) + std::string(1, '\x04') + "name" + std::string(1, char(mime.size())) + mime +
                             BE32(typeData.size()) + typeData);
}
inline std::string RealAudio4(uint16_t rate, uint16_t channels) {
  // Puts the rate at byte 48 and the channels at byte 54; in RealAudio5 both lie six bytes further
  // on.
  return ".ra" + Bytes({0xFD}) + BE16(4) + Zeros(42) + BE16(rate) + Zeros(4) + BE16(channels) + Zeros(10);
}
inline std::string RealAudio5(uint16_t rate, uint16_t channels) {
  return ".ra" + Bytes({0xFD}) + BE16(5) + Zeros(48) + BE16(rate) + Zeros(4) + BE16(channels) + Zeros(10);
}
inline std::string RealVideo(uint16_t w, uint16_t h, uint32_t fps1616) {
  // The frame rate is 16.16 fixed point: 25 fps is passed as 25 * 65536 = 1638400.
  return BE32(34) + "VIDORV20" + BE16(w) + BE16(h) + BE16(12) + Zeros(4) + BE32(fps1616) + Zeros(4);
}

}  // namespace videobytes
