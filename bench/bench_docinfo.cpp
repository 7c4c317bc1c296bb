// Document information of every file in a folder, in one process, the way
// the file list's document thread reads them: one TDocumentInfo per file.
// The folder is $DOC_BENCH_DIR (bench/docinfo.sh fills it with 500 mixed
// documents), else the committed samples. BM_DocumentInfoPDF reads only the
// folder's PDF files, for the comparison with pdfinfo.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo/documents/QelDocumentInfo.h"

namespace {

std::vector<std::string> FolderFiles(bool pdfOnly) {
  const char* env = std::getenv("DOC_BENCH_DIR");
  const std::string dir = env ? env : std::string(TINTLET_SOURCE_DIR) + "/tests/data/fileinfo/documents";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && (!pdfOnly || e.path().extension() == ".pdf")) files.push_back(e.path().string());
  return files;
}

void ReadAll(benchmark::State& state, bool pdfOnly) {
  const std::vector<std::string> files = FolderFiles(pdfOnly);
  int64_t read = 0;
  for (auto _ : state) {
    for (const std::string& f : files) {
      TDocumentInfo info;
      read += info.LoadFromFile(f) ? 1 : 0;
      benchmark::DoNotOptimize(info.PageCount);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["read"] = static_cast<double>(read) / static_cast<double>(state.iterations());
}

void BM_DocumentInfoFolder(benchmark::State& state) { ReadAll(state, false); }
void BM_DocumentInfoPDF(benchmark::State& state) { ReadAll(state, true); }
BENCHMARK(BM_DocumentInfoFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentInfoPDF)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
