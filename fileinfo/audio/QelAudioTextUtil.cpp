/*
 * Trims, checks and converts text taken from tags and file names, with UTF-8 as the target of the
 * conversions. The functions keep no state and leave their input unchanged.
 */
#include "fileinfo/audio/QelAudioTextUtil.h"

#include <cstdio>

#include "core/QelBasic.h"
#include "core/QelByteArrays.h"
#include "core/QelTextCodecs.h"

// Drops spaces, NULs and control characters at both ends. Without the unsigned cast, UTF-8 bytes
// from 0x80 up could compare as negative and be trimmed too.
std::string TrimBelow33(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) < 33) --e;
  return std::string(text.substr(b, e - b));
}

std::string TrimRightBelow33(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && static_cast<unsigned char>(text[e - 1]) < 33) --e;
  return std::string(text.substr(0, e));
}

// Each Latin-1 byte equals its code point: E9 becomes U+00E9, stored as C3 A9.
std::string Latin1ToUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) qeltext::AppendUTF8(out, c);
  return out;
}

// Empty and plain ASCII input both pass.
bool IsValidUTF8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint32_t cp = 0;
    const size_t n = qeltext::DecodeUTF8Strict(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string AnsiToUTF8(std::string_view bytes) {
  if (bytes.empty()) return {};
  // The last argument is the index of the last byte, not the length: 3 bytes pass 2. Empty input
  // would pass -1, hence the early return.
  return Windows1252BufToUTF8(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<int32_t>(bytes.size()) - 1);
}

// The caller must supply 2 * units readable bytes. Bytes 41 00 are U+0041 in little-endian order
// and U+4100 in big-endian; a byte order mark is not removed here.
std::string UTF16BytesToUTF8(const uint8_t* p, size_t units, bool bigEndian) {
  std::u16string u(units, u'\0');
  for (size_t i = 0; i < units; ++i)
    u[i] = bigEndian ? static_cast<char16_t>((p[2 * i] << 8) | p[2 * i + 1])
                     : static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  return qeltext::UTF16ToUTF8(u);
}

// Changes only a to z, so multi-byte UTF-8 sequences stay intact.
std::string ASCIIUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string BareFileName(std::string_view path) { return ExtractFileTitle(path); }

std::string FormatFixedSep(double value, int decimals) {
  return FormatFloatFixed(value, decimals, true);
}
