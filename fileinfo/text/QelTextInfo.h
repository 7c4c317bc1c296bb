#pragma once
// Encoding, mark, line-break kind and counts of a text file. The file is
// decoded and counted in pieces, so its size bounds neither memory nor the
// counters (64-bit).
#include <cstdint>
#include <string>

class TTextInfo {
 public:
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
