// The work bounds of the file-information readers: each hostile file beside
// a normal file of its kind, read the way the file list reads them (one
// information object per file). Besides the time, "readMiB" is what the
// process read from the file system per file (holes of sparse files count)
// and "inflatedMiB" what the ZIP part reader inflated.
//
//   normal.docx         core and app parts of a few hundred bytes
//   dup.docx            the core part listed 100 times, 1 MiB each inflated
//   normal.pdf          a three-object PDF with a classic table
//   giant-tree.pdf      20 GiB, holes but for the objects and the table at
//                       the end: the page count comes from the page tree
//   giant-noxref.pdf    20 GiB of holes after a header: the page scan's cap
//   normal.txt          1 MiB of words
//   zeros.txt           512 MiB of holes
//
// The fixtures are made once in a temporary folder, removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <minizip/zip.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo/documents/QelDocumentInfo.h"
#include "fileinfo/documents/QelZIPObjects.h"
#include "fileinfo/text/QelTextInfo.h"
#include "tests/fileinfo/ProcessIO.h"

namespace {

constexpr int64_t kGiant = int64_t{20} << 30;

// `head` at 0 and `tail` at the end of a file of `size` bytes (at least the
// head's); the rest is a hole.
void WriteSparse(const std::string& path, const std::string& head, const std::string& tail, int64_t size) {
  size = std::max(size, static_cast<int64_t>(head.size()));
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  if (::pwrite(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) std::abort();
  if (::ftruncate(fd, size) != 0) std::abort();
  if (!tail.empty() && ::pwrite(fd, tail.data(), tail.size(), size - static_cast<int64_t>(tail.size())) !=
                           static_cast<ssize_t>(tail.size()))
    std::abort();
  ::close(fd);
}

// Entries written as raw deflate data packed once, so that a hundred copies
// of a large part cost one compression.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts, int copies) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, data] : parts) {
    std::vector<Bytef> packed(compressBound(data.size()) + 64);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = packed.data();
    zs.avail_out = static_cast<uInt>(packed.size());
    deflate(&zs, Z_FINISH);
    const uLong packedSize = zs.total_out;
    deflateEnd(&zs);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    for (int i = 0; i < copies; ++i) {
      zip_fileinfo fi{};
      zipOpenNewFileInZip2(z, name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1);
      zipWriteInFileInZip(z, packed.data(), static_cast<unsigned>(packedSize));
      zipCloseFileInZipRaw(z, data.size(), crc);
    }
  }
  zipClose(z, nullptr);
}

std::string PdfObjects(std::vector<size_t>& offsets) {
  std::string pdf = "%PDF-1.4\n";
  for (const char* obj : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 2 /Kids [] >>",
                          "<< /Title (Bench) /Author (Bench) >>"}) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + obj + "\nendobj\n";
  }
  return pdf;
}

// The table and trailer for a table that starts at `at`.
std::string PdfTable(const std::vector<size_t>& offsets, int64_t at) {
  std::string t = "xref\n0 4\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    t += line;
  }
  return t + "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
}

class Fixtures {
 public:
  Fixtures() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench_readerbounds-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    const std::string core = "<cp:coreProperties><dc:title>T</dc:title><dc:creator>A</dc:creator>";
    WriteZip(File("normal.docx"),
             {{"docProps/core.xml", core + "</cp:coreProperties>"}, {"docProps/app.xml", "<Pages>3</Pages>"}}, 1);
    WriteZip(File("dup.docx"), {{"docProps/core.xml", core + std::string(1u << 20, ' ') + "</cp:coreProperties>"}},
             100);

    std::vector<size_t> offsets;
    std::string pdf = PdfObjects(offsets);
    WriteSparse(File("normal.pdf"), pdf + PdfTable(offsets, static_cast<int64_t>(pdf.size())), "", 0);
    // The table's text has the same length whatever 11-digit offset it holds.
    const std::string probe = PdfTable(offsets, kGiant);
    WriteSparse(File("giant-tree.pdf"), pdf, PdfTable(offsets, kGiant - static_cast<int64_t>(probe.size())), kGiant);
    WriteSparse(File("giant-noxref.pdf"), pdf, "", kGiant);

    std::string words;
    while (words.size() < (1u << 20)) words += "the quick brown fox jumps over the lazy dog\n";
    WriteSparse(File("normal.txt"), words, "", 0);
    WriteSparse(File("zeros.txt"), "", "", int64_t{512} << 20);
  }
  ~Fixtures() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

const Fixtures& Files() {
  static const Fixtures f;
  return f;
}

template <class Read>
void Measure(benchmark::State& state, const std::string& path, Read read) {
  int64_t bytes = 0;
  for (auto _ : state) {
    const int64_t before = BytesReadByProcess();
    read(path);
    bytes += BytesReadByProcess() - before;
  }
  state.counters["readMiB"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / (1 << 20);
}

void Document(benchmark::State& state, const char* name) {
  const std::string path = Files().File(name);
  Measure(state, path, [](const std::string& p) {
    TDocumentInfo info;
    info.LoadFromFile(p);
    benchmark::DoNotOptimize(info.PageCount);
  });
  if (std::string(name).ends_with(".docx")) {
    TZipFileExtractor zip(path);
    zip.ExtractFileToString("docProps/core.xml");
    zip.ExtractFileToString("docProps/app.xml");
    state.counters["inflatedMiB"] = static_cast<double>(zip.InflatedTotal()) / (1 << 20);
  }
}

void Text(benchmark::State& state, const char* name) {
  Measure(state, Files().File(name), [](const std::string& p) {
    TTextInfo info;
    info.LoadFromFile(p);
    benchmark::DoNotOptimize(info.Encoding);
  });
}

BENCHMARK_CAPTURE(Document, normal_docx, "normal.docx")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Document, dup_docx, "dup.docx")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Document, normal_pdf, "normal.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Document, giant_tree_pdf, "giant-tree.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Document, giant_noxref_pdf, "giant-noxref.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Text, normal_txt, "normal.txt")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Text, zeros_txt, "zeros.txt")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
