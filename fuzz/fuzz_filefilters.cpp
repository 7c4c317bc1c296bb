// Extension and name filters built from outside texts (settings, command
// line), then asked about names.
// Input: one flag byte, then current, general and excluded extension texts,
// the file-type text, the name filter and names to test, separated by 0x1F.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/QelFileFilterObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i)
    if (i == input.size() || input[i] == '\x1F') {
      parts.emplace_back(input.substr(start, i - start));
      start = i + 1;
    }
  while (parts.size() < 5) parts.emplace_back();
  TFileExtensionFilterObj ext(parts[0], parts[1], parts[2]);
  ext.SetFilterFileType(parts[3]);
  if (flags & 8) ext.AddAllowedExtensions(parts[0], "-", true);
  TFileExtensionFilterObj copy("", "", "");
  copy.Assign(ext);
  std::string filter;
  copy.BuildDialogFilter(filter);
  TFileNameFilterObj name(parts[4], flags & 1, flags & 2);
  for (size_t i = 5; i < parts.size(); ++i) {
    (void)ext.IsExtensionAllowed(parts[i], flags & 4);
    (void)copy.IsExtensionAllowed(parts[i], false);
    (void)name.MatchesFileName(parts[i]);
    (void)FileFilterWildcardMatch(parts[i], parts[4]);
  }
  return 0;
}
