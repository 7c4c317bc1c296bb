#pragma once
// Encoding, mark, line-break kind and counts of a text file. The file is
// decoded and counted in pieces, so its size bounds neither memory nor the
// counters (64-bit). The encoding is judged from the first kDetectWindow
// bytes: a file of zeros or of plain ASCII would otherwise be read whole
// just to find that nothing tells its encoding.
#include <cstddef>
#include <cstdint>
#include <string>

class TTextInfo {
 public:
  static constexpr size_t kDetectWindow = size_t{4} << 20;

  explicit TTextInfo(const std::string& path = std::string());

  void Clear();
  // False for a missing or non-regular file (fields unchanged) and for a
  // binary one (Encoding 5, LineBreak 4).
  bool LoadFromFile(const std::string& path);

  std::string EncodingAsStr() const;
  std::string LineBreakAsStr() const;
  std::string LineBreakAsISOStr() const;

  uint32_t Encoding = 0;
  uint32_t LineBreak = 0;
  std::string FileName;
  int64_t Lines = 0;
  int64_t Chars = 0;
  int64_t Words = 0;
  bool BOM = false;
  int32_t Tag = 0;
  std::string FirstChars;
};
