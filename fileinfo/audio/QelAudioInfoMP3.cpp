/*
 * Reads the three sources of information in an MP3 file: the ID3v1 tag in the last 128 bytes, the
 * ID3v2 tag at the start and the MPEG audio frames. Each has its own class and its own
 * ReadFromStream, which returns 0 on success and a code otherwise. The ID3v2 reader stores raw
 * frame bodies, and its getters find and decode them on request. The MPEG reader searches from the
 * current position of the stream, so the caller must first place it past any leading tag.
 */
#include "fileinfo/audio/QelAudioInfoMP3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioTextUtil.h"

namespace {

// Frame bodies kept for the getters are text; anything larger than this is
// not a text frame worth holding and is passed over like a picture.
constexpr int64_t kMaxKeptFrameBody = 1 << 20;

// A row is one kind of information and a column one tag version, so the column is the version less
// 2: row 3 is TYER in version 3 and TDRC in version 4. Callers address rows by number, so the rows
// must keep their order.
const char* const kFrameIDs[23][3] = {
    {"TP1", "TPE1", "TPE1"}, {"TT2", "TIT2", "TIT2"}, {"TAL", "TALB", "TALB"}, {"TYE", "TYER", "TDRC"},
    {"TCO", "TCON", "TCON"}, {"COM", "COMM", "COMM"}, {"TRK", "TRCK", "TRCK"}, {"ULT", "USLT", "USLT"},
    {"PIC", "APIC", "APIC"}, {"TCM", "TCOM", "TCOM"}, {"TOA", "TOPE", "TOPE"}, {"TCR", "TCOP", "TCOP"},
    {"TEN", "TENC", "TENC"}, {"TLA", "TLAN", "TLAN"}, {"TSS", "TSSE", "TSSE"}, {"TMT", "TMED", "TMED"},
    {"TLE", "TLEN", "TLEN"}, {"TPB", "TPUB", "TPUB"}, {"TOF", "TOFN", "TOFN"}, {"TOL", "TOLY", "TOLY"},
    {"TOR", "TORY", "TDOR"}, {"TOT", "TOAL", "TOAL"}, {"TPA", "TPOS", "TPOS"}};

// The getters read only these rows of the table; other frames are skipped.
bool IsKeptFrame(const std::string& id, int version) {
  if (version < 2 || version > 4) return false;
  // A getter for another row needs its number here as well, or its frames arrive with empty Data.
  for (int index : {0, 1, 2, 3, 4, 5, 6, 22})
    if (id == kFrameIDs[index][version - 2]) return true;
  return false;
}

// Steps over a zero-terminated description and decodes what follows it. The offset is where the
// description starts, and the length counts from there to the end of the frame. Without a
// terminator there is no telling where the text begins, and the result is empty.
std::string DecodeTextAfterDescription(const TID3Bytes& bytes, int32_t offset, int32_t encoding, int32_t length) {
  const int64_t n = static_cast<int64_t>(bytes.size());
  if (offset < 0 || offset >= n) return {};
  if (encoding == 1 || encoding == 2) {
    // UTF-16 units stand on even distances from the description's start.
    for (int64_t m = 0; offset + m + 1 < n; m += 2)
      if (bytes[offset + m] == 0 && bytes[offset + m + 1] == 0) {
        // The distance m leads to the two-byte terminator. With offset 4, length 20 and m = 4, the
        // text starts at 10 and has 20 - 4 - 2 = 14 bytes.
        if (m < length)
          return DecodeText(bytes, static_cast<int32_t>(offset + m + 2), encoding, static_cast<int32_t>(length - m - 2));
        return {};
      }
    return {};
  }
  for (int64_t i = 0; offset + i < n; ++i)
    if (bytes[offset + i] == 0) {
      // Decoding starts on the zero byte itself, which DecodeText trims off along with other low
      // characters.
      if (i < length) return DecodeText(bytes, static_cast<int32_t>(offset + i), encoding, static_cast<int32_t>(length - i));
      return {};
    }
  return {};
}

}  // namespace

