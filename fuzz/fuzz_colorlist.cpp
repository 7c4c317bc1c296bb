// The colour list file as the program reads it: any bytes, decoded by the
// detected encoding, then split into colour lines. Every colour taken fits
// in 24 bits, no more than the cap are taken, and writing the colours out
// and reading them again gives the same list, skipping no line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/AdvancedColorListBoxModel.h"
#include "core/QelTextFiles.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

std::vector<TColor> Parse(std::string_view AText) {
  std::vector<TColor> colors;
  ParseColorListText(AText, [&](TColor c) { colors.push_back(c); });
  return colors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, std::size_t ASize) {
  if (ASize > 256 * 1024) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(AData), ASize);
  const std::string text = DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false));
  const std::vector<TColor> colors = Parse(text);
  Check(colors.size() <= static_cast<std::size_t>(kMaxColorListFileColors));
  for (TColor c : colors) Check(c >= 0 && c <= 0xFFFFFF);
  const std::string written = ColorListToFileText(colors);
  Check(written.size() == colors.size() * 8);
  Check(Parse(written) == colors);
  // What the program writes is read back with no line skipped.
  int32_t skipped = -1;
  ParseColorListText(written, [](TColor) {}, &skipped);
  Check(skipped == 0);
  return 0;
}
