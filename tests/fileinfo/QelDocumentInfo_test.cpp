// Document information: the generated samples, RTF and HTML written inline,
// ZIP entries (names, sizes, damage) and PDF cross-reference data that is
// damaged or hostile.
#include "fileinfo/documents/QelDocumentInfo.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo/documents/QelDocumentInfoPDF.h"
#include "fileinfo/documents/QelZIPObjects.h"
#include "tests/support/TempDir.h"

namespace {

// The explicit std::string gives the + a class operand, since the macro must expand to a string
// literal and two char pointers cannot be added. The trailing slash lets a test append a bare file
// name.
const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/documents/";

// One sample and the fields it must yield. `created` is compared as text in the form its reader
// delivers: PDF dates come out as "2020-05-03 10:30:00", while the docx value has its T and Z. An
// empty string means the field must stay empty.
struct SampleCase {
  const char* file;
  const char* author;
  const char* title;
  int32_t pages;
  const char* created;
};

TEST(DocumentInfo, SampleFields) {
  const SampleCase cases[] = {
      {"classic.pdf", "Anna", "Sample (PDF) Title", 3, "2020-05-03 10:30:00"},
      // qpdf puts Info, catalog and pages into a compressed object stream.
      {"xrefstream.pdf", "Anna", "Sample (PDF) Title", 3, "2020-05-03 10:30:00"},
      // The same with the cross-reference stream stored plainly (object
      // streams too), and deflated without a predictor.
      {"xrefstored.pdf", "Anna", "Sample (PDF) Title", 3, "2020-05-03 10:30:00"},
      {"xrefflate.pdf", "Anna", "Sample (PDF) Title", 3, "2020-05-03 10:30:00"},
      {"sample.docx", "Docx Author", "Docx Title", 4, "2022-01-02T03:04:05Z"},
      {"sample.odt", "Odt Author", "Odt Title", 2, ""},
      {"sample.epub", "Epub Author", "Epub Title", 321, ""},
  };
  for (const auto& c : cases) {
    // The constructor loads at once and puts a failure into Error instead of throwing it, so Error
    // is checked first: its text explains why the fields below would be wrong.
    TDocumentInfo info(kDir + c.file);
    EXPECT_EQ(info.Error, "") << c.file;
    EXPECT_EQ(info.MetaAuthor, c.author) << c.file;
    EXPECT_EQ(info.MetaTitle, c.title) << c.file;
    EXPECT_EQ(info.PageCount, c.pages) << c.file;
    EXPECT_EQ(info.MetaCreated, c.created) << c.file;
  }
  TDocumentInfo pdf(kDir + "classic.pdf");
  EXPECT_EQ(pdf.PDFVersion, "1.7");
  // The single Latin-1 byte 0xE9 must arrive as the two UTF-8 bytes C3 A9, so the reader converts
  // the text rather than copying bytes.
  EXPECT_EQ(pdf.MetaSubject, "Caf\xC3\xA9 notes");  // octal escape, Latin-1
  EXPECT_EQ(pdf.MetaCreatedWith, "Script");
  EXPECT_EQ(pdf.MetaApplication, "Hand");
  TDocumentInfo docx(kDir + "sample.docx");
  EXPECT_EQ(docx.Revision, 7);
  EXPECT_EQ(docx.EditingTime, 180);
  EXPECT_EQ(docx.CharCountWithSpaces, 720);
  EXPECT_EQ(docx.CharCountWithoutSpaces, 600);
  EXPECT_EQ(docx.MetaCreatedWith, "Writer");
  TDocumentInfo odt(kDir + "sample.odt");
  EXPECT_EQ(odt.Language, "de-DE");
  EXPECT_EQ(odt.WordCount, 55);
  EXPECT_EQ(odt.CharCountWithoutSpaces, 250);
  EXPECT_EQ(TDocumentInfo(kDir + "sample.epub").Language, "en");
}

// One TDocumentInfo takes file after file, so this also checks that a load clears what the one
// before it left: the title "Hidden" from notes.txt must be gone once old.doc has been read.
TEST(DocumentInfo, ExtensionsAndHeaders) {
  TempDir dir;
  // The content decides here: RTF text under a .txt name is still read as RTF.
  WriteFile(dir.File("notes.txt"), "{\\rtf1{\\info{\\title Hidden}}}");
  // An unknown extension with a PDF header. There is no cross-reference table or trailer, so the
  // page count of 1 can come only from finding the page object itself.
  WriteFile(dir.File("paper.bin"), "%PDF-1.4\n1 0 obj\n<< /Type /Page >>\nendobj\n");
  // Neither the extension nor the nine bytes tell a format. That makes the load return false but
  // is no error, so Error must stay empty.
  WriteFile(dir.File("short.xyz"), "123456789");
  // The extension alone makes this load succeed, although the content yields no field.
  WriteFile(dir.File("old.doc"), "anything at all");
  // The upper-case extension must still lead to the ZIP reader, which shows in the EZipError
  // reported for the content.
  WriteFile(dir.File("report.DOCX"), "this is no zip archive at all");

  TDocumentInfo info;
  EXPECT_TRUE(info.LoadFromFile(dir.File("notes.txt")));
  EXPECT_EQ(info.MetaTitle, "Hidden");
  EXPECT_TRUE(info.LoadFromFile(dir.File("paper.bin")));
  EXPECT_EQ(info.PageCount, 1);
  EXPECT_FALSE(info.LoadFromFile(dir.File("short.xyz")));
  EXPECT_EQ(info.Error, "");
  EXPECT_TRUE(info.LoadFromFile(dir.File("old.doc")));
  EXPECT_EQ(info.MetaTitle, "");
  EXPECT_FALSE(info.LoadFromFile(dir.File("report.DOCX")));
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix and
  // leaves the wording after it free.
  EXPECT_EQ(info.Error.rfind("Error [EZipError]: ", 0), 0u) << info.Error;
  // Tag belongs to the caller: it must survive a load that fails, while FileName, a result of
  // loading, is emptied.
  info.Tag = 9;
  EXPECT_FALSE(info.LoadFromFile(dir.File("missing.pdf")));
  EXPECT_EQ(info.FileName, "");
  EXPECT_EQ(info.Tag, 9);
}

TEST(DocumentInfo, RTFInfoGroup) {
  TempDir dir;
  // Every field sits in a group of its own inside the info group. The second nofpages comes after
  // the good one, so a reader that took the oversized number would overwrite the 5.
  WriteFile(dir.File("a.rtf"),
            "{\\rtf1\\ansi{\\info{\\title The Title}{\\author Ann B}{\\keywords k1 k2}{\\doccomm Note}"
            "{\\creatim\\yr2024\\mo3\\dy4}{\\version2}{\\edmins42}{\\nofpages5}{\\nofwords77}{\\nofchars100}"
            "{\\nofcharsws120}{\\nofpages99999999999}}}Body}");
  TDocumentInfo info(dir.File("a.rtf"));
  EXPECT_EQ(info.MetaTitle, "The Title");
  EXPECT_EQ(info.MetaAuthor, "Ann B");
  EXPECT_EQ(info.MetaKeywords, "k1 k2");
  EXPECT_EQ(info.MetaDescription, "Note");
  // The date group is not parsed: the value is the raw text after the control word, less the first
  // backslash.
  EXPECT_EQ(info.MetaCreated, "yr2024\\mo3\\dy4");
  EXPECT_EQ(info.Revision, 2);
  // The file gives minutes and the field holds seconds: 42 * 60 = 2520.
  EXPECT_EQ(info.EditingTime, 2520);
  EXPECT_EQ(info.PageCount, 5);  // a number beyond 32 bits is skipped
  EXPECT_EQ(info.WordCount, 77);
  EXPECT_EQ(info.CharCountWithoutSpaces, 100);
  EXPECT_EQ(info.CharCountWithSpaces, 120);
  // Without an info group the text up to the first "}}" is searched.
  WriteFile(dir.File("b.rtf"), "{\\rtf1{\\title Plain}}{\\author Late}}");
  TDocumentInfo plain(dir.File("b.rtf"));
  EXPECT_EQ(plain.MetaTitle, "Plain");
  // The author group lies behind the first "}}", which closes the title and the outer group, so it
  // must not be found.
  EXPECT_EQ(plain.MetaAuthor, "");
}

// A whole page and the values read from it. The page text itself labels a failure, because the
// cases share one file name.
struct HtmlCase {
  const char* page;
  const char* author;
  const char* title;
  const char* lang;
};

// The rows fix the precedence of the two author names: "author" wins over "dc.creator" in either
// order, but an empty "author" does not displace a filled "dc.creator". Title and language are
// trimmed, and the upper-case TITLE element yields no title.
TEST(DocumentInfo, HTMLMetaElements) {
  const HtmlCase cases[] = {
      {"<html lang=\" de \"><head><title> T </title><meta name=\"author\" content=\"A\">"
       "<meta name=\"dc.creator\" content=\"B\"></head></html>",
       "A", "T", "de"},
      {"<html><head><meta name=\"dc.creator\" content=\"B\"><meta name=\"author\" content=\"A\"></head></html>", "A",
       "", ""},
      {"<html><head><meta name=\"dc.creator\" content=\"B\"><meta name=\"author\" content=\"\"></head></html>", "B",
       "", ""},
      {"<HTML><HEAD><TITLE>Caps</TITLE></HEAD></HTML>", "", "", ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.File("p.html"), c.page);
    TDocumentInfo info(dir.File("p.html"));
    EXPECT_EQ(info.MetaAuthor, c.author) << c.page;
    EXPECT_EQ(info.MetaTitle, c.title) << c.page;
    EXPECT_EQ(info.Language, c.lang) << c.page;
    // HTML has no pages, so a page that loads counts as one.
    EXPECT_EQ(info.PageCount, 1);
  }
}

// ---- ZIP ----

void AddEntry(zipFile z, const std::string& name, const std::string& data, int level = Z_DEFAULT_COMPRESSION) {
  // The ASSERT macros return from this helper only, not from the calling test, which goes on with
  // an archive that lacks the entry. Level 0 leaves the data uncompressed, so its bytes can be
  // found in the archive.
  zip_fileinfo fi{};
  ASSERT_EQ(zipOpenNewFileInZip(z, name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level), ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
}

// Raw deflate data whose directory entry declares `declared` bytes.
void AddLyingEntry(zipFile z, const std::string& name, const std::string& data, uLong declared) {
  // compressBound covers zlib's worst case, and the 64 bytes are spare, so a single deflate call
  // with Z_FINISH can take the whole input and must return Z_STREAM_END.
  std::vector<Bytef> packed(compressBound(data.size()) + 64);
  z_stream zs{};
  // Negative window bits give raw deflate data without zlib's header and trailer, which is the
  // form a ZIP entry holds.
  deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = packed.data();
  zs.avail_out = static_cast<uInt>(packed.size());
  ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  uLong packedSize = zs.total_out;
  deflateEnd(&zs);
  zip_fileinfo fi{};
  // The final 1 selects raw mode: minizip writes the packed bytes as they are and takes size and
  // check sum from the closing call. That is what lets the declared size differ from the real one.
  ASSERT_EQ(zipOpenNewFileInZip2(z, name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1), ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(z, packed.data(), static_cast<unsigned>(packedSize)), ZIP_OK);
  // The check sum covers the full data, not the declared part. A reader that stops after
  // `declared` bytes therefore computes another value and sees the entry as damaged.
  ASSERT_EQ(zipCloseFileInZipRaw(z, declared, crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                     static_cast<uInt>(data.size()))),
            ZIP_OK);
}

TEST(ZipFileExtractor, NamesSizesAndErrors) {
  TempDir dir;
  const std::string path = dir.File("a.zip");
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  AddEntry(z, "docProps/core.xml", "<core/>");
  AddEntry(z, "k1024", std::string(1024, 'k'));
  AddEntry(z, "k3071", std::string(3071, 'x'), 0);
  AddEntry(z, "empty", "");
  AddEntry(z, "dup", "first");
  // Names are matched without regard to case, so this entry answers to "dup" as well and the order
  // in the archive decides.
  AddEntry(z, "DUP", "second");
  // Closing writes the central directory; until then the file cannot be read as an archive.
  zipClose(z, nullptr);

  TZipFileExtractor x(path);
  EXPECT_EQ(x.ExtractFileToString("DOCPROPS/CORE.XML"), "<core/>");
  // Apart from case a name must match exactly: backslashes are not turned into slashes, and a
  // leading slash is not removed.
  EXPECT_EQ(x.ExtractFileToString("docProps\\core.xml"), "");
  EXPECT_EQ(x.ExtractFileToString("/docProps/core.xml"), "");
  EXPECT_EQ(x.ExtractFileToString("k1024").size(), 1024u);
  EXPECT_EQ(x.ExtractFileToString("k3071"), std::string(3071, 'x'));
  EXPECT_EQ(x.ExtractFileToString("empty"), "");
  // A missing entry gives an empty string, not an exception, so a caller cannot tell it from an
  // entry that is empty.
  EXPECT_EQ(x.ExtractFileToString("missing"), "");
  EXPECT_EQ(x.ExtractFileToString("dup"), "first");  // the first match is taken, the rest never inflated

  WriteFile(dir.File("not.zip"), std::string(200, 'n'));
  // Constructing the extractor on a damaged file does not throw; the error comes with the
  // extraction.
  TZipFileExtractor bad(dir.File("not.zip"));
  EXPECT_THROW(bad.ExtractFileToString("x"), EZipError);
  EXPECT_THROW(bad.ExtractFileToString("x"), EZipError);  // still usable
  EXPECT_THROW(TZipFileExtractor(dir.File("none.zip")).ExtractFileToString("x"), EFOpenError);
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test. It must
  // be turned down with the same error as a missing file.
  ASSERT_EQ(mkfifo(dir.File("fifo.zip").c_str(), 0600), 0);
  EXPECT_THROW(TZipFileExtractor(dir.File("fifo.zip")).ExtractFileToString("x"), EFOpenError);

  // A flipped byte in the stored data fails the check sum.
  std::string bytes = ReadFile(path);
  // The run can be found because k3071 was added at level 0.
  size_t at = bytes.find(std::string(3071, 'x'));
  ASSERT_NE(at, std::string::npos);
  // The changed byte lies inside the run, so names, sizes and block structure stay intact and the
  // check sum is what reveals the damage.
  bytes[at + 100] = 'y';
  WriteFile(dir.File("crc.zip"), bytes);
  EXPECT_THROW(TZipFileExtractor(dir.File("crc.zip")).ExtractFileToString("k3071"), EZipError);
}

// 64 MiB of zeros pack into a few dozen KiB: refused by the declared size;
// when the directory lies about it, no more than the declared size is
// inflated, and the short entry then fails its check sum.
TEST(ZipFileExtractor, BombsAreRefused) {
  TempDir dir;
  const std::string zeros(64u << 20, '\0');
  const std::string honest = dir.File("honest.docx"), lying = dir.File("lying.docx");
  zipFile z = zipOpen64(honest.c_str(), APPEND_STATUS_CREATE);
  // This entry declares its true 64 MiB, so the size limit applies and the error is ELengthError.
  AddEntry(z, "docProps/core.xml", zeros, 9);
  zipClose(z, nullptr);
  z = zipOpen64(lying.c_str(), APPEND_STATUS_CREATE);
  // With 100 bytes declared the size limit has nothing to object to. The 100 zeros inflated do not
  // match the check sum of 64 MiB, hence EZipError.
  AddLyingEntry(z, "docProps/core.xml", zeros, 100);
  zipClose(z, nullptr);
  struct stat st {};
  ASSERT_EQ(stat(lying.c_str(), &st), 0);
  EXPECT_LT(st.st_size, 1 << 20);

  EXPECT_THROW(TZipFileExtractor(honest).ExtractFileToString("docProps/core.xml"), ELengthError);
  EXPECT_THROW(TZipFileExtractor(lying).ExtractFileToString("docProps/core.xml"), EZipError);
  // The same failure through TDocumentInfo must end up in Error and not escape as an exception.
  TDocumentInfo info(lying);
  EXPECT_EQ(info.Error.rfind("Error [EZipError]: ", 0), 0u) << info.Error;
}

// ---- PDF built byte by byte ----

// Objects numbered from 1, a classic table at the end, `trailer` inside the
// trailer dictionary. Returns the bytes; `xrefAt` gets the table's offset.
std::string MakePdf(const std::vector<std::string>& objects, const std::string& trailer, size_t* xrefAt = nullptr,
                    const std::string& tableHead = "") {
  // `tableHead` goes in front of the regular subsection, so a test can plant an extra subsection
  // while the real entries stay correct.
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the object's number, as a
    // table entry must.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  if (xrefAt) *xrefAt = xref;
  // The count is one more than the objects because entry 0, the head of the free list, comes
  // first. Entries must be exactly 20 bytes: ten digits, a space, five digits, a space, the
  // letter, a space and the newline.
  pdf += "xref\n" + tableHead + "0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char line[32];
    snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailer + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST(DocumentInfoPDF, DamagedCrossReferences) {
  TempDir dir;
  const std::vector<std::string> objs = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                         "<< /Type /Page /Parent 2 0 R >>", "<< /Title (Loop) >>"};
  // Prev pointing at the section itself.
  size_t xref = 0;
  // The table's offset is known only once the file is built, so a 12-character placeholder holds
  // its place. Here the table starts at 197, and "/Prev 197" is padded with three spaces to the
  // same length.
  std::string pdf = MakePdf(objs, "/Root 1 0 R /Info 4 0 R /Prev 999999", &xref);
  std::string self = "/Prev " + std::to_string(xref);
  self.resize(12, ' ');
  pdf.replace(pdf.find("/Prev 999999"), 12, self);
  WriteFile(dir.File("loop.pdf"), pdf);
  TDocumentInfoPDF loop(dir.File("loop.pdf"));
  EXPECT_EQ(loop.MetaTitle, "Loop");
  EXPECT_EQ(loop.PageCount, 1);

  // A subsection that starts at object 2,000,000,000: refused, nothing grows.
  WriteFile(dir.File("huge.pdf"), MakePdf(objs, "/Root 1 0 R /Info 4 0 R", nullptr,
                                          "2000000000 1\n0000000009 00000 n \n"));
  TDocumentInfoPDF huge(dir.File("huge.pdf"));
  // The title is reached through object 4, so the regular subsection behind the refused one must
  // still have been read.
  EXPECT_EQ(huge.MetaTitle, "Loop");

  // Info names an object no table fills: nothing is read in its place.
  WriteFile(dir.File("unfilled.pdf"), MakePdf(objs, "/Root 1 0 R /Info 40 0 R"));
  TDocumentInfoPDF unfilled(dir.File("unfilled.pdf"));
  EXPECT_EQ(unfilled.MetaTitle, "");
  EXPECT_EQ(unfilled.PageCount, 1);

  // Trailing bytes after %%EOF hide startxref: version and pages only.
  WriteFile(dir.File("trail.pdf"), MakePdf(objs, "/Root 1 0 R /Info 4 0 R") + std::string(40, ' '));
  TDocumentInfoPDF trail(dir.File("trail.pdf"));
  EXPECT_EQ(trail.PDFVersion, "1.4");
  EXPECT_EQ(trail.MetaTitle, "");
  // With startxref out of reach the page tree is not used; the count comes from the page object in
  // the file.
  EXPECT_EQ(trail.PageCount, 1);

  // A 30-byte file: no header read.
  WriteFile(dir.File("tiny.pdf"), "%PDF-1.7\n" + std::string(21, ' '));
  TDocumentInfoPDF tiny(dir.File("tiny.pdf"));
  EXPECT_EQ(tiny.PDFVersion, "");
  // A missing file makes ReadFromFile return false rather than throw.
  EXPECT_FALSE(TDocumentInfoPDF().ReadFromFile(dir.File("none.pdf")));
}

std::string Deflate(const std::string& data) {
  // `n` goes in as the room available and comes back as the bytes written, hence the resize.
  // compress adds the zlib header that FlateDecode data carries, unlike the raw form used for ZIP
  // entries.
  uLongf n = compressBound(data.size());
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()), data.size());
  out.resize(n);
  return out;
}

