// Reading a small colour list file (three colours, 24 bytes), beside a read
// into a zero-filled buffer at the size cap, which every read once paid.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AdvancedColorListBoxModel.h"

namespace {

namespace fs = std::filesystem;

struct SmallFile {
  std::string dir, path;
  SmallFile() {
    std::string tmpl = (fs::temp_directory_path() / "bench-colorlist-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    path = dir + "/colors.txt";
    std::ofstream(path, std::ios::binary) << "#FF8000\n#000000\n#ABCDEF\n";
  }
  ~SmallFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const SmallFile& File() {
  static const SmallFile f;
  return f;
}

void BM_ReadColorListFile(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadColorListFile(File().path, text));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ReadColorListFile)->Unit(benchmark::kMicrosecond);

void BM_ReadIntoBufferAtCap(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(File().path, std::ios::binary);
    std::string bytes(static_cast<size_t>(kMaxColorListFileSize) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadIntoBufferAtCap)->Unit(benchmark::kMicrosecond);

}  // namespace
