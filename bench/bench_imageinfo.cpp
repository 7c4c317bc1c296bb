// Image information of every file in a folder, in one process, the way the
// file list's image thread reads them: one TImageInfo per file. The folder
// is $IMAGE_BENCH_DIR (bench/imageinfo.sh fills it with 1,000 files), else
// the committed samples. Reported as files per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo/image/QelImageInfo.h"

namespace {

std::vector<std::string> FolderFiles() {
  const char* env = std::getenv("IMAGE_BENCH_DIR");
  const std::string dir = env ? env : std::string(TINTLET_SOURCE_DIR) + "/tests/data/fileinfo/image";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path().string());
  return files;
}

void BM_ImageInfoFolder(benchmark::State& state) {
  const std::vector<std::string> files = FolderFiles();
  int64_t read = 0;
  for (auto _ : state) {
    for (const std::string& f : files) {
      TImageInfo info;
      read += info.LoadFromFile(f) ? 1 : 0;
      benchmark::DoNotOptimize(info.Width);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["read"] = static_cast<double>(read) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ImageInfoFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
