// UTF-7 and UTF-16/32 codecs, byte-array helpers: no crash, no overflow of
// the output space, and the round trips that must hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/QelByteArrays.h"
#include "core/QelTextCodecs.h"
#include "core/QelTextFiles.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // One byte steers the whole run: bits 0 and 1 set the UTF-7 encoder mode, the upper five bits an
  // output space of 0 to 31, and the remainder by 3 the length of a prefix.
  const uint8_t selector = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // UTF-7: whatever decodes re-encodes and decodes to the same units.
  const std::u16string decoded = DecodeUTF7(bytes);
  Check(decoded.size() <= bytes.size());
  Check(DecodeUTF7(EncodeUTF7(decoded)) == decoded);

  // Arbitrary units, surrogates included, in every encoder mode.
  std::u16string units(bytes.size() / 2, u'\0');
  // Pairs are joined low byte first and an odd last byte is dropped, so 5 bytes give 2 units.
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  const bool direct = selector & 1, close = selector & 2;
  std::string out;
  // Seven bytes a unit must be enough in every mode; out then serves as the reference for the run
  // with little space.
  Check(UTF7EncodeUnits(units, out, units.size() * 7, direct, close) == 0);
  Check(DecodeUTF7(out) == units);
  std::string small;
  const size_t space = selector >> 3;
  const int r = UTF7EncodeUnits(units, small, space, direct, close);
  Check(small.size() <= space && (r == 0 || r == 2));
  if (r == 0) Check(small == out);
  Check(UTF7DecodeBytes(bytes, space).size() <= space);

  // Valid UTF-8 survives every Unicode encoding, U+0000 included.
  if (qeltext::IsWellFormedUTF8(bytes)) {
    // Without a written mark, a decoder could take the text's own leading U+FEFF for one, so such
    // texts are compared only with a mark in front.
    const bool leadingMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    for (int32_t id : {1200, 1201, 12000, 12001, 65001}) {
      Check(DecodeTextBytes(EncodeTextBytes(bytes, id, true), id) == bytes);
      if (!leadingMark) Check(DecodeTextBytes(EncodeTextBytes(bytes, id, false), id) == bytes);
    }
    if (!leadingMark) Check(DecodeTextBytes(EncodeTextBytes(bytes, 64999, false), 64999) == bytes);
    std::string ascii = EncodeTextBytes(bytes, 0, false);
    Check(ascii.size() == bytes.size());
  }

  // Byte arrays.
  const TByteArr arr(bytes.begin(), bytes.end());
  const std::string s = ByteArrToString(arr);
  const int32_t bom = DetectBOM(arr);
  // After a UTF-16 mark the string need not equal the bytes, so only its form is checked.
  if (bom == 1200 || bom == 1201) Check(qeltext::IsWellFormedUTF8(s));
  else Check(s == bytes);
  TByteArr hex;
  TextToByteArr(hex, bytes, bytes.substr(0, selector % 3));
  // The length is one short of the array, so an empty array passes -1.
  Check(qeltext::IsWellFormedUTF8(Windows1252BufToUTF8(arr.data(), static_cast<int32_t>(arr.size()) - 1)));
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    uint32_t cp = 0;
    for (int k = 0; k < 4; ++k) cp = (cp << 8) | static_cast<uint8_t>(bytes[i + k]);
    // cp can be any 32-bit value, past U+10FFFF too.
    const std::u16string u = CodePointToUTF16(cp);
    Check(u.size() == 1 || u.size() == 2);
  }
  return 0;
}
