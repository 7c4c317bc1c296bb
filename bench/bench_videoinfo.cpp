// Video information of every file in a folder, in one process, the way the
// file list's video thread reads them: one TVideoInfo per file. The folder
// is $VIDEO_BENCH_DIR (bench/videoinfo.sh fills it with 500 files), else
// the committed samples. Reported as files per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo/video/QelVideoInfo.h"

namespace {

std::vector<std::string> FolderFiles() {
  const char* env = std::getenv("VIDEO_BENCH_DIR");
  const std::string dir = env ? env : std::string(TINTLET_SOURCE_DIR) + "/tests/data/fileinfo/video";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path().string());
  return files;
}

void BM_VideoInfoFolder(benchmark::State& state) {
  const std::vector<std::string> files = FolderFiles();
  int64_t read = 0;
  for (auto _ : state) {
    for (const std::string& f : files) {
      TVideoInfo info;
      read += info.LoadFromFile(f) ? 1 : 0;
      benchmark::DoNotOptimize(info.DurationExact);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["read"] = static_cast<double>(read) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VideoInfoFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