// How the rows of a cross-reference stream are written.
enum class Rows { Up, Plain, Stored };

// A cross-reference stream with rows W [1 2 1] (or `w`): under the PNG Up
// predictor with a tag byte per row, plain rows of exactly the widths
// (deflated), or plain rows stored without a filter.
std::string XrefStreamPdf(const std::string& decodeParms, int64_t length = -1, uint32_t inflateTo = 0,
                          Rows kind = Rows::Up, const std::string& w = "[1 2 1]") {
  // The defaults give a valid file. A `length` of 0 or more is written in place of the true one,
  // and a nonzero `inflateTo` replaces the rows by that many zero bytes.
  std::string pdf = "%PDF-1.5\n";
  size_t o1 = pdf.size();
  pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  size_t o2 = pdf.size();
  pdf += "2 0 obj\n<< /Type /Pages /Count 7 >>\nendobj\n";
  size_t o3 = pdf.size();
  pdf += "3 0 obj\n<< /Author (Stream) >>\nendobj\n";
  size_t o4 = pdf.size();
  // w[0] is the bracket, so w[1] is the digit of the first width.
  const bool typeField = w[1] != '0';
  // The offset takes two bytes, high byte first, so the objects must start below 65536. The last
  // two fields keep widths 2 and 1 whatever `w` says; only the type byte follows it.
  auto row = [&](int type, size_t off) {
    std::string r{static_cast<char>(off >> 8), static_cast<char>(off & 0xFF), 0};
    if (typeField) r.insert(r.begin(), static_cast<char>(type));
    return r;
  };
  std::vector<std::string> rows = {row(0, 0), row(1, o1), row(1, o2), row(1, o3), row(1, o4)};
  // With a type width of 0 an entry counts as type 1, in use, so the free entry 0 cannot be
  // expressed and is dropped.
  if (!typeField) rows.erase(rows.begin());  // numbering from 1 through /Index
  std::string raw;
  // The row above the first one counts as zeros, so the first row is encoded unchanged.
  std::string prev(rows[0].size(), '\0');
  for (const auto& r : rows) {
    if (kind != Rows::Up) {
      raw += r;
      continue;
    }
    std::string enc = "\x02" + r;  // Up filter: each byte minus the one above
    // Objects 1 and 2 start at 9 and 58, giving the rows 01 00 09 00 and 01 00 3A 00. The second
    // is written as 02 00 00 31 00: the tag, then the differences, with 58 - 9 = 49 = 0x31.
    for (size_t i = 0; i < r.size(); ++i) enc[i + 1] = static_cast<char>(r[i] - prev[i]);
    raw += enc;
    prev = r;
  }
  if (inflateTo) raw = std::string(inflateTo, '\0');
  std::string packed = kind == Rows::Stored ? raw : Deflate(raw);
  if (length < 0) length = static_cast<int64_t>(packed.size());
  pdf += "4 0 obj\n<< /Type /XRef /Size 5 /W " + w + (typeField ? "" : " /Index [1 4]") +
         " /Root 1 0 R /Info 3 0 R " + (kind == Rows::Stored ? "" : "/Filter /FlateDecode ") + decodeParms +
         " /Length " + std::to_string(length) + " >>\nstream\r\n" + packed + "\r\nendstream\nendobj\n";
  pdf += "startxref\n" + std::to_string(o4) + "\n%%EOF\n";
  return pdf;
}

