/*
 * Reads the codec data of WavPack files on top of the tag fields of the base class. ReadFromFile
 * resets the object, opens the file and passes it to ReadFromReader, which reads the tag first and
 * the codec header second. ReadHeader then chooses between the block layout and the RIFF-wrapped
 * one by the first four bytes. Both layouts work out the bit rate from FileSize, which is
 * inherited and not set here, so it must hold its value before ReadHeader runs.
 */
#include "fileinfo/audio/QelAudioInfoWAVPACK.h"

#include <cmath>

// The result of the read is not kept; call ReadFromFile directly where success matters.
TWavePackTag::TWavePackTag(const std::string& fileName) {
  if (!fileName.empty()) ReadFromFile(fileName);
}

void TWavePackTag::ResetCodec() {
  FormatTag = Version = Bits = Bitrate = SampleRate = ChannelCount = 0;
  Encoder.clear();
  Samples = BSamples = 0;
  FHasBlock = false;
}

// Every count other than 1 or 2 is reported as multichannel, including the 0 of an object that has
// read nothing.
TAudioInfoChannels TWavePackTag::GetChannels() const {
  if (ChannelCount == 1) return aicMono;
  if (ChannelCount == 2) return aicStereo;
  return aicMultiChannel;
}

bool TWavePackTag::ReadFromFile(const std::string& path) {
  Clear();
  ResetCodec();
  Exists = false;
  auto stream = TBinaryReader::OpenFile(path);
  if (!stream) return false;
  const bool h = ReadFromReader(*stream);
  if (h) FileName = path;
  return h;
}

bool TWavePackTag::ReadFromReader(TBinaryReader& stream) {
  ResetCodec();
  ReadFromStream(stream);  // a missing or broken tag leaves the text fields empty
  if (!ReadHeader(stream)) return false;
  // A plain WAV file has the RIFF "fmt " chunk too: without a tag, only a
  // WavPack block in its data makes it one.
  return Exists || FHasBlock;
}

bool TWavePackTag::ReadHeader(TBinaryReader& stream) {
  stream.Seek(0);
  uint8_t id[4];
  stream.ReadZeroed(id, 4);
  stream.Seek(0);
  if (BytesAre(id, "RIFF")) return ReadOldHeader(stream);
  if (BytesAre(id, "wvpk")) return ReadBlockHeader(stream);
  return false;
}

bool TWavePackTag::ReadBlockHeader(TBinaryReader& stream) {
  stream.Seek(0);
  uint8_t h[32];
  // A block header cut short is no WavPack stream, not one of zero fields.
  if (stream.ReadZeroed(h, 32) < 32 || !BytesAre(h, "wvpk")) return false;
  FHasBlock = true;
  Version = h[9];
  Samples = GetU32LE(h + 12);
  BSamples = GetU32LE(h + 20);
  const uint32_t flags = GetU32LE(h + 24);
  ChannelCount = (flags & 4) ? 1 : 2;
  // The low two flag bits hold the bytes per sample less one: 1 gives 16 bits, 2 gives 24.
  Bits = 8 * static_cast<int32_t>((flags & 3) + 1);
  static const int32_t rates[15] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                    32000, 44100, 48000, 64000, 88200, 96000, 192000};
  // Five bits give 0 to 31 but the table has 15 entries, so the bound check below is needed: index
  // 9 is 44100, 10 is 48000, and 15 or more falls back to 44100.
  const uint32_t rateIndex = (flags >> 23) & 31;
  SampleRate = rateIndex < 15 ? rates[rateIndex] : 44100;
  Encoder = (flags & 8) ? "hybrid lossy" : "lossless";

  uint32_t n = static_cast<uint32_t>(Samples);
  // Both values mean the header gives no total, so the blocks are added up instead. The position
  // is restored because the mode search below continues right after the 32-byte header. Samples
  // keeps the header value; only n changes.
  if (n == 0 || n == 0xFFFFFFFFu) {
    const int64_t keep = stream.Position();
    n = CountBlockSamples(stream);
    stream.Seek(keep);
  }
  Duration = (n > 0 && SampleRate > 0) ? static_cast<double>(n) / SampleRate : 0;
  // File bits divided by playing time, with the product formed in 64 bits: 10000000 bytes and
  // 2646000 samples at 44100 Hz (60 s) give 1333333.
  if (n > 0) Bitrate = RoundHalfEven32(static_cast<double>(static_cast<int64_t>(SampleRate) * FileSize * 8) / n);

  uint8_t buf[4096];
  stream.ReadZeroed(buf, sizeof buf);
  // Stopping at 4094 keeps buf[i + 1] inside the buffer. The first 0x65 0x02 pair ends the search,
  // even when the byte after it adds no text.
  for (int i = 1; i <= 4094; ++i) {
    if (buf[i - 1] == 0x65 && buf[i] == 0x02) {
      switch (buf[i + 1]) {
        case 8: Encoder += " (high)"; break;
        case 0: Encoder += " (normal)"; break;
        case 2: Encoder += " (fast)"; break;
        case 6: Encoder += " (very fast)"; break;
        default: break;
      }
      break;
    }
  }
  return true;
}

