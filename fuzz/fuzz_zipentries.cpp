// Entries of a ZIP archive held in memory, as the office and e-book readers
// take them: minizip over the bounded reader must end, keep to the entry and
// archive limits and not crash. Bad archives and refused lengths raise the
// reader's documented errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/documents/QelZIPObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TZipFileExtractor zip(TBinaryReader::FromMemory(bytes));
  for (const char* name : {"docProps/core.xml", "docProps/app.xml", "meta.xml", "META-INF/container.xml", "a"}) {
    try {
      const std::string entry = zip.ExtractFileToString(name);
      if (static_cast<int64_t>(entry.size()) > TZipFileExtractor::kMaxEntrySize) std::abort();
    } catch (const EFileInfoError&) {
    }
    if (zip.InflatedTotal() > TZipFileExtractor::kMaxInflatedTotal + 16384) std::abort();
  }
  return 0;
}
