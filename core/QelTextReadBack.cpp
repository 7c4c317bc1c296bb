#include "core/QelTextReadBack.h"

#include "core/QelTextFiles.h"

std::string TextReadingBack(std::string_view AText) {
  if (DecodeTextBytes(AText, DetectEncodingOfBytes(AText, false)) == AText) return std::string(AText);
  return "\xEF\xBB\xBF" + std::string(AText);
}
