// The PDF information reader over hostile bytes held in memory: it must end,
// stay within its read and inflate caps and not crash. Read errors from
// lengths beyond the end are the reader's documented way out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/documents/QelDocumentInfoPDF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    TDocumentInfoPDF pdf;
    pdf.ReadFromReader(TBinaryReader::FromMemory(bytes));
  } catch (const EFileInfoError&) {
  }
  (void)TDocumentInfoPDF::DecodeString(bytes);
  return 0;
}
