#pragma once
// Metadata and statistics of document files: PDF, RTF, DOCX, ODT, EPUB and
// HTML (DOC files are accepted without reading anything).
#include <cstdint>
#include <string>

enum class TDocumentInfoFormat { difUnknow, difPDF, difRTF, difDOCX, difODT, difDOC, difHTML, difEPUB };

// difPDF or difRTF by the first bytes, else difUnknow. EFOpenError when the
// file cannot be opened.
TDocumentInfoFormat GetDocumentFormatFromHeader(const std::string& fileName);

class TDocumentInfo {
 public:
  // RTF metadata sits in the info group near the start; no more is read.
  static constexpr int64_t kMaxRTFBytes = int64_t{1} << 20;

  explicit TDocumentInfo(const std::string& fileName = std::string());

  void Clear();
  bool LoadFromFile(const std::string& fileName);

  bool ReadPDF(const std::string& fileName);
  bool ReadRTF(const std::string& fileName);
  bool ReadDOCX(const std::string& fileName);
  bool ReadODT(const std::string& fileName);
  bool ReadEPUB(const std::string& fileName);
  bool ReadDOC(const std::string& fileName);
  bool ReadHTML(const std::string& fileName);

  std::string FileName;
  TDocumentInfoFormat Format = TDocumentInfoFormat::difUnknow;
  std::string MetaApplication, MetaAuthor, MetaCreated, MetaCreatedWith, MetaKeywords, MetaModified, MetaPrinted,
      MetaTitle, MetaSubject, MetaDescription, Language;
  int32_t PageCount = 0, ParagraphCount = 0, WordCount = 0, CharCountWithSpaces = 0, CharCountWithoutSpaces = 0,
          EditingTime = 0, Revision = 0;
  std::string PDFVersion;
  std::string Error;
  int32_t Tag = 0;
};
