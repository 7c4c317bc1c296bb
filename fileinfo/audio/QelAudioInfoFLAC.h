#pragma once
// FLAC stream properties and Vorbis comments, native or in an Ogg container.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

class TFlacTag;

class TVorbisComment {
 public:
  std::string GetAsText() const;
  std::string Name;
  int32_t Kind = 0;  // 0 none, 1 text
  std::string Value;
  int32_t Index = 0;
  TFlacTag* Owner = nullptr;
};

struct TMetaData {
  uint8_t Header[4] = {};
  int32_t BlockType = 0;
  uint32_t Length = 0;
  std::string Data;  // empty for blocks too large to be worth holding
};

class TFlacTag {
 public:
  static constexpr uint64_t kMaxCommentLength = 16 * 1024 * 1024;
  static constexpr uint64_t kMaxKeptBlock = 1024 * 1024;

  TFlacTag() { Clear(); }
  void Clear();
  bool ReadFromFile(const std::string& path);
  // The buffered flag is kept for callers; the bounded reader underneath
  // already reads the file in large pieces.
  int32_t ReadFromStream(TBinaryReader& stream, bool buffered = true, bool comments = true);
  bool IsValid() const;
  TAudioInfoChannels GetChannels() const;
  double GetDuration() const;
  std::string GetCommentText(const std::string& name) const;
  TVorbisComment& AddComment(const std::string& name);

  uint8_t NativeHeader[42] = {};
  uint8_t OggHeader[51] = {};
  int32_t Container = 0;
  uint8_t ChannelCount = 0;
  int32_t SampleRate = 0;
  uint8_t BitsPerSample = 0;
  int64_t Samples = 0;
  int64_t FileSize = 0;
  int64_t AudioOffset = 0;
  int64_t AudioSize = 0;
  int32_t Bitrate = 0;
  std::string Album, Artist, Comment, Genre, Title, Year, Track, DiscNumber;
  std::string Vendor;
  std::vector<std::unique_ptr<TVorbisComment>> Comments;
  std::vector<TMetaData> OtherBlocks;

  // Bytes of a metadata source: the file itself or Ogg packet pages.
  struct Source {
    virtual ~Source() = default;
    virtual bool Read(uint64_t n, std::string& out) = 0;
    virtual bool Skip(uint64_t n) = 0;
  };

 private:
  void ResetStreamValues();
  void TakeStreamInfo(const uint8_t* data34);
  int32_t WalkMetadata(Source& src, bool comments);
  void ReadVorbisComments(Source& src, bool comments);
};
