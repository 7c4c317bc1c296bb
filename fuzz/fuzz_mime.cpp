// Reads a shared MIME-info database given as text and looks extensions up.
// Input: globs2, globs and generic-icons texts separated by 0x1F, then
// extensions to look up separated by 0x1F.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/QelMimeTypeFinder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i)
    if (i == input.size() || input[i] == '\x1F') {
      parts.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  while (parts.size() < 3) parts.push_back({});
  TMimeDatabasePaths none{"", "", ""};
  TMimeTypeFinder finder(none);
  finder.LoadFromTexts(parts[0], true, parts[1], !parts[1].empty(), parts[2]);
  for (size_t i = 3; i < parts.size(); ++i) {
    const std::string icon = finder.GetIconNameOfExtension(parts[i]);
    if (icon.empty() && !finder.IsFallback()) {
      // An icon name is never empty: at least "-x-generic" or the default.
      __builtin_trap();
    }
  }
  for (const auto& rec : finder.Records())
    if (finder.GetIconNameOfExtension(rec.Extension).empty()) __builtin_trap();
  return 0;
}