// The page count tells whether the stream was used: 7 is found only through the catalog and page
// tree, and with no page object to fall back on a refused stream leaves 0.
struct XrefStreamCase {
  const char* name;
  std::string pdf;
  const char* author;  // empty: no entry was taken
  int32_t pages;       // the page tree's count; no page object is written
};

TEST(DocumentInfoPDF, CrossReferenceStreams) {
  // Columns is the row length without the tag byte, 1 + 2 + 1 = 4. Five tagged rows make 25 bytes,
  // which 4 does not divide, so the undeclared predictor case is refused; the plain rows make 20.
  const std::string up = "/DecodeParms << /Columns 4 /Predictor 12 >>";
  const XrefStreamCase cases[] = {
      {"up", XrefStreamPdf(up), "Stream", 7},
      {"up in an array", XrefStreamPdf("/DecodeParms [<< /Columns 4 /Predictor 12 >>]"), "Stream", 7},
      // No predictor: rows of exactly the widths, as pdfTeX writes them.
      {"plain", XrefStreamPdf("", -1, 0, Rows::Plain), "Stream", 7},
      {"plain, predictor 1", XrefStreamPdf("/DecodeParms << /Predictor 1 >>", -1, 0, Rows::Plain), "Stream", 7},
      {"stored", XrefStreamPdf("", -1, 0, Rows::Stored), "Stream", 7},
      {"no type field", XrefStreamPdf("", -1, 0, Rows::Plain, "[0 2 1]"), "Stream", 7},
      // Rows under a predictor the stream does not declare do not divide
      // into rows of the widths: nothing is taken.
      {"undeclared predictor", XrefStreamPdf(""), "", 0},
      {"unknown predictor", XrefStreamPdf("/DecodeParms << /Predictor 2 >>", -1, 0, Rows::Plain), "", 0},
      {"widths beyond 8", XrefStreamPdf("", -1, 0, Rows::Plain, "[1 9 1]"), "", 0},
      // 64 MiB of inflated rows from a small stream: stopped at the cap.
      {"bomb", XrefStreamPdf("/DecodeParms << /Predictor 12 >>", -1, 64u << 20), "", 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.File("x.pdf"), c.pdf);
    TDocumentInfoPDF pdf(dir.File("x.pdf"));
    EXPECT_EQ(pdf.MetaAuthor, c.author) << c.name;
    EXPECT_EQ(pdf.PageCount, c.pages) << c.name;
  }
  // A length far beyond the file: refused before anything is allocated.
  WriteFile(dir.File("len.pdf"), XrefStreamPdf("/DecodeParms << /Predictor 12 >>", int64_t{1} << 40));
  // The PDF reader throws this itself, while TDocumentInfo below turns the same exception into its
  // Error text.
  EXPECT_THROW(TDocumentInfoPDF(dir.File("len.pdf")), ELengthError);
  TDocumentInfo viaInfo(dir.File("len.pdf"));
  EXPECT_EQ(viaInfo.Error.rfind("Error [ELengthError]: ", 0), 0u);
}

