// Encoding detection and decoding of arbitrary file content by every ID.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/QelCodePageTables.h"
#include "core/QelTextCodecs.h"
#include "core/QelTextFiles.h"
#include "fuzz/FuzzScratch.h"

namespace {

bool HasBinaryByte(std::string_view s) {
  for (unsigned char c : s)
    if (c < 32 && c != 9 && c != 10 && c != 11 && c != 12 && c != 13 && c != 21 && c != 26) return true;
  return false;
}

// One scratch file per process, in a folder removed at exit.
const std::string& ScratchFile() {
  static const FuzzScratchDir scratch("textdecode");
  static const std::string name = scratch.Path() + "/input";
  return name;
}

void WriteFile(const std::string& name, std::string_view bytes) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const int32_t plain = DetectEncodingOfBytes(bytes, false);
  const int32_t marked = DetectEncodingOfBytes(bytes, true);
  if (marked != plain && marked != plain + 100000) std::abort();
  // Where the input is cut never changes the answer: at every index of a
  // short input, at some of a longer one.
  for (size_t cut = 1; cut < size; cut += cut < 64 ? 1 : 1 + size / 16)
    if (qeltext::DetectInPieces(bytes, cut) != plain) std::abort();

  static const int32_t kIDs[] = {0,    2,     3,     5,     100,   101,   102,   103,   1200,  1201,
                                 1250, 1251,  1252,  1253,  12000, 12001, 54936, 64999, 65000, 65001,
                                 65002, 88591, 88592, -1,   7};
  for (int32_t id : kIDs) {
    const std::string text = DecodeTextBytes(bytes, id);
    // Piece borders (files are read in pieces) never change the result.
    if (qeltext::DecodeInPieces(bytes, id, 1 + size % 7) != text) std::abort();
    switch (id) {
      case 1200: case 1201: case 12000: case 12001: case 64999: case 65000:
      case 0: case 88591: case 88592: case 1250: case 1251: case 1252: case 1253:
        if (!qeltext::IsWellFormedUTF8(text)) std::abort();
        break;
      default:
        break;
    }
    // Single-byte pages map every byte file back to itself, except for the
    // bytes a Windows page leaves undefined: those are never written.
    if (id == 88591 || id == 88592 || (id >= 1250 && id <= 1253)) {
      std::string defined;
      for (char c : bytes)
        if (!qeltext::IsUndefinedInCodePage(id, static_cast<uint8_t>(c))) defined.push_back(c);
      if (EncodeTextBytes(text, id, false) != defined) std::abort();
    }
  }

  // The file functions agree with the byte-level cores, and the streamed
  // binary test with the loaded text.
  const std::string& file = ScratchFile();
  WriteFile(file, bytes);
  if (DetectFileEncoding(file, true) != marked) std::abort();
  const std::string loaded = LoadTextFile(file);
  if (loaded != DecodeTextBytes(bytes, plain)) std::abort();
  if (IsBinaryFile(file) != HasBinaryByte(loaded)) std::abort();
  return 0;
}
