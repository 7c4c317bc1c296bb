// Document readers under files that try to hang them or keep them busy: an
// archive swapped for a FIFO while it is read, ZIP directories that name one
// part many times or inflate far, and PDF files of many GiB (sparse). Each is
// bounded in time by a generous guard and, where it shows the fault, in the
// bytes read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fileinfo/documents/QelDocumentInfo.h"
#include "fileinfo/documents/QelDocumentInfoPDF.h"
#include "fileinfo/documents/QelZIPObjects.h"
#include "tests/fileinfo/HangGuard.h"
#include "tests/fileinfo/ProcessIO.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

struct Entry {
  std::string name, data;
};

void MakeZip(const std::string& path, const std::vector<Entry>& entries) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  for (const auto& e : entries) {
    zip_fileinfo fi{};
    ASSERT_EQ(zipOpenNewFileInZip(z, e.name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(z, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
  }
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

std::string CoreXml(const std::string& title, size_t padding = 0) {
  return "<cp:coreProperties><dc:title>" + title + "</dc:title><dc:creator>Author</dc:creator>" +
         std::string(padding, ' ') + "</cp:coreProperties>";
}

// The path changes between a ZIP archive and a FIFO with no writer while
// the readers open it again and again. A reader that checks the path and then
// opens it anew blocks in the open for ever; reading through the checked
// descriptor cannot.
TEST(DocumentInfoHostile, ArchiveSwappedWithFifoNeverHangs) {
  TempDir dir;
  const std::string zip = dir.File("real.zip"), fifo = dir.File("pipe");
  MakeZip(zip, {{"docProps/core.xml", CoreXml("Swapped")},
                {"meta.xml", "<office:meta><dc:title>Swapped</dc:title></office:meta>"},
                {"META-INF/container.xml", "<rootfile full-path=\"p.opf\"/>"},
                {"p.opf", "<metadata><dc:title>Swapped</dc:title></metadata>"}});
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* name : {"a.docx", "a.odt", "a.epub"}) {
    SCOPED_TRACE(name);
    const std::string target = dir.File(name);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop) {
        ::link(zip.c_str(), (target + ".z").c_str());
        ::rename((target + ".z").c_str(), target.c_str());
        std::this_thread::yield();
        ::link(fifo.c_str(), (target + ".f").c_str());
        ::rename((target + ".f").c_str(), target.c_str());
      }
    });
    int titles = 0;
    const bool finished = FinishesWithin(
        60s,
        [&] {
          // At least 400 rounds, and on until the archive was met a few times.
          for (int i = 0; i < 400 || (titles < 5 && i < 1000000); ++i) {
            TDocumentInfo info;
            if (info.LoadFromFile(target) && info.MetaTitle == "Swapped") ++titles;
          }
        },
        [&] {  // frees a reader stuck in an open by opening the FIFO for writing
          const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        });
    stop = true;
    swapper.join();
    EXPECT_TRUE(finished) << "a reader waited on the FIFO";
    EXPECT_GT(titles, 0);  // the archive was read whenever it was there
  }
}

// One part named many times: only the first copy is inflated, however many
// the directory lists; parts taken together stay under the archive's budget.
TEST(DocumentInfoHostile, ZipDirectoriesThatMultiplyWork) {
  TempDir dir;
  const std::string dup = dir.File("dup.docx");
  std::vector<Entry> copies;
  const std::string big = CoreXml("First", 1u << 20);
  copies.push_back({"docProps/core.xml", big});
  for (int i = 0; i < 99; ++i) copies.push_back({"docProps/core.xml", CoreXml("Copy", 1u << 20)});
  MakeZip(dup, copies);
  struct stat st {};
  ASSERT_EQ(::stat(dup.c_str(), &st), 0);
  EXPECT_LT(st.st_size, 1 << 20);  // a small file that would inflate to 100 MiB

  TDocumentInfo info;
  ASSERT_TRUE(FinishesWithin(20s, [&] { info.LoadFromFile(dup); }));
  EXPECT_EQ(info.MetaTitle, "First");
  EXPECT_EQ(info.Error, "");
  TZipFileExtractor x(dup);
  EXPECT_EQ(x.ExtractFileToString("DOCPROPS/core.xml"), big);
  EXPECT_EQ(x.InflatedTotal(), static_cast<int64_t>(big.size()));

  // Three parts of 12 MiB each: each within the part limit, the third beyond
  // what one archive may inflate in all.
  const std::string parts = dir.File("parts.zip");
  const std::string twelve(12u << 20, 'x');
  MakeZip(parts, {{"a", twelve}, {"b", twelve}, {"c", twelve}});
  TZipFileExtractor p(parts);
  EXPECT_EQ(p.ExtractFileToString("a").size(), twelve.size());
  EXPECT_EQ(p.ExtractFileToString("b").size(), twelve.size());
  EXPECT_THROW(p.ExtractFileToString("c"), ELengthError);
  EXPECT_LE(p.InflatedTotal(), TZipFileExtractor::kMaxInflatedTotal + (16 << 10));
}