// The page count qpdf reports, or -1 when qpdf is not installed.
int32_t QpdfPageCount(const std::string& path) {
  const std::string cmd = "qpdf --show-npages '" + path + "' 2>/dev/null";
  // popen starts a shell, so it succeeds even without qpdf. A missing program shows up as no
  // number to read, which the fscanf check turns into -1.
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  int32_t n = -1;
  if (std::fscanf(p, "%d", &n) != 1) n = -1;
  ::pclose(p);
  return n;
}

// Real manuals from Debian's documentation folders (mostly pdfTeX: object
// streams and cross-reference streams without a predictor), gzipped ones
// unpacked first. Skipped where none is installed.
TEST(DocumentInfoPDF, InstalledManuals) {
  namespace fs = std::filesystem;
  TempDir dir;
  std::vector<std::string> files;
  std::error_code ec;
  // Eight files at most keep the run short. increment sets `ec` anew, so an error left by a query
  // on one file does not end the walk, but a failure to advance does.
  for (auto it = fs::recursive_directory_iterator("/usr/share/doc", fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator() && files.size() < 8; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For a gzipped manual the limit applies to the packed size. When file_size fails it returns
    // the largest possible value, so such a file is skipped too.
    if (!it->is_regular_file(ec) || it->file_size(ec) > (32u << 20)) continue;
    // The length check comes first because size() - 4 would wrap around for a shorter name.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
      files.push_back(it->path().string());
    } else if (name.size() > 7 && name.compare(name.size() - 7, 7, ".pdf.gz") == 0) {
      gzFile gz = gzopen(it->path().c_str(), "rb");
      if (!gz) continue;
      std::string bytes;
      char buf[65536];
      // gzread returns 0 at the end and a negative number on an error; either ends the loop.
      for (int got; (got = gzread(gz, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(got));
      gzclose(gz);
      // The number of files so far gives a unique name, since manuals from different folders may
      // share theirs.
      files.push_back(dir.File(std::to_string(files.size()) + ".pdf"));
      WriteFile(files.back(), bytes);
    }
  }
  if (files.empty()) GTEST_SKIP() << "no PDF under /usr/share/doc";
  for (const auto& f : files) {
    TDocumentInfo info(f);
    EXPECT_EQ(info.Error, "") << f;
    const int32_t expected = QpdfPageCount(f);
    // Without qpdf there is no number to compare with, so the count must merely be positive.
    if (expected >= 0) EXPECT_EQ(info.PageCount, expected) << f;
    else EXPECT_GT(info.PageCount, 0) << f;
    EXPECT_FALSE(info.MetaCreatedWith.empty() && info.MetaTitle.empty()) << f << ": no document information";
  }
}

TEST(DocumentInfoPDF, XmpFillsWhatInfoLacks) {
  TempDir dir;
  const std::string xmp =
      "<x:xmpmeta><dc:creator><rdf:Seq><rdf:li>Xmp Author</rdf:li></rdf:Seq></dc:creator>"
      "<xmp:CreateDate>2021-02-03T04:05:06Z</xmp:CreateDate></x:xmpmeta>";
  // The Info dictionary has a title but no author or dates, so those can come only from the XMP
  // stream that the catalog's Metadata entry names.
  WriteFile(dir.File("x.pdf"),
            MakePdf({"<< /Type /Catalog /Metadata 2 0 R >>",
                     "<< /Type /Metadata /Length " + std::to_string(xmp.size()) + " >>\nstream\n" + xmp + "\nendstream",
                     "<< /Title <FEFF00480069> /Trapped /False >>"},
                    "/Root 1 0 R /Info 3 0 R"));
  TDocumentInfoPDF pdf(dir.File("x.pdf"));
  EXPECT_EQ(pdf.MetaTitle, "Hi");
  EXPECT_EQ(pdf.MetaAuthor, "Xmp Author");
  // The XMP date is brought into the form of the other PDF dates: the T becomes a space and the Z
  // is dropped.
  EXPECT_EQ(pdf.MetaCreated, "2021-02-03 04:05:06");
  EXPECT_EQ(pdf.MetaModified, "");
}

TEST(DocumentInfoPDF, StringsAndDates) {
  // An odd last hex digit is padded with 0, so "2" becomes 0x20, a space. D83D DE00 is a surrogate
  // pair for one character, U+1F600. In the \000A row the escape is resolved before the UTF-16
  // mark is considered: FE FF 00 41 gives "A".
  const std::pair<const char*, const char*> strings[] = {
      {"<FEFF00480069>", "Hi"},
      {"<FEFFD83DDE00>", "\xF0\x9F\x98\x80"},
      {"<48 69 2>", "Hi "},
      {"(a\\(b\\)c)", "a(b)c"},
      {"(nested (parens) ok)", "nested (parens) ok"},
      {"(Caf\\351)", "Caf\xC3\xA9"},
      {"(line\\\njoined\\n)", "linejoined\n"},
      {"(\xFE\xFF\\000A)", "A"},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : strings) EXPECT_EQ(TDocumentInfoPDF::DecodeString(in), out) << in;
  // The zone is dropped, not applied: 10:30 at +02'00' stays 10:30. Parts that are missing become
  // zeros, month and day included, so the result need not be a calendar date.
  const std::pair<const char*, const char*> dates[] = {
      {"D:20200503103000+02'00'", "2020-05-03 10:30:00"},
      {"D:2020", "2020-00-00 00:00:00"},
      {"", "0000-00-00 00:00:00"},
  };
  for (const auto& [in, out] : dates) EXPECT_EQ(TDocumentInfoPDF::FormatDate(in), out) << in;
}

}  // namespace
