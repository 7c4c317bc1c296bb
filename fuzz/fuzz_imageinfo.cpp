// Every image reader and the Exif directory over the same hostile bytes,
// through a memory-backed reader. Each must end, allocate within the input's
// bounds and not crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/image/QelExifReader.h"
#include "fileinfo/image/QelImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int f = iifJPG; f <= iifHEIF; ++f) {
    try {
      TImageInfo info;
      auto s = TBinaryReader::FromMemory(bytes);
      info.ReadStream(static_cast<TImageInfoFormat>(f), *s);
    } catch (const EFileInfoError&) {
      // Readers may raise their own errors; LoadFromFile reports them.
    }
  }
  try {
    TExifReader exif;
    auto s = TBinaryReader::FromMemory(bytes);
    exif.ReadFromStream(*s, 0);
  } catch (const EFileInfoError&) {
  }
  (void)GetImageFormatFromBytes(bytes);
  return 0;
}
