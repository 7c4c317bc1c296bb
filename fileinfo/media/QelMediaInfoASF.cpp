/*
 * Reads duration, audio format, picture size and tags from the header of an ASF file. Opening by
 * name leads to the stream method, which has the header's objects collected in a temporary record,
 * checks that record as a whole and then converts it into the object's fields. The fields are
 * cleared first and filled last, so a read error or an implausible header leaves them empty. The
 * return value tells whether the stream could be read, and Valid whether its contents were
 * accepted; callers need both.
 */
#include "fileinfo/media/QelMediaInfoASF.h"

#include <cstring>

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioTextUtil.h"

namespace {

using Guid = uint8_t[16];
// The identifiers are kept in the byte order they have in the file, so Same can compare them with
// the raw bytes.
const Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                              0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const Guid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                  0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const Guid kExtendedContentDescription = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                          0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
const Guid kAudioMedia = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                          0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const Guid kVideoMedia = {0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11,
                          0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

// The index is the tag's slot in the header record, and ReadFromStream relies on the same
// numbering. The names are in upper case because those from the file are converted before the
// comparison. Slot 0 stands for text that is not kept.
const char* const kTagNames[9] = {"",        "WM/TITLE", "WM/AUTHOR", "WM/ALBUMTITLE", "WM/TRACK",
                                  "WM/YEAR", "WM/GENRE", "WM/DESCRIPTION", "WM/PARTOFSET"};

bool Same(const uint8_t* a, const Guid& b) { return std::memcmp(a, b, 16) == 0; }

// min(size / 2, 250) UTF-16LE units, the rest of the size passed over.
std::string ReadFieldString(TBinaryReader& r, uint32_t size) {
  const uint32_t units = std::min<uint32_t>(size / 2, TMediaInfoASF::kMaxFieldUnits);
  uint8_t buf[2 * TMediaInfoASF::kMaxFieldUnits];
  r.ReadExact(buf, 2 * units);
  // Leaves the stream exactly size bytes on, which the fields that follow depend on. A size of 7
  // reads three units and skips 1 byte; 600 reads 250 units and skips 100 bytes.
  r.Skip(static_cast<int64_t>(size) - 2 * units);
  return UTF16BytesToUTF8(buf, units, false);
}

// Decimal digits up to a NUL; anything else (a sign, "7/12", overflow) is 0.
int32_t TrackNumber(const std::string& text) {
  const std::string t = TrimBelow33(text.substr(0, text.find('\0')));
  // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
  if (t.empty() || t.size() > 9) return 0;
  int32_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

void TMediaInfoASF::Clear() {
  Valid = false;
  FileSize = 0;
  Duration = 0;
  Channels = 0;
  SampleRate = Bitrate = Height = Width = Track = 0;
  Title.clear(), Artist.clear(), Album.clear(), Year.clear(), Genre.clear(), Comment.clear(), DiscNumber.clear();
}

TAudioInfoChannels TMediaInfoASF::GetChannels() const {
  // Other counts, including the 0 left by Clear, are reported as unknown.
  switch (Channels) {
    case 1: return aicMono;
    case 2: return aicStereo;
    case 6: return aicMultiChannel;
    default: return aicUnknown;
  }
}

bool TMediaInfoASF::ReadFromFile(const std::string& fileName) {
  Clear();
  auto r = TBinaryReader::OpenFile(fileName);
  return r && ReadFromStream(*r);
}

void TMediaInfoASF::ReadASFData(TBinaryReader& r, TASFHeaderData& d) {
  d.FileSize = r.Size();
  r.Seek(0);
  uint8_t g[16];
  r.ReadExact(g, 16);
  // Another signature ends the reading without an error: the stream method can then still return
  // true, with Valid left false.
  if (!Same(g, kHeaderObject)) return;
  const uint64_t headerSize = r.ReadU64LE();
  const uint32_t count = r.ReadU32LE();
  r.Skip(2);
  // The header's objects lie inside it; its own size bounds the walk.
  const int64_t headerEnd = headerSize > static_cast<uint64_t>(r.Size()) ? r.Size() : static_cast<int64_t>(headerSize);
  for (uint32_t i = 0; i < count && r.Position() < headerEnd; ++i) {
    const int64_t start = r.Position();
    r.ReadExact(g, 16);
    const uint64_t size = r.ReadU64LE();
    // An object smaller than its own header would not move the walk on.
    if (size < 24) break;
    if (Same(g, kFileProperties)) {
      // Passes over the file's identifier, its size, the creation date and the packet count, 16 +
      // 8 + 8 + 8 bytes.
      r.Skip(40);
      d.PlayDuration = r.ReadU64LE();
      d.SendDuration = r.ReadU64LE();
      d.Preroll = r.ReadU64LE();
      // Flags and the smallest and largest packet size, four bytes each, stand before the bit
      // rate.
      r.Skip(12);
      d.MaxBitrate = r.ReadU32LE();
    } else if (Same(g, kStreamProperties)) {
      // The buffer is reused for the stream's type; the object's identifier has done its work by
      // now.
      r.ReadExact(g, 16);
      // Passes over the error correction type, time offset, two lengths, flags and a reserved
      // field, 16 + 8 + 4 + 4 + 2 + 4 bytes, to reach the data particular to the stream type. If
      // several streams have the same type, the last one's values remain.
      r.Skip(38);
      if (Same(g, kAudioMedia)) {
        r.Skip(2);
        d.Channels = r.ReadU16LE();
        d.SamplesPerSec = r.ReadU32LE();
        d.AvgBytesPerSec = r.ReadU32LE();
        d.HasAudio = true;
      } else if (Same(g, kVideoMedia)) {
        d.ImageWidth = r.ReadU32LE();
        d.ImageHeight = r.ReadU32LE();
        d.HasVideo = true;
      }
    } else if (Same(g, kContentDescription)) {
      uint16_t len[5];
      // The five lengths stand together before the texts, so they must be read first.
      for (auto& l : len) l = r.ReadU16LE();
      const int slot[5] = {1, 2, 0, 7, 0};
      for (int k = 0; k < 5; ++k) {
        if (len[k] == 0) continue;
        std::string s = ReadFieldString(r, len[k]);
        if (slot[k]) d.Tags[slot[k]] = std::move(s);
      }
    } else if (Same(g, kExtendedContentDescription)) {
      const uint16_t n = r.ReadU16LE();
      for (uint16_t k = 0; k < n; ++k) {
        const std::string name = UTF8UpperCase(TrimBelow33(ReadFieldString(r, r.ReadU16LE())));
        const uint16_t type = r.ReadU16LE();
        const uint16_t valueLength = r.ReadU16LE();
        // Type 0 is text. Values of other types are skipped by their length, so that the next name
        // is found.
        if (type != 0) {
          r.Skip(valueLength);
          continue;
        }
        std::string value = ReadFieldString(r, valueLength);
        for (int t = 1; t <= 8; ++t)
          if (name == kTagNames[t]) d.Tags[t] = value;
      }
    }
    // 64-bit arithmetic: a size beyond the file ends the walk at the end.
    if (size > static_cast<uint64_t>(r.Size() - start)) break;
    // Counted from the object's start, so it does not matter how much of the object the branches
    // above have read.
    r.Seek(start + static_cast<int64_t>(size));
  }
}

bool TMediaInfoASF::ReadFromStream(TBinaryReader& r) {
  Clear();
  TASFHeaderData d;
  try {
    ReadASFData(r, d);
  } catch (const EFileInfoError&) {
    return false;
  }
  // The stream was readable, so the result is true, but Valid stays false and the fields stay
  // empty.
  if (!IsValidASFData(d)) return true;
  Valid = true;
  FileSize = d.FileSize;
  // The check has let through just 1, 2 and 6, so the narrower type loses nothing.
  Channels = static_cast<uint8_t>(d.Channels);
  SampleRate = static_cast<int32_t>(d.SamplesPerSec);
  Width = static_cast<int32_t>(d.ImageWidth);
  Height = static_cast<int32_t>(d.ImageHeight);
  // Bytes per second become whole kilobits: 40000 gives 320, and 16001 gives 128 because the
  // division truncates.
  Bitrate = static_cast<int32_t>(static_cast<uint64_t>(d.AvgBytesPerSec) * 8 / 1000);
  Duration = static_cast<double>(d.PlayDuration) / 10000000.0;
  // The play duration counts units of 100 ns and includes the preroll, which is in milliseconds.
  // 1830000000 units are 183 s; with a preroll of 3000 the result is 180 s.
  if (d.Preroll != 0) Duration -= static_cast<double>(d.Preroll) / 1000.0;
  if (d.HasAudio) {
    Title = TrimBelow33(d.Tags[1]);
    Artist = TrimBelow33(d.Tags[2]);
    Album = TrimBelow33(d.Tags[3]);
    Track = TrackNumber(d.Tags[4]);
    Year = TrimBelow33(d.Tags[5]);
    Genre = TrimBelow33(d.Tags[6]);
    Comment = TrimBelow33(d.Tags[7]);
    DiscNumber = TrimBelow33(d.Tags[8]);
  }
  return true;
}

// Sanity ranges. They are wide enough for lossless and high-rate streams:
// an ordinary 320 kbit/s file (40,000 bytes/s, a maximum above 320,000 bit/s)
// must not lose every field. Channel counts stay the three the channel
// classes know.
bool IsValidASFData(const TASFHeaderData& d) {
  const uint32_t kMaxAudioBitrate = 20000000;    // bit/s over all streams, audio only
  const uint32_t kMaxAvgBytesPerSec = 2304000;  // 6 channels, 96 kHz, 32-bit PCM
  if (d.MaxBitrate == 0) return false;
  // With a video stream the total rate may be far higher, so this limit applies to audio alone.
  if (!d.HasVideo && d.MaxBitrate > kMaxAudioBitrate) return false;
  if (d.Channels != 1 && d.Channels != 2 && d.Channels != 6) return false;
  if (d.SamplesPerSec < 8000 || d.SamplesPerSec > 96000) return false;
  return d.AvgBytesPerSec >= 1 && d.AvgBytesPerSec <= kMaxAvgBytesPerSec;
}
