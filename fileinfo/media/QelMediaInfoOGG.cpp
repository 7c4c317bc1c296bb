/*
 * Identifies the codec of an Ogg file from its first pages, collects the comments and works out
 * duration and bitrate. TOGGStream cuts the input into pages, and TOggPacketCursor joins their
 * payloads into one run of bytes, from which the comment reader takes length-prefixed entries.
 * Both move the same underlying reader, so anything that seeks elsewhere in between must restore
 * the position. The stream kind and its header copy have to be in place before the last granule
 * position can be turned into a duration, and the duration before the bitrate.
 */
#include "fileinfo/media/QelMediaInfoOGG.h"

#include <algorithm>
#include <cstring>

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioTextUtil.h"

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

TOGGStream::TOGGStream(TBinaryReader* stream) : Stream(stream) {
  // Only a peek: the position goes back, so the first page read still starts at this page. A null
  // stream is tolerated here, but not by the read methods.
  if (Stream) {
    const int64_t at = Stream->Position();
    Stream->ReadZeroed(Header, sizeof Header);
    Stream->Seek(at);
  }
}

// The caller must stand at the start of a page. Byte 26 holds the number of table entries, and
// their sum is the payload: 255, 255 and 10 make 520 bytes. 282 is 27 plus the largest table of
// 255.
bool TOGGStream::ReadPageData(std::string& target) {
  uint8_t h[282];
  if (Stream->ReadZeroed(h, 27) < 27) return false;
  const size_t segs = h[26];
  if (Stream->ReadUpTo(h + 27, segs) < segs) return false;
  size_t payload = 0;
  for (size_t i = 0; i < segs; ++i) payload += h[27 + i];
  // A page that is cut off adds nothing to target. Moving to the end makes further reads fail too,
  // instead of starting inside the page.
  if (!Stream->CanRead(payload)) {
    Stream->Seek(Stream->Size());
    return false;
  }
  const size_t old = target.size();
  target.resize(old + payload);
  Stream->ReadExact(target.data() + old, payload);
  ++PageCount;
  return true;
}

// Unlike ReadPageData, this hands over the page with its header and table. The buffer must hold
// 282 bytes; it is zeroed first, so missing table entries count as 0.
bool TOGGStream::ReadPage(uint8_t* header282, std::string* target) {
  std::memset(header282, 0, 282);
  const int64_t at = Stream->Position();
  if (Stream->ReadUpTo(header282, 27) < 27 || !BytesAre(header282, "OggS")) {
    Stream->Seek(at);
    return false;
  }
  const size_t segs = header282[26];
  Stream->ReadUpTo(header282 + 27, segs);
  size_t payload = 0;
  for (size_t i = 0; i < segs; ++i) payload += header282[27 + i];
  const uint64_t pageSize = 27 + segs + payload;
  Stream->Seek(at);
  if (target) {
    *target += Stream->ReadBytesUpTo(pageSize);
  } else {
    Stream->Skip(static_cast<int64_t>(pageSize));
  }
  ++PageCount;
  return true;
}

// Keeps FPos within FBuf. Read bytes are dropped only beyond 1 MiB, which keeps the moving of the
// remainder rare. On failure FPos has not advanced, though pages pulled in so far stay in the
// buffer.
bool TOggPacketCursor::Ensure(uint64_t n) {
  if (FPos > (1u << 20)) {  // let go of what was read
    FBuf.erase(0, FPos);
    FPos = 0;
  }
  while (FBuf.size() - FPos < n)
    if (!FPages.ReadPageData(FBuf)) return false;
  return true;
}

bool TOggPacketCursor::ReadU32LE(uint32_t& v) {
  if (!Ensure(4)) return false;
  v = GetU32LE(reinterpret_cast<const uint8_t*>(FBuf.data()) + FPos);
  FPos += 4;
  return true;
}

// All or nothing: when the input ends early, neither out nor the read position changes.
bool TOggPacketCursor::Read(uint64_t n, std::string& out) {
  if (!Ensure(n)) return false;
  out.assign(FBuf, FPos, static_cast<size_t>(n));
  FPos += static_cast<size_t>(n);
  return true;
}

