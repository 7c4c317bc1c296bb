#pragma once
// Byte builders for hand-made audio fixtures.
#include <cstdint>
#include <string>

namespace audiobytes {

inline std::string LE16(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string LE32(uint32_t v) { return LE16(v & 0xFFFF) + LE16(v >> 16); }
inline std::string LE64(uint64_t v) { return LE32(uint32_t(v)) + LE32(uint32_t(v >> 32)); }
inline std::string BE16(uint32_t v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
inline std::string BE24(uint32_t v) { return {char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)}; }
inline std::string BE32(uint32_t v) { return BE16(v >> 16) + BE16(v & 0xFFFF); }
inline std::string SyncSafe(uint32_t v) {
  return {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
}
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}
inline std::string Zeros(size_t n) { return std::string(n, '\0'); }

// ID3v2 tag: header + frames (+ footer for version 4 when asked).
inline std::string ID3v2(int version, const std::string& frames, int flags = 0) {
  return "ID3" + Bytes({version, 0, flags}) + SyncSafe(static_cast<uint32_t>(frames.size())) + frames;
}
// A frame of version 3 (big-endian size) or 4 (synch-safe size).
inline std::string Frame(int version, const std::string& id, const std::string& body) {
  const uint32_t n = static_cast<uint32_t>(body.size());
  if (version == 2) return id + BE24(n) + body;
  return id + (version == 4 ? SyncSafe(n) : BE32(n)) + Zeros(2) + body;
}
inline std::string TextFrame(int version, const std::string& id, const std::string& text, int enc = 0) {
  return Frame(version, id, std::string(1, char(enc)) + text);
}

// n MPEG-1 Layer III frames, 128 kbit/s, 44100 Hz, stereo, 417 bytes each.
inline std::string Mp3Frames(int n) {
  std::string f = Bytes({0xFF, 0xFB, 0x90, 0x00}) + Zeros(413);
  std::string s;
  for (int i = 0; i < n; ++i) s += f;
  return s;
}

// A RIFF chunk with its pad byte when the size is odd.
inline std::string Chunk(const std::string& id, const std::string& body) {
  return id + LE32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string FmtChunk(int channels, uint32_t rate, int bits) {
  const uint32_t align = channels * bits / 8;
  return Chunk("fmt ", LE16(1) + LE16(channels) + LE32(rate) + LE32(rate * align) + LE16(align) + LE16(bits));
}
inline std::string Riff(const std::string& chunks) {
  return "RIFF" + LE32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// APEv2 items and footer (no header).
inline std::string ApeItem(const std::string& key, const std::string& value, uint32_t flags = 0) {
  return LE32(static_cast<uint32_t>(value.size())) + LE32(flags) + key + std::string(1, '\0') + value;
}
inline std::string ApeTag(const std::string& items, uint32_t count, uint32_t version = 2000) {
  return items + "APETAGEX" + LE32(version) + LE32(static_cast<uint32_t>(items.size() + 32)) + LE32(count) +
         LE32(0) + Zeros(8);
}

// One Ogg page holding `payload` as a single packet piece.
inline std::string OggPage(const std::string& payload, uint64_t granule = 0, int type = 0) {
  std::string lacing;
  size_t left = payload.size();
  while (left >= 255) {
    lacing.push_back(char(255));
    left -= 255;
  }
  lacing.push_back(char(left));
  return "OggS" + Bytes({0, type}) + LE64(granule) + LE32(1) + LE32(0) + LE32(0) +
         std::string(1, char(lacing.size())) + lacing + payload;
}
// A page holding a piece of a packet that goes on in the next page (no end).
inline std::string OggPageContinuing(const std::string& piece) {
  std::string lacing(piece.size() / 255, char(255));  // piece.size() must be a multiple of 255
  return "OggS" + Bytes({0, 0}) + LE64(0) + LE32(1) + LE32(0) + LE32(0) + std::string(1, char(lacing.size())) +
         lacing + piece;
}

inline std::string VorbisComments(const std::string& vendor, std::initializer_list<std::string> comments) {
  std::string s = LE32(static_cast<uint32_t>(vendor.size())) + vendor + LE32(static_cast<uint32_t>(comments.size()));
  for (const auto& c : comments) s += LE32(static_cast<uint32_t>(c.size())) + c;
  return s;
}

}  // namespace audiobytes