// The position in the list is the genre number, so entries may not be moved or removed. GetGenre
// and ResolveGenreName both rely on exactly 126 entries, 0 to 125.
const std::vector<std::string>& ID3Genres() {
  static const std::vector<std::string> genres = {
      "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
      "New Age", "Oldies", "", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative",
      "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
      "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
      "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
      "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
      "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
      "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
      "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock",
      "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde",
      "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
      "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata",
      "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
      "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo",
      "A capella", "Euro-House", "Dance Hall"};
  return genres;
}

// ---------------------------------------------------------------------------
// ID3v1
// ---------------------------------------------------------------------------

bool IsID3v11(const uint8_t* r) { return r[125] == 0 && r[126] != 0; }

// The texts become 30 zero bytes, not empty strings, so empty() is false on a cleared tag.
void TID3v1Tag::Clear() {
  const std::string nul30(30, '\0');
  Title = Artist = Album = Year = Comment = nul30;
  Track = GenreID = 0;
  Exists = IsVersion11 = false;
}

// Returns 6 when fewer than 128 bytes are there and 9 when they do not start with TAG. The stream
// position is not restored.
int32_t TID3v1Tag::ReadFromStream(TBinaryReader& stream) {
  Clear();
  if (stream.Size() < 128) return 6;
  stream.SeekFromEnd(128);
  uint8_t r[128];
  if (stream.ReadZeroed(r, 128) < 128) return 6;
  if (!BytesAre(r, "TAG")) return 9;
  Exists = true;
  IsVersion11 = IsID3v11(r);
  const auto field = [&](int off, int len) { return std::string(reinterpret_cast<const char*>(r + off), len); };
  Title = field(3, 30);
  Artist = field(33, 30);
  Album = field(63, 30);
  Year = TrimRightBelow33(field(93, 4));
  // Version 1.1 takes the last two comment bytes for a zero and the track number. The two zero
  // bytes added here keep Comment 30 long, as in the other branch. A track byte of 0 fails the
  // IsID3v11 test, so such a tag is read as the older form.
  if (IsVersion11) {
    Comment = field(97, 28) + std::string(2, '\0');
    Track = r[126];
  } else {
    Comment = field(97, 30);
    Track = 0;
  }
  GenreID = r[127];
  return 0;
}

std::string TID3v1Tag::GetGenre() const { return GenreID > 125 ? std::string() : ID3Genres()[GenreID]; }

// ---------------------------------------------------------------------------
// ID3v2
// ---------------------------------------------------------------------------

uint32_t DecodeSyncSafe(const uint8_t* b) {
  // Each byte carries seven bits: 00 00 02 01 gives 2 * 128 + 1 = 257.
  return (static_cast<uint32_t>(b[0]) << 21) | (static_cast<uint32_t>(b[1]) << 14) |
         (static_cast<uint32_t>(b[2]) << 7) | b[3];
}

