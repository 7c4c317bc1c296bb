/*
 * Accepts a stream by the brand in its leading "ftyp" box, then walks the nested boxes recursively
 * and fills the public fields from the few that matter. Each box reader seeks for itself on the
 * shared FStream, so none depends on where another left off. Within a track the order counts: the
 * track header sets FTrackKind, and the sample description and sample size readers act on it.
 * Frame rate, rotation and bitrate are settled after the walk, because they combine values from
 * boxes that may come in different orders.
 */
#include "fileinfo/media/QelMediaInfoMP4.h"

#include <cstring>

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioInfoMP3.h"

namespace {

// Case matters in both lists. The prefixes take whole families, so "iso" admits "isom" and "iso2",
// and "3g" admits "3gp4".
bool BrandAccepted(const std::string& b) {
  static const char* const kExact[] = {"qt  ", "mp4v", "mp42", "dash", "avif", "MSNV", "M4V ", "M4A "};
  for (const char* e : kExact)
    if (b == e) return true;
  static const char* const kPrefix[] = {"mp4", "iso", "M4V", "M4A", "qt", "3g", "3G"};
  for (const char* p : kPrefix)
    if (b.rfind(p, 0) == 0) return true;
  return false;
}

// Needs 6 readable bytes. 00 00 00 03 00 0C gives "3/12"; with a total of 0 it gives just "3".
std::string NumberAndTotal(const uint8_t* v) {
  const uint16_t n = GetU16BE(v + 2), total = GetU16BE(v + 4);
  return std::to_string(n) + (total ? "/" + std::to_string(total) : "");
}

}  // namespace

// The item counts from 1 and the table from 0, hence n - 1. 13 is answered before the table is
// consulted, and numbers outside 1..80 give an empty text.
std::string MP4GenreName(uint32_t n) {
  if (n < 1 || n > 80) return "";
  if (n == 13) return "Other";
  return ID3Genres()[n - 1];
}

void TMediaInfoMP4::Clear() {
  FStream.reset();
  Duration = 0;
  DurationExact = 0;
  Width = Height = AudioSampleRate = 0;
  AudioChannels = aicUnknown;
  FRotated = false;
  FVideoSamples = 0;
  FMediaData = 0;
  FTrackKind = tkUnknown;
  Artist.clear(), Title.clear(), Album.clear(), Track.clear(), Year.clear(), Genre.clear(), DiscNumber.clear(),
      Comment.clear();
}

bool TMediaInfoMP4::ReadFromFile(const std::string& fileName) {
  Clear();
  if (!FileExists(fileName)) return false;
  return ReadFromStream(TBinaryReader::OpenFileOrThrow(fileName));
}

// Takes ownership of the stream, which must not be null, and holds it until the next Clear. True
// means that the brand was accepted, not that any field was found.
bool TMediaInfoMP4::ReadFromStream(std::unique_ptr<TBinaryReader> stream) {
  Clear();
  FStream = std::move(stream);
  TBinaryReader& r = *FStream;
  if (r.Size() < 24) return false;
  uint8_t h[12];
  r.Seek(0);
  r.ReadZeroed(h, 12);
  if (!BytesAre(h + 4, "ftyp")) return false;
  std::string brand(reinterpret_cast<const char*>(h + 8), 4);
  // A brand padded with zero bytes is cut at the first one, so "qt" plus two zeros is still
  // matched by the "qt" prefix.
  brand = brand.substr(0, brand.find('\0'));
  if (!BrandAccepted(brand)) return false;

  WalkBoxes(0, r.Size(), "file", 0);

  // Uses the unrounded duration: 300 samples over 12.0 s give 25 frames per second.
  if (FVideoSamples > 0 && DurationExact > 0) VideoFramesPerSecond = FVideoSamples / DurationExact;
  // Swapped once, here, because a later track may still replace the size during the walk and
  // either header type can set the flag.
  if (FRotated) std::swap(Width, Height);
  if (FMediaData > 0 && DurationExact > 0) {
    // Bytes per second divided by 125 are kbit/s: 1,250,000 bytes in 10 s give 1000. The 0.5
    // rounds to nearest, and the range test keeps the cast to int32 defined.
    const double kbits = static_cast<double>(FMediaData) / DurationExact / 125 + 0.5;
    Bitrate = kbits >= 0 && kbits < 2147483647.0 ? static_cast<int32_t>(kbits) : 0;
  }
  return true;
}

