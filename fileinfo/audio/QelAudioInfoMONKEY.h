#pragma once
// Monkey's Audio descriptor and header (current and old layouts), behind
// the APEv2 tag reader.
#include <cstdint>
#include <string>

#include "fileinfo/audio/QelAudioInfoAPE.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

class TMonkeysAudioTag : public TAPEv2Tag {
 public:
  explicit TMonkeysAudioTag(const std::string& fileName = "");
  bool ReadFromFile(const std::string& path);
  // Tag and codec header of an open reader: what ReadFromFile does.
  bool ReadFromReader(TBinaryReader& stream);
  bool ReadHeader(TBinaryReader& stream);
  TAudioInfoChannels GetChannels() const { return ChannelCountToAudioInfoChannels(ChannelCount); }

  int32_t Version = 0;
  std::string VersionStr;
  uint32_t PeakLevel = 0;
  double PeakLevelRatio = 0;
  int64_t TotalSamples = 0;
  int32_t CompressionMode = 0;
  std::string CompressionModeStr;
  int32_t FormatFlags = 0;
  bool HasPeakLevel = false, HasSeekElements = false, WavNotStored = false;
  int32_t Bits = 0;
  uint32_t SampleRate = 0;
  uint16_t ChannelCount = 0;
  int64_t Bitrate = 0;  // bits per second

 private:
  void ResetCodec();
};

extern const char* const CompressionModeNames[7];
