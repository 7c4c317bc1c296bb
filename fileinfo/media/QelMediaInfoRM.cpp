/*
 * Walks the chunks of a RealMedia file and collects duration, bit rate, audio format, picture size
 * and text fields. ReadFromFile opens the file and hands it to ReadFromStream, which goes from
 * chunk header to chunk header and passes each known chunk's offset to its parser. All parsers
 * share FStream, so it must be set before Has or any of them runs. Each parser seeks for itself,
 * and the object holds the stream until the next Clear.
 */
#include "fileinfo/media/QelMediaInfoRM.h"

#include "core/QelBasic.h"
#include "core/QelByteArrays.h"

namespace {

std::string W1252(const std::string& bytes) {
  if (bytes.empty()) return "";
  // The count goes in as size minus one, which would be -1 for empty text; the early return keeps
  // that out.
  return Windows1252BufToUTF8(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()) - 1);
}

}  // namespace

void TMediaInfoRM::Clear() {
  // ReadMetaData is left alone, so a choice made before a read survives the Clear inside it.
  FStream.reset();
  Duration = 0;
  DurationExact = 0;
  AudioChannels = aicUnknown;
  AudioSampleRate = Width = Height = Bitrate = 0;
  Artist.clear(), Title.clear(), Comment.clear(), Copyright.clear();
  Album.clear(), Year.clear(), Genre.clear(), Track.clear(), DiscNumber.clear();
}

bool TMediaInfoRM::ReadFromFile(const std::string& fileName) {
  Clear();
  if (!FileExists(fileName)) return false;
  return ReadFromStream(TBinaryReader::OpenFileOrThrow(fileName));
}

bool TMediaInfoRM::ReadFromStream(std::unique_ptr<TBinaryReader> stream) {
  Clear();
  FStream = std::move(stream);
  TBinaryReader& r = *FStream;
  if (r.Size() < 18) return false;
  uint8_t h[10];
  r.Seek(0);
  r.ReadZeroed(h, 4);
  if (!BytesAre(h, ".RMF")) return false;
  int64_t pos = 18;
  while (Has(pos, 10)) {
    r.Seek(pos);
    r.ReadZeroed(h, 10);
    const uint32_t size = GetU32BE(h + 4);
    // Widened to 64 bits, so a large size cannot wrap. A chunk at 18 with size 50 ends at 68,
    // where the next begins.
    const int64_t end = pos + size;
    if (BytesAre(h, "PROP"))
      ReadProperties(pos);
    else if (BytesAre(h, "MDPR"))
      ReadMediaProperties(pos);
    else if (BytesAre(h, "CONT") && ReadMetaData)
      ReadContent(pos, end);
    // A chunk smaller than its header would not move the walk on.
    if (size < 10) break;
    pos = end;
  }
  // Only the signature decides success; values whose chunk is absent stay unset.
  return true;
}

void TMediaInfoRM::ReadProperties(int64_t chunk) {
  if (!Has(chunk, 50)) return;
  uint8_t b[50];
  FStream->Seek(chunk);
  FStream->ReadZeroed(b, sizeof b);
  // Thousandths become whole units: 125500 gives 125.5, and half-even rounding makes Duration 126.
  DurationExact = GetU32BE(b + 30) / 1000.0;
  Duration = RoundHalfEven32(DurationExact);
  Bitrate = RoundHalfEven32(GetU32BE(b + 14) / 1000.0);
}

void TMediaInfoRM::ReadMediaProperties(int64_t chunk) {
  TBinaryReader& r = *FStream;
  if (!Has(chunk, 40)) return;
  r.Seek(chunk + 40);
  auto shortText = [&r]() -> std::string {
    if (r.AtEnd()) return "";
    const uint8_t n = r.ReadU8();
    return r.ReadBytesUpTo(n);
  };
  shortText();  // stream name
  const std::string mime = W1252(shortText());
  // Known only after both texts are read: with a 12-byte name and a 20-byte type it is chunk + 40
  // + 13 + 21 = chunk + 74.
  const int64_t typeData = r.Position();
  uint8_t b[66];
  if (mime == "audio/x-pn-realaudio" || mime == "audio/x-pn-multirate-realaudio") {
    if (!Has(typeData, 10)) return;
    r.ReadZeroed(b, sizeof b);
    if (!BytesAre(b + 4, ".ra\xFD")) return;
    const uint16_t version = GetU16BE(b + 8);
    int rate, channels;
    // Version 5 keeps both values six bytes further on than version 4; each length test covers the
    // last byte used, 59 or 65.
    if (version == 4 && Has(typeData, 60))
      rate = 52, channels = 58;
    else if (version == 5 && Has(typeData, 66))
      rate = 58, channels = 64;
    else
      return;
    AudioSampleRate = GetU16BE(b + rate);
    AudioChannels = ChannelCountToAudioInfoChannels(GetU16BE(b + channels));
  } else if (mime == "video/x-pn-realvideo") {
    if (!Has(typeData, 28)) return;
    r.ReadZeroed(b, 28);
    Width = GetU16BE(b + 16);
    Height = GetU16BE(b + 18);
    VideoFramesPerSecond = GetU16BE(b + 26);
  }
}

void TMediaInfoRM::ReadContent(int64_t chunk, int64_t chunkEnd) {
  TBinaryReader& r = *FStream;
  if (chunkEnd > r.Size() || chunkEnd < chunk + 10) return;
  r.Seek(chunk + 10);
  // This is the order of the texts in the chunk. An early return keeps those already read.
  std::string* fields[4] = {&Title, &Artist, &Copyright, &Comment};
  for (std::string* f : fields) {
    if (chunkEnd - r.Position() < 2) return;
    const uint16_t n = r.ReadU16BE();
    if (n > chunkEnd - r.Position()) return;  // texts stay inside their chunk
    *f = W1252(r.ReadBytes(n));
  }
}