// Children lie inside their parent: the walk of a level ends at the parent's
// end (or the file's), and every step moves forward by at least a header.
void TMediaInfoMP4::WalkBoxes(int64_t from, int64_t end, const std::string& path, int depth) {
  TBinaryReader& r = *FStream;
  int64_t pos = from;
  while (pos < end && r.Size() - pos >= 24 && end - pos >= 8) {
    uint8_t h[16];
    r.Seek(pos);
    r.ReadZeroed(h, 16);
    uint64_t size = GetU32BE(h);
    int64_t header = 8;
    // Size 1 announces a 64-bit size behind the type, which makes the header 16 bytes. Either size
    // counts the header itself.
    if (size == 1) {
      size = GetU64BE(h + 8);
      header = 16;
    }
    // 0 runs to the end of the file; sizes below the header cannot be walked.
    if (size < static_cast<uint64_t>(header)) break;
    const std::string type(reinterpret_cast<const char*>(h + 4), 4);
    const std::string p = path + " > " + type;
    const int64_t payload = pos + header;
    // Compared as unsigned before any cast, so a huge 64-bit size cannot turn into a negative
    // offset; the box is then taken to end with the file.
    const uint64_t room = static_cast<uint64_t>(r.Size() - pos);
    const int64_t boxEnd = size > room ? r.Size() : pos + static_cast<int64_t>(size);

    // The whole path is compared, not just the type, so a "udta" inside a track is not mistaken
    // for the one of the movie.
    if (p == "file > moov" || p == "file > moov > trak" || p == "file > moov > trak > mdia" ||
        p == "file > moov > trak > mdia > minf" || p == "file > moov > trak > mdia > minf > stbl" ||
        p == "file > moov > udta") {
      if (depth < 8) WalkBoxes(payload, boxEnd, p, depth + 1);
    } else if (p == "file > moov > mvhd") {
      ReadMovieHeader(payload);
    } else if (p == "file > moov > trak > tkhd") {
      ReadTrackHeader(payload);
    } else if (p == "file > moov > trak > mdia > minf > stbl > stsd") {
      ReadSampleDescription(payload);
    } else if (p == "file > moov > trak > mdia > minf > stbl > stsz" ||
               p == "file > moov > trak > mdia > minf > stbl > stz2") {
      ReadSampleSize(payload);
    } else if (p == "file > moov > udta > meta") {
      if (ReadMetaData) ReadMeta(payload);
    } else if (p == "file > mdat") {
      // Several "mdat" boxes add up. The declared size counts, less the header, even where the
      // file ends sooner.
      FMediaData += size - static_cast<uint64_t>(header);
    }
    if (size > room) break;
    pos += static_cast<int64_t>(size);
  }
}

void TMediaInfoMP4::ReadMovieHeader(int64_t payload) {
  if (!Has(payload, 84)) return;
  uint8_t b[84];
  FStream->Seek(payload);
  FStream->ReadZeroed(b, sizeof b);
  uint32_t scale;
  uint64_t duration;
  int matrix;
  // Version 1 stores its times in 64 bits, which moves the matrix from 36 to 48. A scale of 600
  // with a duration of 7500 gives 12.5 s. Other versions are left unread.
  if (b[0] == 0) {
    scale = GetU32BE(b + 12), duration = GetU32BE(b + 16), matrix = 36;
  } else if (b[0] == 1) {
    scale = GetU32BE(b + 20), duration = GetU64BE(b + 24), matrix = 48;
  } else {
    return;
  }
  if (scale != 0 && duration > 0) {
    DurationExact = static_cast<double>(duration) / scale;
    Duration = RoundHalfEven32(DurationExact);
  }
  // Bytes 12 to 15 of the matrix hold a 16.16 factor that is zero for an upright or half-turned
  // picture. Byte 13 is the low byte of its integer part: 1 or 0xFF after a quarter turn.
  if (b[matrix + 13] != 0) FRotated = true;
}

void TMediaInfoMP4::ReadTrackHeader(int64_t payload) {
  if (!Has(payload, 96)) return;
  uint8_t b[96];
  FStream->Seek(payload);
  FStream->ReadZeroed(b, sizeof b);
  int volume, matrix, size;
  if (b[0] == 0) {
    volume = 36, matrix = 40, size = 76;
  } else if (b[0] == 1) {
    volume = 48, matrix = 52, size = 88;
  } else {
    return;
  }
  // Sizes are 16.16 fixed point: 0x07800000 is 1920. Zero or negative values leave the size from
  // an earlier track alone.
  const int32_t w = static_cast<int32_t>(GetU32BE(b + size)) >> 16;
  const int32_t h = static_cast<int32_t>(GetU32BE(b + size + 4)) >> 16;
  if (w > 0) Width = w;
  if (h > 0) Height = h;
  if (w > 0 && h > 0 && b[matrix + 13] != 0) FRotated = true;
  const int16_t vol = static_cast<int16_t>(GetU16BE(b + volume));
  // A picture size outweighs the volume. A silent track without a size stays unknown, and the
  // sample description may still make it audio.
  FTrackKind = w > 0 && h > 0 ? tkVideo : vol > 0 ? tkAudio : tkUnknown;
}

