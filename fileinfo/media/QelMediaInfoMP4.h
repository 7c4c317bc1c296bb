#pragma once
// ISO base media files (MP4, M4A/M4B/M4V, QuickTime MOV, 3GP): a walk over a
// fixed set of box paths. Media data is passed over by its size.
#include <cstdint>
#include <memory>
#include <string>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

class TMediaInfoMP4 {
 public:
  TMediaInfoMP4() { Clear(); }
  void Clear();
  // Raises EFOpenError when the file exists but cannot be opened.
  bool ReadFromFile(const std::string& fileName);
  bool ReadFromStream(std::unique_ptr<TBinaryReader> stream);

  int32_t Duration = 0;
  double DurationExact = 0;
  int32_t Width = 0, Height = 0;
  double VideoFramesPerSecond = 0;
  TAudioInfoChannels AudioChannels = aicUnknown;
  int32_t AudioSampleRate = 0;
  int32_t Bitrate = 0;
  bool ReadMetaData = true;
  std::string Artist, Title, Album, Track, Year, Genre, DiscNumber, Comment;
  int32_t Tag = 0;

  // Item values above this are passed over (they are not texts).
  static constexpr uint32_t kMaxItemValue = 64 * 1024;

 private:
  enum TTrackKind { tkUnknown, tkVideo, tkAudio };
  void WalkBoxes(int64_t from, int64_t end, const std::string& path, int depth);
  void ReadMovieHeader(int64_t payload);
  void ReadTrackHeader(int64_t payload);
  void ReadSampleDescription(int64_t payload);
  void ReadSampleSize(int64_t payload);
  void ReadMeta(int64_t payload);
  bool Has(int64_t at, int64_t n) const { return at >= 0 && n <= FStream->Size() - at; }

  std::unique_ptr<TBinaryReader> FStream;
  bool FRotated = false;
  uint32_t FVideoSamples = 0;
  uint64_t FMediaData = 0;
  TTrackKind FTrackKind = tkUnknown;
};

// The reader's own genre names for the "gnre" item: 1..80, "Other" at 13.
std::string MP4GenreName(uint32_t n);