// Does not go through Ensure, which would collect all n bytes. The buffer is emptied before each
// new page, so passing over a large picture holds one page at a time. On failure the bytes passed
// so far are gone.
bool TOggPacketCursor::Skip(uint64_t n) {
  while (n > 0) {
    if (FPos >= FBuf.size()) {
      FBuf.clear();
      FPos = 0;
      if (!FPages.ReadPageData(FBuf)) return false;
      continue;
    }
    const uint64_t k = std::min<uint64_t>(n, FBuf.size() - FPos);
    FPos += static_cast<size_t>(k);
    n -= k;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Comments
// ---------------------------------------------------------------------------

std::string FormatByteSize(int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " Byte";
  static const char* const units[] = {" KB", " MB", " GB", " TB", " PB", " EB"};
  double v = static_cast<double>(bytes);
  int tier = 0;
  // Stops one division early, and the last one follows the loop. 1,572,864 bytes become 1536 at
  // tier 1, then 1.50, giving "1.50 MB". The tier limit keeps the index inside the six units.
  while (tier < 5 && v >= 1024.0 * 1024.0) {
    v /= 1024.0;
    ++tier;
  }
  v /= 1024.0;
  return FormatFloatFixed(v, 2, false) + units[tier];
}

std::string TVorbisTagFrame::GetAsText() const {
  // Text that is not valid UTF-8 is converted as ANSI. Format 0, a value that was not kept, falls
  // through to an empty text.
  if (Format == 1) return IsValidUTF8(Value) ? Value : AnsiToUTF8(Value);
  if (Format == 2) return "COVER ART BINARY " + FormatByteSize(static_cast<int64_t>(ValueSize));
  return {};
}

int64_t GetID3v2Size(TBinaryReader& stream) {
  stream.Seek(0);
  uint8_t h[10];
  stream.ReadZeroed(h, 10);
  if (!BytesAre(h, "ID3")) return 0;
  // Each size byte carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257, plus 10 for the tag header
  // makes 267.
  const int64_t size = ((h[6] & 0x7F) << 21 | (h[7] & 0x7F) << 14 | (h[8] & 0x7F) << 7 | (h[9] & 0x7F)) + 10;
  return size > stream.Size() ? 0 : size;
}

// Every path has to consume exactly length bytes unless the input ends, or the next length field
// would be read from the middle of a value.
void TMediaInfoOGG::ParseComment(TOggPacketCursor& cursor, uint32_t length) {
  // The name is short; read a little first to decide whether to keep the
  // value or to pass over it (cover art, oversized values).
  const uint64_t head = std::min<uint64_t>(length, 256);
  std::string bytes;
  if (!cursor.Read(head, bytes)) return;
  const size_t eq = bytes.find('=');
  uint64_t rest = length - head;
  if (eq == std::string::npos) {
    // No "=" within the first bytes: the name would be absurd; drop it.
    cursor.Skip(rest);
    return;
  }
  auto f = std::make_unique<TVorbisTagFrame>();
  f->Name = ASCIIUpper(bytes.substr(0, eq));
  f->Index = static_cast<int32_t>(Frames.size());
  f->Format = f->Name == "METADATA_BLOCK_PICTURE" ? 2 : 1;
  // With length 300 and "=" at 5 the value has 294 bytes: 250 from the head and 44 from the rest.
  f->ValueSize = length - eq - 1;
  if (f->Format == 1 && f->ValueSize <= kMaxKeptValue) {
    std::string more;
    if (rest > 0 && !cursor.Read(rest, more)) return;
    f->Value = bytes.substr(eq + 1) + more;
  } else {
    // The frame is still listed, with its name and size but no value.
    if (!cursor.Skip(rest)) return;
    if (f->Format == 1) f->Format = 0;  // too large to be a list-cell text
  }
  Frames.push_back(std::move(f));
}

// The cursor must stand on the vendor length, past any codec signature.
void TMediaInfoOGG::ReadComments(TOggPacketCursor& cursor, TBinaryReader& stream) {
  uint32_t vendorLen = 0, count = 0;
  if (cursor.ReadU32LE(vendorLen) && vendorLen <= kMaxCommentLength && cursor.Skip(vendorLen) &&
      cursor.ReadU32LE(count)) {
    // The count need not be true: every turn takes at least the 4 length bytes or ends the loop,
    // so the input bounds it.
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t len = 0;
      if (!cursor.ReadU32LE(len)) break;
      if (static_cast<int32_t>(len) <= 0) continue;
      // A length beyond the file cannot be satisfied; stop before reading.
      if (len > kMaxCommentLength || len > static_cast<uint64_t>(stream.Size())) break;
      ParseComment(cursor, len);
    }
  }
  // This is the end of the last page pulled in, not of the comment packet, since the reader moves
  // by whole pages.
  AudioStart = stream.Position();
  Album = GetFrameText("ALBUM");
  Artist = GetFrameText("ARTIST");
  Comment = GetFrameText("COMMENT");
  Genre = GetFrameText("GENRE");
  Title = GetFrameText("TITLE");
  Year = GetFrameText("DATE");
  Track = GetFrameText("TRACKNUMBER");
  DiscNumber = GetFrameText("DISCNUMBER");
}

// The first frame of a name wins, so a repeated ARTIST yields only its first value. A missing name
// gives an empty text.
std::string TMediaInfoOGG::GetFrameText(const std::string& name) const {
  const std::string want = ASCIIUpper(name);
  for (const auto& f : Frames)
    if (ASCIIUpper(f->Name) == want) return f->GetAsText();
  return {};
}

// ---------------------------------------------------------------------------
// The reader
// ---------------------------------------------------------------------------

bool TMediaInfoOGG::ReadFromFile(const std::string& fileName) {
  Frames.clear();
  StreamKind = oskUnknown;
  auto stream = TBinaryReader::OpenFile(fileName);
  if (!stream) return false;
  return ReadFromStream(*stream) == 0;
}

// Returns 0 for success and 65535 for failure, turning standard exceptions raised while parsing
// into the latter. Parsing starts at offset 0 wherever the stream stood, and the caller's position
// is put back afterwards.
int32_t TMediaInfoOGG::ReadFromStream(TBinaryReader& stream) {
  Frames.clear();
  StreamKind = oskUnknown;
  const int64_t saved = stream.Position();
  bool ok = false;
  try {
    stream.Seek(0);
    ok = ReadInfo(stream);
  } catch (const std::exception&) {
    ok = false;
  }
  stream.Seek(saved);
  return ok ? 0 : 65535;
}

bool TMediaInfoOGG::ReadInfo(TBinaryReader& stream) {
  ID3v2Size = GetID3v2Size(stream);
  FileSize = stream.Size();
  // An ID3v2 tag may precede the first page; without one the size is 0.
  stream.Seek(ID3v2Size);
  TOGGStream pages(&stream);
  if (!BytesAre(pages.Header, "OggS")) return false;
  const int64_t firstPage = stream.Position();
  // ReadPageData appends, so data from an earlier read has to go first.
  FirstPageData.clear();
  pages.ReadPageData(FirstPageData);
  AudioStart = stream.Position();
  TOggPacketCursor cursor(pages);
  // The second page is loaded straight into the cursor's buffer. It can be tested for a signature
  // without being consumed, and the cursor then goes on from its first byte.
  std::string& second = cursor.Buffer();
  pages.ReadPageData(second);

  const auto readHeader = [&](uint8_t* dst, size_t n) {
    const int64_t at = stream.Position();
    // 28 is the 27-byte page header plus a table of one entry, as the first page holds a single
    // short packet. The position is restored because the cursor still pulls its next pages from
    // there.
    stream.Seek(firstPage + 28);
    stream.ReadZeroed(dst, n);
    stream.Seek(at);
  };
  const auto startsWith = [](const std::string& s, std::string_view p) {
    return s.size() >= p.size() && std::memcmp(s.data(), p.data(), p.size()) == 0;
  };

  bool matched = false;
  if (startsWith(second, "OpusTags")) {
    StreamKind = oskOpus;
    readHeader(OpusHeader, sizeof OpusHeader);
    cursor.Skip(8);
    ReadComments(cursor, stream);
    matched = true;
  } else if (startsWith(second, std::string_view("\x03vorbis", 7))) {
    StreamKind = oskVorbis;
    readHeader(VorbisHeader, sizeof VorbisHeader);
    cursor.Skip(7);
    ReadComments(cursor, stream);
    matched = true;
  } else if (startsWith(FirstPageData, "Speex   ")) {
    // Speex is known by its first page. Its comment packet has no signature, so nothing is skipped
    // before the vendor length.
    StreamKind = oskSpeex;
    readHeader(SpeexHeader, sizeof SpeexHeader);
    ReadComments(cursor, stream);
    matched = true;
  } else {
    // The page may lie behind those of other streams, so the search starts over from the first
    // page. Each turn uses a fresh payload because ReadPageData appends.
    stream.Seek(firstPage);
    for (int i = 0; i < 17; ++i) {
      std::string payload;
      if (!pages.ReadPageData(payload)) break;
      if (startsWith(payload, std::string_view("\x80theora", 7))) {
        StreamKind = oskTheora;
        std::memset(TheoraHeader, 0, sizeof TheoraHeader);
        std::memcpy(TheoraHeader, payload.data(), std::min<size_t>(payload.size(), sizeof TheoraHeader));
        matched = true;
      }
    }
  }
  if (!matched) return false;
  // GetDuration works from Samples, StreamKind and the header copied above, so it can only follow
  // them.
  Samples = FindLastGranulePosition(stream);
  Duration = GetDuration();
  if (StreamKind == oskTheora) return true;
  // A nominal 128000 bit/s gives 128. Otherwise the average is used: 2,400,000 bytes over 150 s
  // are 16000 per second, and divided by 125 that is 128 kbit/s.
  const int32_t nominal = static_cast<int32_t>(GetU32LE(VorbisHeader + 20));
  if (StreamKind == oskVorbis && nominal != 0)
    Bitrate = nominal / 1000;
  else
    Bitrate = Duration > 0 ? RoundHalfEven32(static_cast<double>(FileSize - AudioStart) / Duration / 125.0) : 0;
  return true;
}

int64_t TMediaInfoOGG::FindLastGranulePosition(TBinaryReader& stream) const {
  // One read of the tail instead of a read per position.
  const int64_t size = stream.Size();
  // 40960 steps back plus the 4 bytes of the pattern itself.
  const int64_t span = std::min<int64_t>(size, 40964);
  stream.Seek(size - span);
  std::string tail = stream.ReadBytesUpTo(static_cast<uint64_t>(span));
  // Searching backwards makes the first hit the last page.
  for (int64_t i = 0; i <= 40960; ++i) {
    const int64_t at = static_cast<int64_t>(tail.size()) - 4 - i;
    if (at < 0) break;
    if (std::memcmp(tail.data() + at, "OggS", 4) == 0) {
      uint8_t h[27];
      stream.Seek(size - span + at);
      stream.ReadZeroed(h, 27);
      // The position is signed, and -1 marks a page on which no packet ends. GetDuration therefore
      // tests for values above 0.
      return static_cast<int64_t>(GetU64LE(h + 6));
    }
  }
  return 0;
}

double TMediaInfoOGG::GetDuration() const {
  switch (StreamKind) {
    case oskVorbis: {
      if (Samples > 0) {
        const uint32_t rate = GetU32LE(VorbisHeader + 12);
        // 13,230,000 samples at 44100 Hz give 300 s.
        return rate > 0 ? static_cast<double>(Samples) / rate : 0;
      }
      // No last page: estimate from the nominal rate (bits per second).
      const int32_t nominal = static_cast<int32_t>(GetU32LE(VorbisHeader + 20));
      return nominal > 0 ? static_cast<double>(FileSize - ID3v2Size) * 8.0 / nominal : 0;
    }
    case oskOpus: {
      // The granule counts the encoder's pre-skip too, which is not played.
      if (Samples <= 0) return 0;
      // Opus granules count at 48 kHz whatever rate the header names. A position of 480312 with a
      // pre-skip of 312 leaves 480000 samples, or 10 s.
      const int64_t played = Samples - GetU16LE(OpusHeader + 10);
      return played > 0 ? static_cast<double>(played) / 48000.0 : 0;
    }
    case oskSpeex: {
      const int32_t rate = static_cast<int32_t>(GetU32LE(SpeexHeader + 36));
      return Samples > 0 && rate > 0 ? static_cast<double>(Samples) / rate : 0;
    }
    default:
      return 0;
  }
}

int32_t TMediaInfoOGG::GetSampleRate() const {
  switch (StreamKind) {
    case oskVorbis: return static_cast<int32_t>(GetU32LE(VorbisHeader + 12));
    // This is the rate of the original input, informative only; durations do not use it.
    case oskOpus: return static_cast<int32_t>(GetU32LE(OpusHeader + 12));
    case oskSpeex: return static_cast<int32_t>(GetU32LE(SpeexHeader + 36));
    default: return 0;
  }
}

TAudioInfoChannels TMediaInfoOGG::GetChannels() const {
  int count = 0;
  switch (StreamKind) {
    case oskVorbis: count = VorbisHeader[11]; break;
    case oskOpus: count = OpusHeader[9]; break;
    // The field is 32 bits wide, little-endian, so its first byte is enough for real channel
    // counts.
    case oskSpeex: count = SpeexHeader[48]; break;
    default: return aicUnknown;
  }
  return ChannelCountToAudioInfoChannels(count);
}

// The picture size of the header, not the macroblock-rounded frame size.
int32_t TMediaInfoOGG::GetWidth() const {
  // Three bytes, high one first: 00 02 D0 is 720.
  return StreamKind == oskTheora ? static_cast<int32_t>(GetU24BE(TheoraHeader + 14)) : 0;
}
int32_t TMediaInfoOGG::GetHeight() const {
  return StreamKind == oskTheora ? static_cast<int32_t>(GetU24BE(TheoraHeader + 17)) : 0;
}

double TMediaInfoOGG::GetFramesPerSecond() const {
  // The rate is a fraction: 30000 over 1001 gives about 29.97. A zero in either part gives 0
  // instead of a division by zero.
  const uint32_t frn = GetU32BE(TheoraHeader + 22), frd = GetU32BE(TheoraHeader + 26);
  return frn != 0 && frd != 0 ? static_cast<double>(frn) / frd : 0;
}
