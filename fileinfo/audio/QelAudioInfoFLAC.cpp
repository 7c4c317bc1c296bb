/*
 * Reads FLAC stream properties and comments from a native file or from an Ogg container.
 * ReadFromStream passes over a leading ID3v2 tag, recognises the container and decodes the stream
 * info block. It then hands the remaining metadata blocks to WalkMetadata through a Source, so
 * that one walk serves both containers. The audio offset and bit rate come last, because they
 * depend on where the walk left the stream.
 */
#include "fileinfo/audio/QelAudioInfoFLAC.h"

#include <cstring>

#include "fileinfo/audio/QelAudioTextUtil.h"
#include "fileinfo/media/QelMediaInfoOGG.h"

namespace {

// Asks whether the bytes are there before taking them, so a length past the end comes back as
// false and WalkMetadata can stop with a result.
struct StreamSource : TFlacTag::Source {
  explicit StreamSource(TBinaryReader& s) : S(s) {}
  bool Read(uint64_t n, std::string& out) override {
    if (!S.CanRead(n)) return false;
    out = S.ReadBytes(n);
    return true;
  }
  bool Skip(uint64_t n) override {
    if (!S.CanRead(n)) return false;
    S.Skip(static_cast<int64_t>(n));
    return true;
  }
  TBinaryReader& S;
};

// Hands lengths to the packet cursor instead of applying them to the file position. The cursor is
// held by reference and must outlive this object.
struct OggSource : TFlacTag::Source {
  explicit OggSource(TOggPacketCursor& c) : C(c) {}
  bool Read(uint64_t n, std::string& out) override { return C.Read(n, out); }
  bool Skip(uint64_t n) override { return C.Skip(n); }
  TOggPacketCursor& C;
};

}  // namespace

std::string TVorbisComment::GetAsText() const {
  if (Kind != 1) return {};
  std::string v = Value;
  // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
  // 0x20 and be blanked out of UTF-8 text.
  for (char& c : v)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') c = ' ';
  return IsValidUTF8(v) ? v : AnsiToUTF8(v);
}

// Leaves texts, Comments and OtherBlocks alone. ReadFromStream calls only this, so an object that
// is used again needs Clear first, as ReadFromFile does, or the lists keep growing.
void TFlacTag::ResetStreamValues() {
  std::memset(NativeHeader, 0, sizeof NativeHeader);
  std::memset(OggHeader, 0, sizeof OggHeader);
  Container = 0;
  ChannelCount = BitsPerSample = 0;
  SampleRate = 0;
  Samples = FileSize = AudioOffset = AudioSize = 0;
  Bitrate = 0;
}

void TFlacTag::Clear() {
  ResetStreamValues();
  Album.clear(), Artist.clear(), Comment.clear(), Genre.clear(), Title.clear(), Year.clear(), Track.clear(),
      DiscNumber.clear();
  Vendor.clear();
  Comments.clear();
  OtherBlocks.clear();
}

bool TFlacTag::ReadFromFile(const std::string& path) {
  Clear();
  auto stream = TBinaryReader::OpenFile(path);
  if (!stream) return false;
  return ReadFromStream(*stream, true, true) == 0;
}

// The fields do not start on byte borders: 20 bits of rate, 3 of channels less one, 5 of depth
// less one and 36 of sample count. Bytes 10 to 13 of 0A C4 42 F0 give 0xAC44 = 44100 Hz, 1 + 1 = 2
// channels and 15 + 1 = 16 bits.
void TFlacTag::TakeStreamInfo(const uint8_t* d) {
  SampleRate = static_cast<int32_t>((d[10] << 12) | (d[11] << 4) | (d[12] >> 4));
  ChannelCount = static_cast<uint8_t>(((d[12] >> 1) & 7) + 1);
  BitsPerSample = static_cast<uint8_t>((((d[12] & 1) << 4) | (d[13] >> 4)) + 1);
  Samples = (static_cast<int64_t>(d[13] & 0x0F) << 32) | GetU32BE(d + 14);
}

// A sample count of zero fails too, and then GetDuration gives 0 and GetChannels aicUnknown. The
// rate test keeps GetDuration from dividing by zero.
bool TFlacTag::IsValid() const {
  bool marker = false;
  if (Container == 1) marker = BytesAre(NativeHeader, "fLaC");
  if (Container == 2) marker = BytesAre(OggHeader + 9, "fLaC");
  return marker && ChannelCount > 0 && SampleRate > 0 && BitsPerSample > 0 && Samples > 0;
}

TAudioInfoChannels TFlacTag::GetChannels() const {
  if (!IsValid()) return aicUnknown;
  return ChannelCountToAudioInfoChannels(ChannelCount);
}

double TFlacTag::GetDuration() const { return IsValid() ? static_cast<double>(Samples) / SampleRate : 0; }

// The first comment of a name wins; further ones can be reached only through Comments.
std::string TFlacTag::GetCommentText(const std::string& name) const {
  const std::string want = ASCIIUpper(name);
  for (const auto& c : Comments)
    if (ASCIIUpper(c->Name) == want) return c->Kind == 1 ? c->GetAsText() : std::string();
  return {};
}

TVorbisComment& TFlacTag::AddComment(const std::string& name) {
  auto c = std::make_unique<TVorbisComment>();
  c->Name = name;
  c->Index = static_cast<int32_t>(Comments.size());
  c->Owner = this;
  Comments.push_back(std::move(c));
  return *Comments.back();
}

