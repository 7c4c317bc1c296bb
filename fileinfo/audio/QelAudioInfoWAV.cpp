/*
 * Takes artist and title from the file name and the audio figures from the RIFF chunk list.
 * ReadFromFile sets the texts first, then ReadFromStream walks the chunks until it has seen both
 * format and data. The numeric fields are written only after that, so a failed read leaves them as
 * they were.
 */
#include "fileinfo/audio/QelAudioInfoWAV.h"

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioTextUtil.h"

void TWAVTag::Clear() {
  ChannelCount = 0;
  SampleRate = 0;
  Duration = 0;
  BitRate = 0;
  Title.clear();
  Artist.clear();
}

bool TWAVTag::ReadFromFile(const std::string& path) {
  if (!FileExists(path)) return false;
  const std::string name = BareFileName(path);
  // Only the first separator splits: "A - B - C" gives artist "A" and title "B - C".
  const size_t sep = name.find(" - ");
  if (sep != std::string::npos) {
    Artist = TrimBelow33(name.substr(0, sep));
    Title = TrimBelow33(name.substr(sep + 3));
  } else {
    Artist.clear();
    Title = name;
  }
  auto stream = TBinaryReader::OpenFileOrThrow(path);
  return ReadFromStream(*stream);
}

bool TWAVTag::ReadFromStream(TBinaryReader& stream) {
  // 36 bytes are the 12-byte RIFF header plus a format chunk of 8 + 16 bytes.
  if (stream.Size() < 36) return false;
  stream.Seek(0);
  uint8_t h[12];
  stream.ReadZeroed(h, 12);
  if (!BytesAre(h, "RIFF") || !BytesAre(h + 8, "WAVE")) return false;
  bool haveFormat = false, haveData = false;
  uint8_t fmt[24] = {};
  uint64_t dataSize = 0;
  const int64_t size = stream.Size();
  for (;;) {
    const int64_t start = stream.Position();
    if (size - start < 8) break;
    uint8_t ch[8];
    stream.ReadZeroed(ch, 8);
    if (ch[0] == 0) break;  // the id text is empty
    // Sizes are unsigned 32-bit: a data chunk above 2 GB is still a size.
    const uint64_t chunkSize = GetU32LE(ch + 4);
    if (BytesAre(ch, "fmt ")) {
      // Going back to the chunk start puts its 8-byte header into fmt too, so body offsets 2, 4
      // and 8 are read below as 10, 12 and 16.
      stream.Seek(start);
      stream.ReadZeroed(fmt, 24);
      haveFormat = true;
    } else if (BytesAre(ch, "data")) {
      dataSize = chunkSize;
      haveData = true;
    }
    if (haveFormat && haveData) break;
    // Odd-sized chunks are followed by a pad byte; an empty chunk is no end.
    const uint64_t next = static_cast<uint64_t>(start) + 8 + chunkSize + (chunkSize & 1);
    // The pad byte is left out of this test, so a last odd chunk without one is still accepted;
    // the seek is then held to the file end.
    if (static_cast<uint64_t>(start) + 8 + chunkSize > static_cast<uint64_t>(size)) break;
    stream.Seek(static_cast<int64_t>(std::min<uint64_t>(next, static_cast<uint64_t>(size))));
  }
  if (!(haveFormat && haveData)) return false;
  const uint16_t channels = GetU16LE(fmt + 10);
  const uint32_t rate = GetU32LE(fmt + 12);
  const uint32_t avg = GetU32LE(fmt + 16);
  ChannelCount = channels;
  SampleRate = static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX));
  BitRate = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(avg) * 8, INT32_MAX));
  // Multiplying first keeps whole milliseconds: 100000 bytes at 176400 per second give 566, so
  // 0.566 s.
  if (dataSize > 0 && avg > 0) Duration = static_cast<double>(dataSize * 1000 / avg) / 1000.0;
  return true;
}
