#pragma once
// ASF files (WMA audio, WMV video): the objects of the header, nothing of
// the data packets.
#include <cstdint>
#include <string>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

// What the header walk gathers before the validity test.
struct TASFHeaderData {
  int64_t FileSize = 0;
  uint32_t MaxBitrate = 0;  // bit/s
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint32_t ImageWidth = 0, ImageHeight = 0;
  uint64_t PlayDuration = 0, SendDuration = 0;  // 100 ns
  uint64_t Preroll = 0;                         // ms
  bool HasAudio = false, HasVideo = false;
  std::string Tags[9];  // 1..8 as the descriptor table
};

class TMediaInfoASF {
 public:
  TMediaInfoASF() { Clear(); }
  void Clear();
  // True when the header could be walked; a file that is no ASF or fails
  // the validity test is still true, with Valid false and every field clear.
  bool ReadFromFile(const std::string& fileName);
  bool ReadFromStream(TBinaryReader& stream);
  TAudioInfoChannels GetChannels() const;

  bool Valid = false;
  int64_t FileSize = 0;
  double Duration = 0;
  uint8_t Channels = 0;
  int32_t SampleRate = 0;
  int32_t Bitrate = 0;
  int32_t Height = 0, Width = 0;
  std::string Title, Artist, Album;
  int32_t Track = 0;
  std::string Year, Genre, Comment, DiscNumber;

  // Strings are cut to this many UTF-16 code units.
  static constexpr uint32_t kMaxFieldUnits = 250;

 private:
  static void ReadASFData(TBinaryReader& r, TASFHeaderData& d);
};

bool IsValidASFData(const TASFHeaderData& d);