int32_t TFlacTag::ReadFromStream(TBinaryReader& stream, bool /*buffered*/, bool comments) {
  int32_t result = 65535;
  ResetStreamValues();
  if (stream.Size() == 0) return 4;
  FileSize = stream.Size();
  const int64_t id3 = GetID3v2Size(stream);
  stream.Seek(id3);
  // The marker, the block header and the stream info take 4 + 4 + 34 = 42 bytes, so the stream
  // then stands at the second block, where WalkMetadata begins.
  stream.ReadZeroed(NativeHeader, 42);
  if (BytesAre(NativeHeader, "fLaC")) {
    Container = 1;
    TakeStreamInfo(NativeHeader + 8);
    if (NativeHeader[4] & 0x80) {
      result = 1;
    } else {
      StreamSource src(stream);
      result = WalkMetadata(src, comments);
    }
  } else {
    stream.Seek(id3);
    uint8_t page[282];
    stream.ReadZeroed(page, sizeof page);
    if (!BytesAre(page, "OggS")) return 8;
    // A first page with one segment has a 27-byte header and one lacing byte, so its packet starts
    // at 28. In OggHeader the native marker is then at 9, the block header at 13 and the stream
    // info at 17.
    stream.Seek(id3 + 28);
    stream.ReadZeroed(OggHeader, 51);
    const bool magic = OggHeader[0] == 0x7F && BytesAre(OggHeader + 1, "FLAC");
    if (!magic || OggHeader[5] != 1 || !BytesAre(OggHeader + 9, "fLaC")) return magic && OggHeader[5] != 1 ? 7 : 8;
    Container = 2;
    TakeStreamInfo(OggHeader + 17);
    if (OggHeader[13] & 0x80) {
      result = 1;
    } else {
      TOGGStream pages(&stream);
      TOggPacketCursor cursor(pages);
      OggSource src(cursor);
      result = WalkMetadata(src, comments);
    }
  }
  if (IsValid()) {
    // The position left by the walk is taken as the start of the audio, so nothing may move the
    // stream in between.
    AudioOffset = stream.Position();
    AudioSize = FileSize - AudioOffset;
    // In kbit/s: 5,000,000 bytes over 40 seconds give 5000 * 8 / 40 = 1000.
    Bitrate = RoundHalfEven32(static_cast<double>(FileSize - AudioOffset) / 1000.0 * 8.0 / GetDuration());
  } else if (result == 65535) {
    result = 8;
  }
  return result;
}

int32_t TFlacTag::WalkMetadata(Source& src, bool comments) {
  bool firstPadding = true;
  for (;;) {
    std::string h;
    // The input ended before a block flagged last: the metadata is cut
    // short, and the file is not taken as read.
    if (!src.Read(4, h)) return 8;
    const auto* b = reinterpret_cast<const uint8_t*>(h.data());
    const uint32_t length = GetU24BE(b + 1);
    const int type = b[0] & 0x7F;
    const bool last = (b[0] & 0x80) != 0;
    if (length > 0) {
      if (type == 4) {
        ReadVorbisComments(src, comments);
      } else if (type == 1 && firstPadding) {
        // Only the first padding block stays out of OtherBlocks; a later one is stored like other
        // blocks.
        firstPadding = false;
        if (!src.Skip(length)) return 8;
      } else if (type > 6) {
        return 0;
      } else if (type == 6) {
        if (!src.Skip(length)) return 8;  // pictures are passed over, never loaded
      } else {
        if (type == 1) firstPadding = false;
        TMetaData m;
        std::memcpy(m.Header, b, 4);
        m.BlockType = type;
        m.Length = length;
        // A larger block is still listed, with its Length but with empty Data.
        if (length <= kMaxKeptBlock) {
          if (!src.Read(length, m.Data)) return 8;
        } else if (!src.Skip(length)) {
          return 8;
        }
        OtherBlocks.push_back(std::move(m));
      }
    } else if (type > 6) {
      return 0;
    }
    if (last) return 0;
  }
}

void TFlacTag::ReadVorbisComments(Source& src, bool comments) {
  std::string bytes;
  const auto readI32 = [&](int32_t& v) {
    if (!src.Read(4, bytes)) return false;
    v = static_cast<int32_t>(GetU32LE(reinterpret_cast<const uint8_t*>(bytes.data())));
    return true;
  };
  int32_t vendorLen = 0, count = 0;
  if (readI32(vendorLen)) {
    bool ok = true;
    if (vendorLen > 0) {
      ok = static_cast<uint64_t>(vendorLen) <= kMaxCommentLength && src.Read(static_cast<uint64_t>(vendorLen), bytes);
      if (ok) Vendor = IsValidUTF8(bytes) ? bytes : AnsiToUTF8(bytes);
    }
    if (ok && readI32(count)) {
      for (int32_t i = 0; i < count; ++i) {
        int32_t len = 0;
        if (!readI32(len)) break;
        if (len <= 0) continue;
        if (static_cast<uint64_t>(len) > kMaxCommentLength) break;
        if (!src.Read(static_cast<uint64_t>(len), bytes)) break;
        // Tested after the read, because unwanted entries must be consumed too, or the walk would
        // take their bytes for a block header.
        if (!comments) continue;
        // Only the first equals sign splits: TITLE=a=b gives the value a=b.
        const size_t eq = bytes.find('=');
        if (eq == std::string::npos) continue;
        TVorbisComment& c = AddComment(ASCIIUpper(bytes.substr(0, eq)));
        c.Value = bytes.substr(eq + 1);
        c.Kind = 1;
      }
    }
  }
  // Runs even when the list broke off, so entries read before the break still count.
  Album = GetCommentText("ALBUM");
  Artist = GetCommentText("ARTIST");
  Comment = GetCommentText("COMMENT");
  Genre = GetCommentText("GENRE");
  Title = GetCommentText("TITLE");
  Year = GetCommentText("DATE");
  Track = GetCommentText("TRACKNUMBER");
  DiscNumber = GetCommentText("DISCNUMBER");
}
