#pragma once
// WavPack 4 block headers and the older RIFF-wrapped WavPack 1-3 header,
// behind the APEv2 tag reader.
#include <cstdint>
#include <string>

#include "fileinfo/audio/QelAudioInfoAPE.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

class TWavePackTag : public TAPEv2Tag {
 public:
  explicit TWavePackTag(const std::string& fileName = "");
  bool ReadFromFile(const std::string& path);
  // Tag and codec header of an open reader: what ReadFromFile does.
  bool ReadFromReader(TBinaryReader& stream);
  TAudioInfoChannels GetChannels() const;

  int32_t FormatTag = 0;
  int32_t Version = 0;
  std::string Encoder;
  int64_t Samples = 0;
  int64_t BSamples = 0;
  int32_t Bits = 0;
  int32_t Bitrate = 0;  // bits per second
  int32_t SampleRate = 0;
  int32_t ChannelCount = 0;

  bool ReadHeader(TBinaryReader& stream);
  bool ReadOldHeader(TBinaryReader& stream);
  bool ReadBlockHeader(TBinaryReader& stream);
  uint32_t CountBlockSamples(TBinaryReader& stream);

 private:
  void ResetCodec();
  bool FHasBlock = false;  // a WavPack block header was found
};
