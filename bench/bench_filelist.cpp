// The file list over a folder (FILELIST_BENCH_DIR): time until every row is
// in, time until attributes and the MD5 and SHA-256 check sums of every row
// are in from the background readers, and the process's peak memory.
// bench/filelist.sh makes the folder and runs the tools it is compared with.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/FileListReaders.h"

namespace {

void BM_FileListReadOut(benchmark::State& state) {
  const char* dir = std::getenv("FILELIST_BENCH_DIR");
  if (!dir) {
    state.SkipWithError("FILELIST_BENCH_DIR not set");
    return;
  }
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    TManualDispatchQueue queue;
    TFileListViewModel list;
    list.ReadOut[flvReadAttributes] = true;
    list.ReadOut[flvReadCheckSums] = true;
    list.SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
    list.AddFile(dir);
    const auto t1 = Clock::now();
    TFileListReaders readers(list, queue.Dispatcher());
    readers.StartReadingOut();
    queue.PumpUntil([&] { return !readers.AnyRunning(); }, 24 * 3600 * 1000);
    const auto t2 = Clock::now();
    TFileListReaders::WaitForAllWorkers(60000);
    size_t sums = 0;
    for (const auto& c : list.CheckSumInfos) sums += !c.Sums[0].empty() && !c.Sums[5].empty();
    const double rows = std::chrono::duration<double>(t1 - t0).count();
    const double all = std::chrono::duration<double>(t2 - t0).count();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["rows"] = static_cast<double>(list.Items.size());
    state.counters["rows_s"] = rows;
    state.counters["results_s"] = all;
    state.counters["peak_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    std::fprintf(stderr, "RESULT rows=%zu summed=%zu rows_s=%.3f results_s=%.3f peak_kb=%ld\n", list.Items.size(),
                 sums, rows, all, ru.ru_maxrss);
  }
}
BENCHMARK(BM_FileListReadOut)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
