// Every video and container reader over the same hostile bytes, through a
// memory-backed reader. Each must end, allocate within the input's bounds
// and not crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/media/QelMediaInfoASF.h"
#include "fileinfo/media/QelMediaInfoMP4.h"
#include "fileinfo/media/QelMediaInfoRM.h"
#include "fileinfo/video/QelVideoInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto fresh = [&] { return TBinaryReader::FromMemory(bytes); };
  try {
    {
      uint8_t head[16] = {};
      fresh()->ReadZeroed(head, sizeof head);
      (void)GetVideoFormatFromBytes(head, static_cast<int64_t>(size));
    }
    { TVideoInfo v; v.ReadAVIStream(*fresh()); }
    { TVideoInfo v; v.ReadFLVStream(*fresh()); }
    { TVideoInfo v; v.ReadMPEGStream(*fresh()); }
    for (bool count : {false, true}) {
      TVideoInfo v;
      v.ReadFramesPerSecondMKV = count;
      v.ReadMKVStream(*fresh());
    }
    { TMediaInfoASF a; a.ReadFromStream(*fresh()); (void)a.GetChannels(); }
    { TMediaInfoMP4 m; m.ReadFromStream(fresh()); }
    { TMediaInfoRM m; m.ReadFromStream(fresh()); }
  } catch (const EFileInfoError&) {
    // Readers may raise their own errors; the information class reports them.
  }
  return 0;
}
