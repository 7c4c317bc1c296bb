#pragma once
// Ogg files: Vorbis, Opus and Speex audio, Theora video. Reads the first
// pages, the comment packet and the last page's granule position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

// Ogg pages over an open reader.
class TOGGStream {
 public:
  explicit TOGGStream(TBinaryReader* stream);
  // Appends the payload of the page at the current position to target.
  // False at the end of the input; a true result always moved forward.
  bool ReadPageData(std::string& target);
  // Copies the whole page (or skips it with no target). False, with the
  // position unchanged, when no "OggS" page starts here.
  bool ReadPage(uint8_t* header282, std::string* target);

  TBinaryReader* Stream;
  uint64_t PageCount = 0;
  uint8_t Header[282] = {};
};

// A packet that may run over several pages: bytes are pulled in page by
// page as they are needed, and bytes already read are let go.
class TOggPacketCursor {
 public:
  explicit TOggPacketCursor(TOGGStream& pages) : FPages(pages) {}
  std::string& Buffer() { return FBuf; }
  // True when n bytes lie ahead, after appending pages as needed.
  bool Ensure(uint64_t n);
  bool ReadU32LE(uint32_t& v);
  bool Read(uint64_t n, std::string& out);
  bool Skip(uint64_t n);

 private:
  TOGGStream& FPages;
  std::string FBuf;
  size_t FPos = 0;
};

class TVorbisTagFrame {
 public:
  std::string GetAsText() const;
  std::string Name;
  int32_t Format = 0;  // 0 none, 1 text, 2 cover art
  std::string Value;   // cover art is not held, only its size
  uint64_t ValueSize = 0;
  int32_t Index = 0;
};

enum TOggStreamKind { oskUnknown, oskVorbis, oskOpus, oskTheora, oskSpeex };

class TMediaInfoOGG {
 public:
  // Comment and vendor lengths above this are not believed.
  static constexpr uint64_t kMaxCommentLength = 16 * 1024 * 1024;
  // Comment values above this are passed over instead of being held.
  static constexpr uint64_t kMaxKeptValue = 1024 * 1024;

  bool ReadFromFile(const std::string& fileName);
  int32_t ReadFromStream(TBinaryReader& stream);
  double GetDuration() const;
  int32_t GetBitrate() const { return Bitrate; }
  int32_t GetSampleRate() const;
  TAudioInfoChannels GetChannels() const;
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  double GetFramesPerSecond() const;
  std::string GetFrameText(const std::string& name) const;

  std::string Album, Artist, Comment, Genre, Title, Track, Year, DiscNumber;
  std::vector<std::unique_ptr<TVorbisTagFrame>> Frames;
  uint8_t OpusHeader[19] = {}, SpeexHeader[80] = {}, VorbisHeader[30] = {}, TheoraHeader[42] = {};
  int64_t FileSize = 0;
  int64_t ID3v2Size = 0;
  int64_t AudioStart = 0;
  int64_t Samples = 0;
  double Duration = 0;
  int32_t Bitrate = 0;
  std::string FirstPageData;
  TOggStreamKind StreamKind = oskUnknown;

 private:
  bool ReadInfo(TBinaryReader& stream);
  void ReadComments(TOggPacketCursor& cursor, TBinaryReader& stream);
  void ParseComment(TOggPacketCursor& cursor, uint32_t length);
  int64_t FindLastGranulePosition(TBinaryReader& stream) const;
};

// "1023 Byte", "1.00 KB", ...
std::string FormatByteSize(int64_t bytes);
// Size of an ID3v2 tag at offset 0 (28-bit size + 10), 0 when there is none
// or it claims more than the stream holds.
int64_t GetID3v2Size(TBinaryReader& stream);