// A cancel raised while minizip reads must come out as a cancel, not as a
// damaged archive, and must not pass through minizip's C frames.
TEST(DocumentInfoHostile, CanceledZipReadIsReportedAsCanceled) {
  TempDir dir;
  const std::string doc = dir.File("big.docx");
  MakeZip(doc, {{"docProps/core.xml", CoreXml("Title", 4u << 20)}});
  std::atomic<bool> cancel{true};
  SetReadCancelFlag(&cancel);
  TZipFileExtractor x(doc);
  EXPECT_THROW(x.ExtractFileToString("docProps/core.xml"), EReadCanceled);
  cancel = false;
  TZipFileExtractor y(doc);
  EXPECT_EQ(y.ExtractFileToString("docProps/core.xml").size(), CoreXml("Title", 4u << 20).size());
  SetReadCancelFlag(nullptr);
}

// Writes `head` at 0 and `tail` so that it ends a file of `size` bytes; the
// rest is a hole.
void WriteSparse(const std::string& path, const std::string& head, const std::string& tail, int64_t size) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::ftruncate(fd, size), 0);
  if (!tail.empty()) {
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), size - static_cast<int64_t>(tail.size())),
              static_cast<ssize_t>(tail.size()));
  }
  ::close(fd);
}

struct GiantPdfCase {
  const char* name;
  bool withTrailer;  // objects at the start, the table at the very end
  int32_t pages;
  const char* title;
  int64_t maxRead;  // bytes the reader may look at
};

// 20 GiB PDFs that are holes but for a few bytes: the page count comes from
// the page tree when the trailer leads there, and the scan for page objects
// stops at its cap when it does not.
TEST(DocumentInfoHostile, GiantSparsePdfs) {
  const GiantPdfCase cases[] = {
      {"tree.pdf", true, 2, "Giant", int64_t{1} << 20},
      {"noxref.pdf", false, 0, "", int64_t{80} << 20},
  };
  const int64_t size = int64_t{20} << 30;
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string head = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const char* obj : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 2 /Kids [] >>",
                            "<< /Title (Giant) >>"}) {
      offsets.push_back(head.size());
      head += std::to_string(offsets.size()) + " 0 obj\n" + obj + "\nendobj\n";
    }
    std::string tail;
    if (c.withTrailer) {
      tail = "xref\n0 4\n0000000000 65535 f \n";
      for (size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        tail += line;
      }
      tail += "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
      // The table's offset depends on the tail's own length.
      const std::string rest = "\n%%EOF\n";
      std::string at = std::to_string(size - static_cast<int64_t>(tail.size() + 11 + rest.size()));
      at.insert(0, 11 - at.size(), '0');
      tail += at + rest;
    }
    const std::string path = dir.File(c.name);
    WriteSparse(path, head, tail, size);
    TDocumentInfo info;
    const int64_t before = BytesReadByProcess();
    ASSERT_TRUE(FinishesWithin(20s, [&] { info.LoadFromFile(path); }));
    const int64_t read = BytesReadByProcess() - before;
    EXPECT_EQ(info.Error, "");
    EXPECT_EQ(info.PageCount, c.pages);
    EXPECT_EQ(info.MetaTitle, c.title);
    EXPECT_LT(read, c.maxRead);
    // Only the page count asked for: the same count, within the same bound.
    TDocumentInfoPDF pagesOnly(std::string(), false);
    const int64_t before2 = BytesReadByProcess();
    ASSERT_TRUE(FinishesWithin(20s, [&] { pagesOnly.ReadFromFile(path); }));
    EXPECT_LT(BytesReadByProcess() - before2, c.maxRead);
    EXPECT_EQ(pagesOnly.PageCount, c.pages);
    EXPECT_EQ(pagesOnly.MetaTitle, "");
  }
}

}  // namespace
