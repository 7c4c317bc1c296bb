/*
 * Reads the APE tag at the end of a Monkey's Audio file and then the codec header at its start,
 * whose layout depends on the version. The tag must come first: ReadFromStream clears the
 * inherited fields and sets FileSize, which ReadHeader needs for the bit rate. Success depends on
 * the header alone.
 */
#include "fileinfo/audio/QelAudioInfoMONKEY.h"

#include <cstdio>

#include "fileinfo/audio/QelAudioTextUtil.h"

// Indexed by CompressionMode / 1000, so 2000 gives Normal; ReadHeader checks the range before it
// looks here.
const char* const CompressionModeNames[7] = {"Unknown", "Fast", "Normal", "High", "Extra High", "Insane",
                                             "BrainDead"};

TMonkeysAudioTag::TMonkeysAudioTag(const std::string& fileName) {
  if (!fileName.empty()) ReadFromFile(fileName);
}

// Covers the codec fields only. The inherited Clear knows nothing of them, so ReadFromFile calls
// both.
void TMonkeysAudioTag::ResetCodec() {
  Version = 0;
  VersionStr.clear();
  PeakLevel = 0;
  PeakLevelRatio = 0;
  TotalSamples = 0;
  CompressionMode = FormatFlags = Bits = 0;
  CompressionModeStr.clear();
  HasPeakLevel = HasSeekElements = WavNotStored = false;
  SampleRate = 0;
  ChannelCount = 0;
  Bitrate = 0;
}

bool TMonkeysAudioTag::ReadFromFile(const std::string& path) {
  Clear();
  ResetCodec();
  Exists = false;
  auto stream = TBinaryReader::OpenFile(path);
  if (!stream) return false;
  const bool h = ReadFromReader(*stream);
  // Set last, since ReadFromStream empties it. A failed read leaves it empty.
  if (h) FileName = path;
  return h;
}

bool TMonkeysAudioTag::ReadFromReader(TBinaryReader& stream) {
  ReadFromStream(stream);  // a missing or broken tag leaves the text fields empty
  return ReadHeader(stream);
}

bool TMonkeysAudioTag::ReadHeader(TBinaryReader& stream) {
  stream.Seek(0);
  uint8_t id[6];
  if (stream.ReadZeroed(id, 6) < 6 || !BytesAre(id, "MAC ")) return false;
  Version = GetU16LE(id + 4);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4.2f", Version / 1000.0);
  VersionStr = buf;
  uint32_t blocksPerFrame = 0, finalBlocks = 0, totalFrames = 0;
  if (Version >= 3980) {
    uint8_t d[46];
    if (stream.ReadZeroed(d, 46) < 46) return false;
    const uint32_t descriptorSize = GetU32LE(d + 2);
    const uint32_t headerSize = GetU32LE(d + 6);
    // The 6 bytes of id and version and these 46 make up 52; a longer descriptor is skipped to its
    // end, where the header starts.
    if (descriptorSize > 52) stream.Skip(static_cast<int64_t>(descriptorSize) - 52);
    uint8_t h[24];
    const size_t want = std::min<uint32_t>(headerSize, 24);
    if (stream.ReadZeroed(h, want) < want) return false;
    CompressionMode = GetU16LE(h);
    FormatFlags = GetU16LE(h + 2);
    blocksPerFrame = GetU32LE(h + 4);
    finalBlocks = GetU32LE(h + 8);
    totalFrames = GetU32LE(h + 12);
    Bits = GetU16LE(h + 16);
    ChannelCount = GetU16LE(h + 18);
    SampleRate = GetU32LE(h + 20);
  } else {
    uint8_t h[30];
    if (stream.ReadZeroed(h, 30) < 30) return false;
    CompressionMode = GetU16LE(h);
    FormatFlags = GetU16LE(h + 2);
    ChannelCount = GetU16LE(h + 4);
    SampleRate = GetU32LE(h + 6);
    totalFrames = GetU32LE(h + 18);
    finalBlocks = GetU32LE(h + 22);
    const uint32_t peak = GetU32LE(h + 26);
    // This layout stores no depth, so the flags decide, 24 bits before 8: flags of 9 give 24.
    Bits = (FormatFlags & 8) ? 24 : (FormatFlags & 1) ? 8 : 16;
    HasPeakLevel = FormatFlags & 4;
    HasSeekElements = FormatFlags & 16;
    WavNotStored = FormatFlags & 32;
    if (HasPeakLevel) {
      PeakLevel = peak;
      PeakLevelRatio = PeakLevel / static_cast<double>(1ULL << Bits) * 0.5 * 100;
    }
    // The frame size is not stored here either and follows from the version. Versions 3800 to 3899
    // use the larger frame only in mode 4000.
    if (Version >= 3950)
      blocksPerFrame = 294912;
    else if (Version >= 3900 || (Version >= 3800 && CompressionMode == 4000))
      blocksPerFrame = 73728;
    else
      blocksPerFrame = 9216;
  }
  // Only the last frame may be short: 3 frames of 73728 with 1000 final blocks make 2 * 73728 +
  // 1000 = 148456.
  if (totalFrames > 0)
    // Unsigned: hostile counts must wrap, not overflow.
    TotalSamples = static_cast<int64_t>(static_cast<uint64_t>(totalFrames - 1) * blocksPerFrame + finalBlocks);
  if (CompressionMode % 1000 == 0 && CompressionMode <= 6000)
    CompressionModeStr = CompressionModeNames[CompressionMode / 1000];
  else
    CompressionModeStr = std::to_string(CompressionMode);
  if (SampleRate > 0) Duration = static_cast<double>(TotalSamples) / SampleRate;
  // Also keeps out a total that wrapped to a negative number.
  if (TotalSamples > 0) {
    const float v = static_cast<float>(SampleRate) * static_cast<float>(FileSize) * 8.0f / static_cast<float>(TotalSamples);
    Bitrate = RoundHalfEven64(v);
  }
  return Bits > 0 && SampleRate > 0 && TotalSamples > 0 && ChannelCount > 0;
}