// Zero bytes fail this test, which is how ReadFrames notices that the padding has begun.
bool IsValidFrameID(const std::string& id) {
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

std::string DecodeText(const TID3Bytes& bytes, int32_t offset, int32_t encoding, int32_t length) {
  if (length <= 0 || offset < 0) return {};
  const int64_t n = static_cast<int64_t>(bytes.size());
  if (offset >= n) return {};
  // A length that reaches past the data is cut to what is there.
  int64_t len = std::min<int64_t>(length, n - offset);
  const uint8_t* p = bytes.data() + offset;
  switch (encoding) {
    case 0:
      return TrimBelow33(Latin1ToUTF8(std::string_view(reinterpret_cast<const char*>(p), len)));
    case 3:
      return TrimBelow33(std::string_view(reinterpret_cast<const char*>(p), len));
    case 1:
    case 2: {
      if (len <= 2) return {};
      // A missing terminator is assumed; the text's own end is looked at, so
      // a description followed by more bytes is measured correctly.
      const bool terminated = p[len - 2] == 0 && p[len - 1] == 0;
      const int64_t full = terminated ? len : len + 2;
      // Counts 16-bit units without the terminator and, for encoding 1, without the byte order
      // mark. FF FE 41 00 has no terminator, so full is 4 + 2 = 6 and the count is 6 / 2 - 2 = 1.
      int64_t count = encoding == 1 ? full / 2 - 2 : full / 2 - 1;
      const int64_t start = encoding == 1 ? 2 : 0;
      count = std::min<int64_t>(count, (len - start) / 2);
      if (count <= 0) return {};
      // Encoding 2 is big-endian by definition. Encoding 1 is big-endian only with the mark FE FF
      // and is read as little-endian otherwise.
      const bool bigEndian = encoding == 2 || (p[0] == 0xFE && p[1] == 0xFF);
      return TrimBelow33(UTF16BytesToUTF8(p + start, static_cast<size_t>(count), bigEndian));
    }
    default:
      return {};
  }
}

// Turns a number in brackets into its name: (17) gives Rock, and so does (17) with more text
// behind it. Text without a closing bracket comes back unchanged, as does one like (Live), where
// the conversion fails and value becomes 255.
std::string ResolveGenreName(const std::string& text) {
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  const int64_t b = open == std::string::npos ? 0 : static_cast<int64_t>(open) + 1;
  const int64_t c = close == std::string::npos ? 0 : static_cast<int64_t>(close) + 1;
  if (!(b < c)) return text;
  const std::string inner = text.substr(static_cast<size_t>(b), static_cast<size_t>(c - b - 1));
  int32_t value = 255;
  if (!TryStrToInt(inner, value)) value = 255;
  const int low = value & 0xFF;
  if (low < 126) return ID3Genres()[low];
  return text;
}

void TID3v2Tag::Clear() {
  Frames.clear();
  VersionID = 3;
  Revision = 0;
  Size = 0;
  PaddingSize = 0;
  Exists = false;
  Unsynchronisation = ExtendedHeader = Experimental = Footer = false;
  PaddingFound = true;
}

int32_t TID3v2Tag::ReadFromStream(TBinaryReader& stream) {
  Clear();
  const int32_t r = ReadHeader(stream);
  // Both tests are needed: Exists is set before the extended header is read, so it can be true
  // when ReadHeader returns 6.
  if (Exists && r == 0) return ReadFrames(stream.Position(), stream);
  return r;
}

// Looks for the tag at offset 0 only. Returns 9 without a tag, 10 for a version outside 2 to 4, 6
// when the data ends early and 11 for other exceptions.
int32_t TID3v2Tag::ReadHeader(TBinaryReader& stream) {
  Exists = false;
  Size = Revision = 0;
  PaddingSize = 0;
  Unsynchronisation = ExtendedHeader = Experimental = Footer = false;
  VersionID = 3;
  try {
    stream.Seek(0);
    uint8_t h[10];
    stream.ReadExact(h, 10);
    if (!BytesAre(h, "ID3")) return 9;
    if (h[3] < 2 || h[3] > 4) return 10;
    // The unmasked decode can reach 2^28 + 10 at most: no overflow.
    Size = static_cast<int32_t>(DecodeSyncSafe(h + 6) + 10);
    Exists = true;
    Unsynchronisation = (h[5] & 0x80) != 0;
    if (h[3] >= 3) {
      ExtendedHeader = (h[5] & 0x40) != 0;
      Experimental = (h[5] & 0x20) != 0;
    }
    if (h[3] == 4) {
      Footer = (h[5] & 0x10) != 0;
      // Size now reaches past the footer as well. Its id is 3DI and a version byte, which
      // IsValidFrameID rejects, so the frame loop stops there and counts it as padding.
      if (Footer) Size += 10;
    }
    VersionID = h[3];
    Revision = h[4];
    if (ExtendedHeader) {
      uint8_t e[6];
      stream.ReadExact(e, 6);
      // Six bytes are already read. The version 4 size includes its own four bytes, so 6 are taken
      // off; the version 3 size does not, which leaves size + 4 - 6. A version 3 size of 6
      // therefore skips 4 more bytes.
      const int64_t skip = VersionID == 4 ? static_cast<int64_t>(DecodeSyncSafe(e)) - 6
                                          : static_cast<int64_t>(GetU32BE(e)) - 2;
      // A hostile size may point backwards or past the tag: stay inside it.
      const int64_t target = std::clamp<int64_t>(stream.Position() + std::max<int64_t>(skip, 0),
                                                 stream.Position(), std::max<int64_t>(Size, stream.Position()));
      stream.Seek(target);
    }
    return 0;
  } catch (const EReadError&) {
    return 6;
  } catch (const std::exception&) {
    return 11;
  }
}

// Collects frames until the tag ends, the file ends or an id is not valid. Version 2 has 6-byte
// headers with a three-letter id, the later versions 10-byte headers with a four-letter id.
int32_t TID3v2Tag::ReadFrames(int64_t start, TBinaryReader& stream) {
  PaddingFound = false;
  const int headerLen = VersionID == 2 ? 6 : 10;
  const int idLen = VersionID == 2 ? 3 : 4;
  try {
    if (stream.Position() != start) stream.Seek(start);
    Frames.clear();
    while (stream.Position() < static_cast<int64_t>(Size) - PaddingSize && stream.Position() < stream.Size()) {
      const int64_t at = stream.Position();
      uint8_t h[10];
      stream.ReadExact(h, headerLen);
      std::string id(reinterpret_cast<const char*>(h), idLen);
      if (!IsValidFrameID(id)) {
        // Everything from here to the end of the tag is padding: with a Size of 2048 and a bad id
        // at 1500, that is 548 bytes.
        PaddingSize = static_cast<int32_t>(Size - at);
        PaddingFound = true;
        break;
      }
      int32_t size;
      // The size has a different form in each version: 24 plain bits in 2, 32 plain bits in 3 and
      // seven bits per byte in 4. The wrong form would misplace the next header.
      if (VersionID == 2)
        size = static_cast<int32_t>(GetU24BE(h + 3));
      else if (VersionID == 4)
        size = static_cast<int32_t>(DecodeSyncSafe(h + 4));
      else
        size = static_cast<int32_t>(GetU32BE(h + 4));
      TID3v2Frame f;
      f.ID = id;
      f.Size = size;
      f.Header.assign(h, h + headerLen);
      if (size > 0) {
        // Tested before the buffer is sized, so a frame that claims more than the file holds
        // allocates nothing. Frames found earlier stay in the list.
        if (!stream.CanRead(static_cast<uint64_t>(size))) {
          stream.Seek(stream.Size());
          return 6;
        }
        if (IsKeptFrame(id, VersionID) && size <= kMaxKeptFrameBody) {
          f.Data.resize(static_cast<size_t>(size));
          stream.ReadExact(f.Data.data(), f.Data.size());
        } else {
          stream.Skip(size);  // pictures and other frames nobody reads
        }
      }
      // Skipped frames are listed too, with their Size but empty Data, which is why the text
      // getters test for empty Data.
      Frames.push_back(std::move(f));
    }
    return 0;
  } catch (const EReadError&) {
    return 6;
  } catch (const std::exception&) {
    return 11;
  }
}

// The empty string for a bad index matches no frame, since stored ids have three or four
// characters.
std::string TID3v2Tag::GetFrameID(int32_t index) const {
  if (index < 0 || index > 22 || VersionID < 2 || VersionID > 4) return {};
  return kFrameIDs[index][VersionID - 2];
}

// Searches from the back, so the last of several equal frames wins; FindCommentFrame takes the
// first.
int32_t TID3v2Tag::FindFrame(int32_t index) const {
  const std::string id = GetFrameID(index);
  for (int32_t i = static_cast<int32_t>(Frames.size()) - 1; i >= 0; --i)
    if (Frames[i].ID == id) return i;
  return -1;
}

// An asterisk or an empty language accepts any language. For the description only the asterisk
// does: an empty one asks for a frame whose description is empty. The language is in bytes 1 to 3,
// after the encoding byte.
int32_t TID3v2Tag::FindCommentFrame(int32_t index, const std::string& language,
                                    const std::string& description) const {
  const std::string id = GetFrameID(index);
  for (size_t i = 0; i < Frames.size(); ++i) {
    const TID3v2Frame& f = Frames[i];
    if (f.ID != id) continue;
    if (!language.empty() && language != "*") {
      if (f.Data.size() < 4 || std::string(reinterpret_cast<const char*>(f.Data.data()) + 1, 3) != language) continue;
    }
    if (description != "*" && GetFrameDescription(f) != description) continue;
    return static_cast<int32_t>(i);
  }
  return -1;
}

std::string TID3v2Tag::GetFrameDescription(const TID3v2Frame& frame) const {
  const TID3Bytes& b = frame.Data;
  if (b.empty()) return {};
  const int enc = b[0];
  const size_t n = b.size();
  if (enc == 1 || enc == 2) {
    // Steps by whole units, since two zero bytes may also meet across a border: big-endian 01 00
    // 00 41 is two characters and has no terminator.
    for (size_t i = 0; 5 + i < n; i += 2)
      if (b[4 + i] == 0 && b[5 + i] == 0) return DecodeText(b, 4, enc, static_cast<int32_t>(i));
    return {};
  }
  for (size_t i = 0; 4 + i < n; ++i)
    if (b[4 + i] == 0) return DecodeText(b, 4, enc, static_cast<int32_t>(i));
  return {};
}

std::string TID3v2Tag::GetText(int32_t index) const {
  const int32_t i = FindFrame(index);
  if (i < 0 || Frames[i].Data.empty()) return {};
  const TID3Bytes& b = Frames[i].Data;
  // Byte 0 is the encoding, so the text starts at 1 and is one byte shorter than the frame.
  return DecodeText(b, 1, b[0], static_cast<int32_t>(b.size()) - 1);
}

std::string TID3v2Tag::GetCommentText(int32_t index, const std::string& language,
                                      const std::string& description) const {
  const int32_t i = FindCommentFrame(index, language, description);
  if (i < 0 || Frames[i].Data.empty()) return {};
  const TID3Bytes& b = Frames[i].Data;
  // The encoding byte and three language letters come first, so the description starts at 4.
  return DecodeTextAfterDescription(b, 4, b[0], static_cast<int32_t>(b.size()) - 4);
}

std::string TID3v2Tag::GetGenre() const { return ResolveGenreName(GetText(4)); }

// ---------------------------------------------------------------------------
// MPEG audio frames
// ---------------------------------------------------------------------------

namespace {
// In kbit/s. The column is the upper half of the third header byte, and DecodeFrameHeader picks
// the row from version and layer.
const int kBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2/2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};         // MPEG-2/2.5 Layer II, III
// In Hz, with the row being the decoded version: 1 for MPEG-1, 2 for MPEG-2 and 3 for MPEG-2.5.
// Row 0 only fills the place of the reserved version.
const int kSampleRates[4][3] = {{0, 0, 0}, {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

int SamplesPerFrame(int version, int layer) {
  if (layer == 1) return 384;
  if (layer == 2) return 1152;
  return version == 1 ? 1152 : 576;
}

// The Xing mark follows the 4 header bytes and the Layer III side information. That takes 32 bytes
// in MPEG-1 stereo and 17 in mono, hence 36 and 21; in the lower versions it takes 17 and 9, hence
// 21 and 13.
int XingOffset(const TMpegFrameHeader& h) {
  if (h.Version == 1) return h.ChannelMode == 3 ? 21 : 36;
  return h.ChannelMode == 3 ? 13 : 21;
}
}  // namespace

int32_t TMpegInfo::GetFrameLength(int32_t version, int32_t layer, int32_t bitRate, int32_t sampleRate,
                                  int32_t padding) {
  if (sampleRate <= 0) return 0;
  if (layer == 1) return (12000 * bitRate / sampleRate + padding) * 4;
  if (layer == 2 || version == 1) return 144000 * bitRate / sampleRate + padding;
  return 72000 * bitRate / sampleRate + padding;
}

// Needs four readable bytes from index on. A header that fails a check comes back early, partly
// filled, with Valid still false. FF FB 90 00 decodes to MPEG-1 Layer III, rate index 9 = 128
// kbit/s, 44100 Hz and a length of 417.
TMpegFrameHeader TMpegInfo::DecodeFrameHeader(const uint8_t* b, size_t index) {
  TMpegFrameHeader h;
  const uint8_t b0 = b[index], b1 = b[index + 1], b2 = b[index + 2], b3 = b[index + 3];
  if (b0 != 0xFF || b1 < 0xE0) return h;
  // The two version bits do not count upwards: 3 means MPEG-1, 2 MPEG-2, 0 MPEG-2.5, and 1 is
  // reserved and becomes 0.
  static const uint8_t versions[4] = {3, 0, 2, 1};
  h.Version = versions[(b1 >> 3) & 3];
  h.Layer = static_cast<uint8_t>(4 - ((b1 >> 1) & 3));
  h.Protection = (b1 & 1) == 0;
  if (h.Version == 0 || h.Layer == 4) return h;
  const int brIndex = b2 >> 4;
  if (brIndex == 15) return h;
  const int row = h.Version == 1 ? h.Layer - 1 : (h.Layer == 1 ? 3 : 4);
  h.BitRate = kBitRates[row][brIndex];
  const int srIndex = (b2 >> 2) & 3;
  if (srIndex == 3) return h;
  h.SampleRate = kSampleRates[h.Version][srIndex];
  h.Padding = (b2 & 2) != 0;
  h.ChannelMode = b3 >> 6;
  h.ModeExtension = (b3 >> 4) & 3;
  h.Copyright = (b3 & 8) != 0;
  h.Original = (b3 & 4) != 0;
  h.Emphasis = b3 & 3;
  // MPEG-1 Layer II does not allow these pairs of bit rate and channel mode, so such bytes are no
  // real header.
  if (h.Version == 1 && h.Layer == 2) {
    const int br = h.BitRate;
    const bool mono = h.ChannelMode == 3;
    if (!mono && (br == 32 || br == 48 || br == 56 || br == 80)) return h;
    if (mono && (br == 224 || br == 256 || br == 320 || br == 384)) return h;
  }
  h.FrameLength = static_cast<uint16_t>(GetFrameLength(h.Version, h.Layer, h.BitRate, h.SampleRate, h.Padding ? 1 : 0));
  h.Valid = h.FrameLength > 0;
  return h;
}

bool TMpegInfo::FindXingHeader(const uint8_t* bytes, size_t length, size_t index, const TMpegFrameHeader& header,
                               uint32_t& frames) {
  frames = 0;
  const size_t o = static_cast<size_t>(XingOffset(header));
  // The last byte that may be read is at o + 11, the end of the frame count.
  if (index + o + 11 >= length) return false;
  if (!BytesAre(bytes + index + o, "Xing")) return false;
  // The lowest flag bit says that a frame count is present. Without it the result is still true
  // but frames stays 0, and ReadFromStream moves on to the next position.
  if (bytes[index + o + 7] & 1) frames = GetU32BE(bytes + index + o + 8);
  return true;
}

// Tries each byte position within kSearchSpan and accepts the first where a valid frame leads to a
// second one and that one to a third sync mark. Returns 12 when there is none. The stream is left
// wherever the last read ended.
int32_t TMpegInfo::ReadFromStream(TBinaryReader& stream) {
  int32_t result = 12;
  Valid = false;
  Position = -1;
  const int64_t p0 = stream.Position();
  FileSize = stream.Size();
  uint8_t win[512];
  int64_t winStart = p0;
  int64_t winLen = static_cast<int64_t>(stream.ReadUpTo(win, sizeof win));
  const int64_t last = std::min<int64_t>(FileSize, p0 + kSearchSpan);
  std::vector<uint8_t> second;

  for (int64_t pos = p0; pos + 3 < FileSize && pos < last; ++pos) {
    int64_t j = pos - winStart;
    // Refills from pos before a header could cross the end of the window. The seek is needed
    // because the checks further down move the stream.
    if (j >= winLen - 4) {
      stream.Seek(pos);
      winLen = static_cast<int64_t>(stream.ReadUpTo(win, sizeof win));
      winStart = pos;
      j = 0;
      if (winLen < 4) break;
    }
    const TMpegFrameHeader h1 = DecodeFrameHeader(win, static_cast<size_t>(j));
    if (!h1.Valid) continue;
    const int64_t l1 = h1.FrameLength;
    if (pos + l1 + 4 > FileSize) continue;
    TMpegFrameHeader h2;
    bool xing = false;
    uint32_t xingFrames = 0;
    if (j + l1 + 4 <= winLen) {
      h2 = DecodeFrameHeader(win, static_cast<size_t>(j + l1));
      xing = FindXingHeader(win, static_cast<size_t>(winLen), static_cast<size_t>(j), h1, xingFrames);
    } else {
      // The second header lies outside the window, as it must for a frame of 1044 bytes against
      // 512. The buffer starts at pos, so the index of the first frame is 0 and that of the second
      // l1.
      second.assign(static_cast<size_t>(l1 + 4), 0);
      stream.Seek(pos);
      if (stream.ReadUpTo(second.data(), second.size()) != second.size()) continue;
      xing = FindXingHeader(second.data(), second.size(), 0, h1, xingFrames);
      h2 = DecodeFrameHeader(second.data(), static_cast<size_t>(l1));
    }
    if (!h2.Valid) continue;
    const int64_t l2 = h2.FrameLength;
    if (pos + l1 + l2 + 4 > FileSize) continue;
    uint8_t sync[2] = {0, 0};
    if (j + l1 + l2 + 2 <= winLen) {
      sync[0] = win[j + l1 + l2];
      sync[1] = win[j + l1 + l2 + 1];
    } else {
      stream.Seek(pos + l1 + l2);
      stream.ReadZeroed(sync, 2);
    }
    // Sync patterns turn up by chance in other data; asking for a third in the right place filters
    // most of these out.
    if (sync[0] != 0xFF || sync[1] < 0xE0) continue;

    // Set before the last checks, so after a failed search these may describe a rejected frame.
    // Valid tells whether they count.
    Version = h1.Version;
    Layer = h1.Layer;
    Protection = h1.Protection;
    SampleRate = h1.SampleRate;
    ChannelMode = h1.ChannelMode;
    ModeExtension = h1.ModeExtension;
    Copyright = h1.Copyright;
    Original = h1.Original;
    Emphasis = h1.Emphasis;
    if (xing) {
      if (xingFrames == 0) continue;
      const double s = SamplesPerFrame(Version, Layer);
      // Average kbit/s over the data after the Xing frame, which itself holds no music. With
      // 4,000,000 bytes and 10,000 frames of 1152 samples at 44100 Hz it is 4,000,000 * 44.1 /
      // 1,440,000 = 122.5, stored as 122.
      const double rate = static_cast<double>(FileSize - pos - l1) * (SampleRate / 1000.0) / (xingFrames * s / 8.0);
      // The range is tested first because converting a double that does not fit an integer is
      // undefined.
      BitRate = static_cast<uint16_t>(static_cast<uint64_t>(std::isfinite(rate) && rate >= 0 && rate < 1e18
                                                                ? static_cast<int64_t>(rate) : 0) & 0xFFFF);
      VBR = true;
      if (BitRate == 0) continue;
      Duration = static_cast<double>(FileSize - pos - l1) * 8.0 / (BitRate * 1000.0);
      Frames = static_cast<int32_t>(xingFrames);
    } else {
      // Divides by the length of the first frame, so the count is an estimate where padding varies
      // between frames.
      Frames = static_cast<int32_t>((FileSize - pos) / l1);
      BitRate = static_cast<uint16_t>(h2.BitRate);
      VBR = false;
      if (BitRate == 0) continue;
      Duration = static_cast<double>(FileSize - pos) * 8.0 / (BitRate * 1000.0);
    }
    Valid = true;
    Position = pos;
    result = 0;
    break;
  }
  return result;
}
