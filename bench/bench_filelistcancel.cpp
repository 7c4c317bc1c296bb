// How quickly the file list lets go and how quickly adding returns:
//  - CancelDelay: the list and its readers are destroyed while a worker
//    hashes a 64 GiB sparse file; time until every worker has ended.
//  - AddDeepChain: AddFile of a 2,000-deep folder chain (folder rows, folder
//    counts on, paths beyond PATH_MAX) with the readers attached; time until
//    AddFile returns, and separately until the folder counts are in.
//  - AddDeepChainCountingAtOnce: the same without readers, where the folder
//    rows are counted in one walk before AddFile returns.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "files/FileListReaders.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string MakeWorkDir() {
  char tmpl[] = "/tmp/bench_filelistcancel-XXXXXX";
  const char* d = ::mkdtemp(tmpl);
  return d ? d : "";
}

void MakeChain(const std::string& root, int depth) {
  ::mkdir(root.c_str(), 0700);
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < depth && fd >= 0; ++i) {
    ::mkdirat(fd, "ddd", 0700);
    const int next = ::openat(fd, "ddd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    if (fd >= 0) ::close(::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  }
  if (fd >= 0) ::close(fd);
}

// From the top, moving the grandchild up each time: no long paths.
void RemoveChain(const std::string& root) {
  const int rfd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rfd < 0) return;
  for (;;) {
    const int c = ::openat(rfd, "ddd", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (c < 0) break;
    const bool more = ::renameat(c, "ddd", rfd, ".next") == 0;
    ::unlinkat(c, "f", 0);
    ::close(c);
    ::unlinkat(rfd, "ddd", AT_REMOVEDIR);
    if (!more || ::renameat(rfd, ".next", rfd, "ddd") != 0) break;
  }
  ::close(rfd);
  ::rmdir(root.c_str());
}

void CancelDelay(benchmark::State& state) {
  const std::string work = MakeWorkDir();
  const std::string huge = work + "/huge.bin";
  const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const bool sparse = fd >= 0 && ::ftruncate(fd, int64_t{64} << 30) == 0;
  if (fd >= 0) ::close(fd);
  if (!sparse) {
    state.SkipWithError("no sparse file");
    return;
  }
  TManualDispatchQueue queue;
  for (auto _ : state) {
    auto list = std::make_unique<TFileListViewModel>();
    list->ReadOut[flvReadCheckSums] = true;
    list->SetVisibleColumns({flvColName, flvColCheckSumSHA2_256});
    list->AddFile(huge);
    auto readers = std::make_unique<TFileListReaders>(*list, queue.Dispatcher());
    auto inside = std::make_shared<std::atomic<bool>>(false);
    const auto hash = readers->CheckSumOfFile;
    readers->CheckSumOfFile = [hash, inside](const std::string& p, int32_t alg) {
      *inside = true;
      return hash(p, alg);
    };
    readers->StartReadingOut();
    while (!*inside) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto t0 = Clock::now();
    readers.reset();
    list.reset();
    TFileListReaders::WaitForAllWorkers(600000);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    queue.Pump();
  }
  ::unlink(huge.c_str());
  ::rmdir(work.c_str());
}
BENCHMARK(CancelDelay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void AddDeepChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::string work = MakeWorkDir();
  MakeChain(work + "/chain", depth);
  TManualDispatchQueue queue;
  double counted = 0;
  for (auto _ : state) {
    TFileListViewModel list;
    list.AddFolders = true;
    TFileListReaders readers(list, queue.Dispatcher());
    const auto t0 = Clock::now();
    list.AddFile(work + "/chain", true);
    const auto t1 = Clock::now();
    queue.PumpUntil([&] { return !readers.AnyRunning(); }, 600000);
    counted += std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    benchmark::DoNotOptimize(list.Items.size());
  }
  state.counters["rows"] = 2.0 * depth + 1;
  state.counters["counts_in_ms"] = 1000.0 * counted / static_cast<double>(state.iterations());
  TFileListReaders::WaitForAllWorkers(600000);
  RemoveChain(work + "/chain");
  ::rmdir(work.c_str());
}
BENCHMARK(AddDeepChain)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void AddDeepChainCountingAtOnce(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::string work = MakeWorkDir();
  MakeChain(work + "/chain", depth);
  for (auto _ : state) {
    TFileListViewModel list;
    list.AddFolders = true;
    list.AddFile(work + "/chain", true);
    benchmark::DoNotOptimize(list.Items.size());
  }
  RemoveChain(work + "/chain");
  ::rmdir(work.c_str());
}
BENCHMARK(AddDeepChainCountingAtOnce)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
