#pragma once
// RealMedia files (RA, RM, RMVB): the header chunks after ".RMF".
#include <cstdint>
#include <memory>
#include <string>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

class TMediaInfoRM {
 public:
  TMediaInfoRM() { Clear(); }
  void Clear();
  // Raises EFOpenError when the file exists but cannot be opened.
  bool ReadFromFile(const std::string& fileName);
  bool ReadFromStream(std::unique_ptr<TBinaryReader> stream);

  int32_t Duration = 0;
  double DurationExact = 0;
  TAudioInfoChannels AudioChannels = aicUnknown;
  int32_t AudioSampleRate = 0;
  int32_t Width = 0, Height = 0;
  double VideoFramesPerSecond = 0;
  int32_t Bitrate = 0;
  bool ReadMetaData = true;
  std::string Artist, Title, Comment, Copyright;
  std::string Album, Year, Genre, Track, DiscNumber;  // the format has none
  int32_t Tag = 0;

 private:
  void ReadProperties(int64_t chunk);
  void ReadMediaProperties(int64_t chunk);
  void ReadContent(int64_t chunk, int64_t chunkEnd);
  bool Has(int64_t at, int64_t n) const { return at >= 0 && n <= FStream->Size() - at; }

  std::unique_ptr<TBinaryReader> FStream;
};
