#pragma once
// RIFF WAVE: the "fmt " and "data" chunks, title and artist from the name.
#include <cstdint>
#include <string>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

class TWAVTag {
 public:
  TWAVTag() { Clear(); }
  void Clear();
  bool ReadFromFile(const std::string& path);
  bool ReadFromStream(TBinaryReader& stream);
  TAudioInfoChannels GetChannels() const { return ChannelCountToAudioInfoChannels(ChannelCount); }

  uint16_t ChannelCount = 0;
  int32_t SampleRate = 0;
  double Duration = 0;
  int32_t BitRate = 0;  // bits per second
  std::string Title, Artist;
};