void TMediaInfoMP4::ReadSampleDescription(int64_t payload) {
  // version, flags, entry count; then the first entry's size and format,
  // 6 reserved bytes and the data reference index.
  uint8_t b[52];
  if (!Has(payload, 42)) return;
  FStream->Seek(payload);
  FStream->ReadZeroed(b, sizeof b);
  const bool mp4a = BytesAre(b + 12, "mp4a");
  // Only the first entry is looked at. Its "mp4a" format settles a track that the header left
  // undecided.
  if (FTrackKind == tkAudio || (FTrackKind == tkUnknown && mp4a)) {
    if (!Has(payload, 42)) return;
    const uint16_t channels = GetU16BE(b + 32);
    const uint16_t sampleSize = GetU16BE(b + 34);
    if (channels > 0) AudioChannels = ChannelCountToAudioInfoChannels(channels);
    if (sampleSize > 0) AudioSampleRate = GetU16BE(b + 40);  // integer part of 16.16
    if (FTrackKind == tkUnknown) FTrackKind = tkAudio;
  } else if (FTrackKind == tkVideo) {
    if (!Has(payload, 52)) return;
    const uint16_t w = GetU16BE(b + 40), h = GetU16BE(b + 42);
    // The coded size replaces the one from the track header, but only when both values are
    // present.
    if (w > 0 && h > 0) Width = w, Height = h;
  }
}

void TMediaInfoMP4::ReadSampleSize(int64_t payload) {
  if (!Has(payload, 12)) return;
  uint8_t b[12];
  FStream->Seek(payload);
  FStream->ReadZeroed(b, sizeof b);
  // Both box types keep the sample count at byte 8. For video one sample is one frame, so other
  // tracks must not overwrite it.
  if (FTrackKind == tkVideo) FVideoSamples = GetU32BE(b + 8);
}

void TMediaInfoMP4::ReadMeta(int64_t payload) {
  TBinaryReader& r = *FStream;
  if (!Has(payload, 24)) return;
  uint8_t h[8];
  r.Seek(payload + 4);
  r.ReadZeroed(h, 8);
  // Behind 4 bytes of version and flags comes the handler box. Its size leads straight to "ilst",
  // which must follow directly or no tags are read.
  const uint32_t handler = GetU32BE(h);
  if (handler < 8) return;
  const int64_t ilst = payload + 4 + handler;
  if (!Has(ilst, 8)) return;
  r.Seek(ilst);
  r.ReadZeroed(h, 8);
  if (!BytesAre(h + 4, "ilst")) return;
  const uint64_t ilstSize = GetU32BE(h);
  const int64_t ilstEnd = std::min<uint64_t>(ilstSize, static_cast<uint64_t>(r.Size() - ilst)) + ilst;
  int64_t pos = ilst + 8;
  while (pos < ilstEnd && r.Size() - pos >= 24) {
    // One read covers the item header, the header of its inner data box, the value type at 16 and
    // 4 more bytes. The value starts at 24, where the stream then stands.
    uint8_t item[24];
    r.Seek(pos);
    r.ReadZeroed(item, sizeof item);
    const uint32_t itemSize = GetU32BE(item);
    if (itemSize < 8) break;  // would not move on
    const int64_t next = pos + itemSize;
    if (itemSize > 24) {
      const uint32_t valueSize = itemSize - 24;
      if (!Has(pos + 24, valueSize)) break;
      std::string name;
      if (item[4] == 169)
        name = "\xC2\xA9" + std::string(reinterpret_cast<const char*>(item + 5), 3);
      else
        name.assign(reinterpret_cast<const char*>(item + 4), 4);
      const uint32_t type = GetU32BE(item + 16);
      if (type == 1 && valueSize <= kMaxItemValue) {
        // The literals are split where the next letter is a hex digit, which would otherwise be
        // drawn into the escape.
        std::string* field = name == "\xC2\xA9nam"   ? &Title
                             : name == "\xC2\xA9" "ART" ? &Artist
                             : name == "\xC2\xA9" "alb" ? &Album
                             : name == "\xC2\xA9" "day" ? &Year
                             : name == "\xC2\xA9" "gen" ? &Genre
                             : name == "\xC2\xA9" "cmt" ? &Comment
                                                        : nullptr;
        if (field) *field = r.ReadBytes(valueSize);
      } else if (type == 0 && (name == "trkn" || name == "disk" || name == "gnre")) {
        // The buffer starts zeroed, so a value shorter than 6 bytes reads as number or total 0.
        uint8_t v[6] = {};
        r.ReadZeroed(v, std::min<uint32_t>(valueSize, 6));
        if (name == "gnre")
          Genre = MP4GenreName(GetU16BE(v));
        else
          (name == "trkn" ? Track : DiscNumber) = NumberAndTotal(v);
      }
    }
    pos = next;
  }
}
