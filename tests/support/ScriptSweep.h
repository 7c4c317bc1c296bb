#pragma once
// Text in the letter blocks of the living scripts of the Basic Multilingual
// Plane: words of assigned letters picked from each block, separated by
// spaces, lines ended by LF or CR LF. Seeded, so every run makes the same
// text.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

struct TScriptBlock {
  const char* Name;
  std::vector<std::pair<char32_t, char32_t>> Letters;  // ranges of assigned letters, both ends included
};

inline const std::vector<TScriptBlock>& ScriptBlocks() {
  static const std::vector<TScriptBlock> blocks = {
      {"Latin", {{0x61, 0x7A}, {0xE0, 0xF6}, {0x101, 0x17F}}},
      {"Greek", {{0x3B1, 0x3C9}, {0x391, 0x3A1}}},
      {"Cyrillic", {{0x430, 0x44F}, {0x410, 0x42F}}},
      {"Armenian", {{0x561, 0x586}, {0x531, 0x556}}},
      {"Hebrew", {{0x5D0, 0x5EA}}},
      {"Arabic", {{0x621, 0x64A}}},
      {"Syriac", {{0x710, 0x72F}}},
      {"Thaana", {{0x780, 0x7B0}}},
      {"NKo", {{0x7CA, 0x7F5}}},
      {"Devanagari", {{0x905, 0x939}, {0x93E, 0x94D}}},
      {"Bengali", {{0x995, 0x9A8}, {0x9AA, 0x9B0}, {0x9BE, 0x9C4}}},
      {"Gurmukhi", {{0xA15, 0xA28}, {0xA2A, 0xA30}, {0xA3E, 0xA42}}},
      {"Gujarati", {{0xA95, 0xAA8}, {0xAAA, 0xAB0}, {0xABE, 0xAC5}}},
      {"Oriya", {{0xB15, 0xB28}, {0xB2A, 0xB30}, {0xB3E, 0xB43}}},
      {"Tamil", {{0xB85, 0xB8A}, {0xBA8, 0xBAA}, {0xBAE, 0xBB9}, {0xBBE, 0xBC2}}},
      {"Telugu", {{0xC15, 0xC28}, {0xC2A, 0xC39}, {0xC3E, 0xC44}}},
      {"Kannada", {{0xC95, 0xCA8}, {0xCAA, 0xCB3}, {0xCBE, 0xCC4}}},
      {"Malayalam", {{0xD15, 0xD3A}, {0xD3E, 0xD44}}},
      {"Sinhala", {{0xD85, 0xD96}, {0xD9A, 0xDB1}, {0xDB3, 0xDBB}}},
      {"Thai", {{0xE01, 0xE30}, {0xE40, 0xE45}}},
      {"Lao", {{0xE81, 0xE82}, {0xE94, 0xE97}, {0xE99, 0xE9F}, {0xEA1, 0xEA3}, {0xEB2, 0xEB3}}},
      {"Tibetan", {{0xF40, 0xF47}, {0xF49, 0xF6C}}},
      {"Myanmar", {{0x1000, 0x102A}}},
      {"Georgian", {{0x10D0, 0x10FA}}},
      {"Hangul Jamo", {{0x1100, 0x1112}, {0x1161, 0x1175}, {0x11A8, 0x11C2}}},
      {"Ethiopic", {{0x1200, 0x1248}, {0x1250, 0x1256}, {0x1260, 0x1288}}},
      {"Cherokee", {{0x13A0, 0x13F4}}},
      {"Khmer", {{0x1780, 0x17B3}}},
      {"Mongolian", {{0x1820, 0x1877}}},
      {"Hiragana", {{0x3041, 0x3096}}},
      {"Katakana", {{0x30A1, 0x30FA}}},
      {"CJK ideographs", {{0x4E00, 0x9FA5}}},
      {"Hangul syllables", {{0xAC00, 0xD7A3}}},
  };
  return blocks;
}

// About Length characters of the block's letters: words of two to seven
// letters, lines of about 40 to 60 characters, the last one ended too.
inline std::u32string ScriptText(const TScriptBlock& Block, size_t Length, bool CRLF, uint32_t Seed) {
  std::mt19937 gen(Seed);
  uint32_t count = 0;
  for (const auto& r : Block.Letters) count += static_cast<uint32_t>(r.second - r.first + 1);
  auto letter = [&] {
    uint32_t k = static_cast<uint32_t>(gen() % count);
    for (const auto& r : Block.Letters) {
      const uint32_t n = static_cast<uint32_t>(r.second - r.first + 1);
      if (k < n) return static_cast<char32_t>(r.first + k);
      k -= n;
    }
    return Block.Letters.front().first;
  };
  const std::u32string lineEnd = CRLF ? U"\r\n" : U"\n";
  std::u32string text;
  size_t lineLength = 0, lineWant = 40 + gen() % 21;
  while (text.size() < Length) {
    for (uint32_t k = 2 + gen() % 6; k > 0; --k, ++lineLength) text += letter();
    if (lineLength >= lineWant || text.size() >= Length) {
      text += lineEnd;
      lineLength = 0;
      lineWant = 40 + gen() % 21;
    } else {
      text += U' ';
      ++lineLength;
    }
  }
  return text;
}
