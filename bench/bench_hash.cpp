// Throughput of every hash algorithm on a 256 MB buffer and on a file: the
// file is HASH_BENCH_FILE when set (bench/hash.sh shares it with the
// coreutils tools), else a 256 MB temporary file written once and removed at
// exit. The file rows count the bytes of the file, whatever its size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "hash/QelHashDispatch.h"

namespace {

constexpr size_t kSize = size_t(256) << 20;

const TBytes& Buffer() {
  static const TBytes data = [] {
    TBytes b(kSize);
    std::mt19937_64 rng(1);
    for (size_t i = 0; i < kSize; i += 8) {
      const uint64_t v = rng();
      __builtin_memcpy(b.data() + i, &v, 8);
    }
    return b;
  }();
  return data;
}

struct BenchFile {
  std::string path;
  bool owned = false;
  BenchFile() {
    if (const char* p = std::getenv("HASH_BENCH_FILE"); p && *p) {
      path = p;
      return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "/tmp/tintlet_bench_hash_%d.bin", static_cast<int>(getpid()));
    path = name;
    owned = true;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(Buffer().data()), kSize);
  }
  ~BenchFile() {
    if (owned) std::remove(path.c_str());
  }
};

const std::string& FilePath() {
  static const BenchFile file;
  return file.path;
}

const std::pair<int32_t, const char*> kAlgorithms[] = {
    {5003, "MD5"},       {7001, "SHA1"},      {7002, "SHA224"},     {7003, "SHA256"},    {7004, "SHA384"},
    {7005, "SHA512"},    {1000, "ADLER32"},   {2001, "CRC32BZIP2"}, {2002, "CRC32"},     {2003, "CRC32REV"},
    {5001, "MD2"},       {5002, "MD4"},       {6000, "RIPEMD"},     {6001, "RIPEMD128"}, {6002, "RIPEMD160"},
    {6003, "RIPEMD256"}, {6004, "RIPEMD320"}, {7006, "SHA3_224"},   {7007, "SHA3_256"},  {7008, "SHA3_384"},
    {7009, "SHA3_512"},  {1001, "WHIRLPOOL"}, {3001, "GOST"},
};

void HashBuffer(benchmark::State& state, int32_t id) {
  const TBytes& data = Buffer();
  auto hash = CreateHashForAlgorithmId(id);
  for (auto _ : state) benchmark::DoNotOptimize(hash->HashBytes(data));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

void HashFile(benchmark::State& state, int32_t id) {
  const std::string& path = FilePath();
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) benchmark::DoNotOptimize(GetFileHash(path, id, 16));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

const bool kRegistered = [] {
  for (const auto& [id, name] : kAlgorithms) {
    char label[64];
    std::snprintf(label, sizeof label, "buffer/%s", name);
    benchmark::RegisterBenchmark(label, HashBuffer, id)->Iterations(1)->Unit(benchmark::kMillisecond);
    std::snprintf(label, sizeof label, "file/%s", name);
    benchmark::RegisterBenchmark(label, HashFile, id)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
