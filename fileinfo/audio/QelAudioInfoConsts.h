#pragma once
// The channel class shared by every audio and container reader. Kept apart
// from QelAudioInfo so that container readers can use it without a cycle.
#include <cstdint>

enum TAudioInfoChannels { aicMono, aicStereo, aicMultiChannel, aicUnknown };

// 0 unknown, 1 mono, 2 stereo, anything else (negative included) multi.
inline TAudioInfoChannels ChannelCountToAudioInfoChannels(int32_t count) {
  if (count == 0) return aicUnknown;
  if (count == 1) return aicMono;
  if (count == 2) return aicStereo;
  return aicMultiChannel;
}
