#pragma once
// Internal codec helpers shared by QelTextFiles, QelByteArrays and
// QelUTF8Funcs. Stateless and constexpr-tabled, so reader threads can call
// them concurrently.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qeltext {

// Strict UTF-8: decodes the well-formed sequence at s[i] (no overlong forms,
// no surrogates, nothing above U+10FFFF). Returns its length and sets cp, or
// 0 when s[i] does not start a well-formed sequence.
inline size_t DecodeUTF8Strict(std::string_view s, size_t i, uint32_t& cp) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  const size_t left = s.size() - i;
  const unsigned b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if (b0 < 0xC2 || b0 > 0xF4) return 0;
  auto cont = [&](size_t k) { return k < left && (p[k] & 0xC0) == 0x80; };
  if (b0 < 0xE0) {
    if (!cont(1)) return 0;
    cp = ((b0 & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    return 2;
  }
  if (b0 < 0xF0) {
    if (!cont(1) || !cont(2)) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    cp = ((b0 & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return 3;
  }
  if (!cont(1) || !cont(2) || !cont(3)) return 0;
  if (b0 == 0xF0 && p[1] < 0x90) return 0;  // overlong
  if (b0 == 0xF4 && p[1] >= 0x90) return 0;  // above U+10FFFF
  cp = ((b0 & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
  return 4;
}

// Appends cp as UTF-8; values up to 0x1FFFFF use the 4-byte shape.
inline void AppendUTF8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// True when every byte belongs to a well-formed UTF-8 sequence.
inline bool IsWellFormedUTF8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    const size_t len = DecodeUTF8Strict(s, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Calls f(cp) for every character of a UTF-8 text; a byte that starts no
// well-formed sequence is passed as '?' (the conversion's replacement).
template <class F>
inline void ForEachCodePoint(std::string_view s, F&& f) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      f(static_cast<uint32_t>(b));
      ++i;
      continue;
    }
    uint32_t cp = 0;
    const size_t len = DecodeUTF8Strict(s, i, cp);
    if (len == 0) {
      f(static_cast<uint32_t>('?'));
      ++i;
    } else {
      f(cp);
      i += len;
    }
  }
}

// UTF-8 to UTF-16; malformed bytes become '?'.
inline std::u16string UTF8ToUTF16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  ForEachCodePoint(s, [&](uint32_t cp) {
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  });
  return out;
}

// Appends UTF-16 units as UTF-8; surrogate pairs are joined, a lone
// surrogate becomes '?'.
inline void AppendUTF16AsUTF8(std::string& out, std::u16string_view u) {
  const size_t n = u.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = u[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0xD800 || c > 0xDFFF) {
      AppendUTF8(out, c);
    } else if (c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      AppendUTF8(out, 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00u));
      ++i;
    } else {
      out.push_back('?');
    }
  }
}

inline std::string UTF16ToUTF8(std::u16string_view u) {
  std::string out;
  out.reserve(u.size());
  AppendUTF16AsUTF8(out, u);
  return out;
}

// Streaming UTF-7 decoder state (see UTF7DecodeBytes). Feed each byte, then
// Finish at the end of the input; units go to emit(char16_t).
struct UTF7Decoder {
  bool shifted = false;
  bool emptyRun = false;
  uint32_t bits = 0;
  int count = 0;

  static int Base64Value(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return b - 'A';
    if (b >= 'a' && b <= 'z') return b - 'a' + 26;
    if (b >= '0' && b <= '9') return b - '0' + 52;
    if (b == '+') return 62;
    if (b == '/') return 63;
    return -1;
  }

  template <class Emit>
  void Feed(unsigned char b, Emit&& emit) {
    if (shifted) {
      const int v = Base64Value(b);
      if (v >= 0) {
        bits |= static_cast<uint32_t>(v) << (32 - 6 - count);
        count += 6;
        emptyRun = false;
        if (count >= 16) {
          emit(static_cast<char16_t>(bits >> 16));
          bits <<= 16;
          count -= 16;
        }
        return;
      }
      // The run ends here; leftover bits are dropped whatever their value.
      shifted = false;
      bits = 0;
      count = 0;
      if (b == '-') {
        if (emptyRun) emit(u'+');
        return;
      }
    }
    if (b == '+') {
      shifted = true;
      emptyRun = true;
      bits = 0;
      count = 0;
    } else {
      emit(static_cast<char16_t>(b));
    }
  }

  void Finish() {
    shifted = false;
    bits = 0;
    count = 0;
  }
};

// Decodes a file's content after its mark into UTF-8 by text encoding ID,
// fed in pieces of any size (a unit split between two pieces is joined).
// IDs without a conversion of their own append the bytes as they are.
class TextStreamDecoder {
 public:
  TextStreamDecoder(int32_t id, std::string& out) : id_(id), out_(out) {}
  void Feed(const uint8_t* p, size_t n);
  // Drops an unfinished unit; a dangling high surrogate becomes '?'.
  void Finish();

 private:
  void Unit16(uint32_t u);
  void FeedUnits(const uint8_t* p, size_t n, size_t width, bool bigEndian);

  int32_t id_;
  std::string& out_;
  uint8_t carry_[4] = {0, 0, 0, 0};
  size_t carried_ = 0;
  uint32_t pendingHigh_ = 0;
  UTF7Decoder utf7_;
};

// Decodes in pieces of the given size; for checking that piece borders do not
// matter.
std::string DecodeInPieces(std::string_view bytes, int32_t id, size_t piece);

// Detects the encoding of bytes fed in two pieces, cut at the given index
// (no mark kept); for checking that where the input is cut does not matter.
int32_t DetectInPieces(std::string_view bytes, size_t cut);

}  // namespace qeltext
