// Whole-file text loading (detect + decode) and saving of 50 MB files in
// UTF-8, UTF-16 and Windows-1252, and encoding detection over a 50 MB ASCII
// file (no byte above 127, so the zero count and the wide reading run to its
// end). Throughput is reported as bytes of the file on disk per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/QelTextFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kTextSize = 50u * 1000 * 1000;

struct Files {
  std::string dir, utf8, utf16, cp1252, ascii, text, latinText;

  Files() {
    std::string tmpl = (fs::temp_directory_path() / "bench-textfiles-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    const std::string line = "Grüße aus Köln – «Œuvre» coûte 5 €; naïve façade, 日本語 テキスト.\n";
    const std::string latinLine = "Grüße aus Köln – «Œuvre» coûte 5 €; naïve façade, déjà vu.\n";
    while (text.size() < kTextSize) text += line;
    while (latinText.size() < kTextSize) latinText += latinLine;
    utf8 = dir + "/utf8.txt";
    utf16 = dir + "/utf16.txt";
    cp1252 = dir + "/cp1252.txt";
    ascii = dir + "/ascii.txt";
    std::string asciiText;
    while (asciiText.size() < kTextSize) asciiText += "The quick brown fox jumps over the lazy dog; 42 times.\n";
    if (!SaveTextFile(text, utf8, 65001, false, false) || !SaveTextFile(text, utf16, 1200, true, false) ||
        !SaveTextFile(latinText, cp1252, 1252, false, false) || !SaveTextFile(asciiText, ascii, 0, false, false))
      std::abort();
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void Load(benchmark::State& state, const std::string& file) {
  const auto size = static_cast<int64_t>(fs::file_size(file));
  for (auto _ : state) benchmark::DoNotOptimize(LoadTextFile(file));
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_LoadUTF8(benchmark::State& state) { Load(state, TheFiles().utf8); }
void BM_LoadUTF16(benchmark::State& state) { Load(state, TheFiles().utf16); }
// Detection calls a Windows-1252 file Latin-1; loading it by its ID as well.
void BM_LoadCp1252Detected(benchmark::State& state) { Load(state, TheFiles().cp1252); }
void BM_LoadAsCp1252(benchmark::State& state) {
  const std::string& file = TheFiles().cp1252;
  const auto size = static_cast<int64_t>(fs::file_size(file));
  for (auto _ : state) benchmark::DoNotOptimize(LoadTextFileAs(file, 1252));
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_IsBinaryUTF8(benchmark::State& state) {
  const std::string& file = TheFiles().utf8;
  const auto size = static_cast<int64_t>(fs::file_size(file));
  for (auto _ : state) benchmark::DoNotOptimize(IsBinaryFile(file));
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_DetectASCII(benchmark::State& state) {
  const std::string& file = TheFiles().ascii;
  const auto size = static_cast<int64_t>(fs::file_size(file));
  for (auto _ : state) benchmark::DoNotOptimize(DetectFileEncoding(file, false));
  state.SetBytesProcessed(state.iterations() * size);
}

void Save(benchmark::State& state, const std::string& text, int32_t id, bool bom) {
  const std::string file = TheFiles().dir + "/saved-" + std::to_string(id) + ".txt";
  for (auto _ : state)
    if (!SaveTextFile(text, file, id, bom, false)) state.SkipWithError("save failed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}

void BM_SaveUTF8(benchmark::State& state) { Save(state, TheFiles().text, 65001, false); }
void BM_SaveUTF16(benchmark::State& state) { Save(state, TheFiles().text, 1200, true); }
void BM_SaveCp1252(benchmark::State& state) { Save(state, TheFiles().latinText, 1252, false); }

}  // namespace

BENCHMARK(BM_LoadUTF8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadUTF16)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadCp1252Detected)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadAsCp1252)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_IsBinaryUTF8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DetectASCII)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveUTF8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveUTF16)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveCp1252)->Unit(benchmark::kMillisecond)->MinTime(2);
