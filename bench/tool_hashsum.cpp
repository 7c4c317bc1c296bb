// Check sums of files from the command line, the way the file list computes
// them (GetFileHash), printed as "HEX  FILE" lines like coreutils' tools: the
// process that bench/hash.sh times beside them.
// Usage: tool_hashsum ALGORITHM FILE...   (MD5, SHA1, SHA256, SHA3_256, ...)
#include <cstdio>
#include <cstring>
#include <exception>

#include "hash/QelHashDispatch.h"

namespace {

const struct {
  const char* Name;
  int32_t Id;
} kAlgorithms[] = {
    {"ADLER32", 1000},   {"WHIRLPOOL", 1001}, {"CRC32BZIP2", 2001}, {"CRC32", 2002},     {"CRC32REV", 2003},
    {"GOST", 3001},      {"MD2", 5001},       {"MD4", 5002},        {"MD5", 5003},       {"RIPEMD", 6000},
    {"RIPEMD128", 6001}, {"RIPEMD160", 6002}, {"RIPEMD256", 6003},  {"RIPEMD320", 6004}, {"SHA1", 7001},
    {"SHA224", 7002},    {"SHA256", 7003},    {"SHA384", 7004},     {"SHA512", 7005},    {"SHA3_224", 7006},
    {"SHA3_256", 7007},  {"SHA3_384", 7008},  {"SHA3_512", 7009},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ALGORITHM FILE...\n", argv[0]);
    return 2;
  }
  int32_t id = 0;
  for (const auto& a : kAlgorithms)
    if (std::strcmp(a.Name, argv[1]) == 0) id = a.Id;
  if (id == 0) {
    std::fprintf(stderr, "unknown algorithm %s\n", argv[1]);
    return 2;
  }
  int rc = 0;
  for (int i = 2; i < argc; ++i) {
    try {
      const std::string sum = GetFileHash(argv[i], id, 16);
      if (sum.empty()) {
        std::fprintf(stderr, "%s: not a regular file\n", argv[i]);
        rc = 1;
        continue;
      }
      std::printf("%s  %s\n", sum.c_str(), argv[i]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
      rc = 1;
    }
  }
  return rc;
}