// Walks the blocks from the start of the stream and stops at the first position without a block
// id. It moves the stream, so the caller has to save and restore the position.
uint32_t TWavePackTag::CountBlockSamples(TBinaryReader& stream) {
  stream.Seek(0);
  uint64_t offset = 0;
  uint32_t sum = 0;
  const uint64_t size = static_cast<uint64_t>(stream.Size());
  for (;;) {
    uint8_t h[32];
    stream.ReadZeroed(h, 32);
    if (!BytesAre(h, "wvpk")) break;
    sum += GetU32LE(h + 20);
    // The stored size leaves out the id and the size field itself: a block at 0 with size 1000 is
    // followed by one at 1008.
    offset += static_cast<uint64_t>(GetU32LE(h + 4)) + 8;  // always advances
    if (offset >= size) break;
    stream.Seek(static_cast<int64_t>(offset));
  }
  return sum;
}

bool TWavePackTag::ReadOldHeader(TBinaryReader& stream) {
  stream.Seek(0);
  uint8_t riff[12];
  if (stream.ReadZeroed(riff, 12) < 12 || !BytesAre(riff + 8, "WAVE")) return false;
  bool result = false;
  while (stream.Position() < stream.Size()) {
    uint8_t ch[8];
    if (stream.ReadZeroed(ch, 8) < 8) break;
    const uint32_t size = GetU32LE(ch + 4);
    if (size == 0) break;
    const int64_t start = stream.Position();
    if (BytesAre(ch, "fmt ")) {
      if (size < 16) break;
      uint8_t f[16];
      if (stream.ReadZeroed(f, 16) < 16) break;
      FormatTag = GetU16LE(f);
      ChannelCount = GetU16LE(f + 2);
      SampleRate = static_cast<int32_t>(GetU32LE(f + 4));
      Bits = GetU16LE(f + 14);
      // Bits per second, like every other WavPack file.
      Bitrate = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(GetU32LE(f + 8)) * 8, INT32_MAX));
      result = true;
      // Seeks by the declared size, so format chunks longer than the 16 bytes read are skipped
      // whole.
      stream.Seek(start + size);
    } else if (BytesAre(ch, "data")) {
      // The data chunk counts only after a format chunk; in the reverse order the method returns
      // false.
      if (!result) break;
      uint8_t w[36];
      stream.ReadZeroed(w, 36);
      // Leaves with result still true and the format fields set; FHasBlock stays false, so
      // ReadFromReader accepts the file only if it has a tag.
      if (!BytesAre(w, "wvpk")) break;
      FHasBlock = true;
      const uint32_t blockSize = GetU32LE(w + 4);
      const uint16_t bits = GetU16LE(w + 10);
      const uint16_t flags = GetU16LE(w + 12);
      Version = GetU16LE(w + 8);
      ChannelCount = (flags & 1) ? 1 : 2;
      Samples = GetU32LE(w + 16);
      // The order of the tests matters. With bits 5, flags 0 give "8-bit lossy", 0x02 alone adds "
      // fast", and 0x10 adds " high" whether or not 0x02 is set. With bits 0, a missing 0x10 means
      // fast mode even if 0x8000 is set.
      if (bits > 0 && (flags & 0x400)) {
        Encoder = std::string("hybrid") + ((flags & 0x80) ? " lossless" : " lossy") + ((flags & 0x8000) ? " (high)" : "");
      } else if (bits > 0 && !(flags & 0x02) && !(flags & 0x10)) {
        Encoder = std::to_string(bits + 3) + "-bit lossy";
      } else if (bits > 0) {
        Encoder = std::to_string(bits + 3) + "-bit lossy" + ((flags & 0x10) ? " high" : " fast");
      } else if (!(flags & 0x10)) {
        Encoder = "lossless (fast mode)";
      } else if (flags & 0x8000) {
        Encoder = "lossless (high mode)";
      } else {
        Encoder = "lossless";
      }
      // Guards the division below; a stored rate above INT32_MAX has turned negative in the cast
      // and is replaced as well.
      if (SampleRate <= 0) SampleRate = 44100;
      Duration = static_cast<double>(Samples) / SampleRate;
      // With no samples the bit rate from the format chunk stays, which also avoids dividing by
      // zero.
      if (Duration > 0) {
        const float product = static_cast<float>(FileSize - static_cast<int64_t>(blockSize)) * 8.0f;
        Bitrate = RoundHalfEven32(product / Duration);
      }
      break;
    } else {
      stream.Seek(start + size);
    }
  }
  return result;
}
