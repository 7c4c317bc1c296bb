#pragma once
// Version, page count and document information of a PDF file, without a full
// PDF parser: the cross-reference data is followed from the end of the file
// backwards (tables and streams, along the Prev chain), then the Info
// dictionary, the catalog and, for fields still empty, an uncompressed XMP
// packet are read.
//
// Every number from the file is bounded before use: object numbers by
// kMaxObjectNumber (entries kept sparsely), stream lengths by the bytes left,
// inflated cross-reference data by kMaxInflated, every object or section read
// by kMaxReadBytes and all of them together by kMaxReadTotal, and the Prev
// chain by the offsets already visited. The page count comes from the page
// tree when the trailer leads there; only otherwise are page objects counted
// in the raw bytes, over the first kMaxPageScanBytes.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/QelBasic.h"
#include "core/QelBasicDates.h"
#include "fileinfo/QelBinaryReader.h"

struct TXRefTrailer {
  int64_t Prev = 0;
  int32_t Info = 0;
  int64_t Length = 0;
  int32_t Root = 0;
  int32_t Predictor = 0;
  std::vector<int64_t> W;
  std::vector<int64_t> Index;
};

class TDocumentInfoPDF {
 public:
  static constexpr int32_t kMaxObjectNumber = 8388607;
  static constexpr int64_t kMaxReadBytes = int64_t{4} << 20;
  static constexpr int64_t kMaxInflated = int64_t{16} << 20;
  static constexpr int32_t kMaxSections = 1024;
  static constexpr int64_t kMaxReadTotal = int64_t{64} << 20;
  static constexpr int64_t kMaxPageScanBytes = int64_t{64} << 20;

  explicit TDocumentInfoPDF(const std::string& fileName = std::string(), bool readOutMetaInfo = true);

  void Clear();
  // False only when the file does not exist (or is no regular file). Read
  // errors (a stream length beyond the end of the file) raise EFileInfoError.
  bool ReadFromFile(const std::string& fileName);
  // The same over any reader (memory for the fuzz target); always true.
  bool ReadFromReader(std::unique_ptr<TBinaryReader> reader);

  TDateTime MetaCreatedAsDateTime() const;
  TDateTime MetaModifiedAsDateTime() const;

  std::string FileName;
  int32_t PageCount = 0;
  std::string MetaApplication, MetaAuthor, MetaCreated, MetaCreatedWith, MetaKeywords, MetaModified, MetaTitle,
      MetaSubject, PDFVersion;
  int32_t Tag = 0;
  bool ReadOutMetaInfo = true;

  // Exposed for tests: the decoded value of a PDF string token as written in
  // a file (literal "(...)" or hexadecimal "<...>"), as UTF-8.
  static std::string DecodeString(std::string_view token);
  // "D:20200503103000+02'00'" -> "2020-05-03 10:30:00".
  static std::string FormatDate(std::string_view value);

 private:
  void CountPages();
  void ReadHeader();
  void ReadMetaInfo();  // also without ReadOutMetaInfo: the page count
  void ReadXref(int64_t offset);
  std::string ReadXrefSection(int64_t offset);
  int64_t ReadXrefTable(const std::string& text);
  int64_t ReadXrefStream(int64_t offset, const std::string& text);
  bool DecompressStream(int64_t dataStart, int64_t length, bool deflated, std::string& out);
  void AddXrefEntry(int64_t objectNumber, int64_t offset);
  void SetInfoAndRoot(const TXRefTrailer& t);
  std::string ReadObject(int32_t objectNumber);
  std::string ReadCompressedObject(int32_t objectNumber);
  void ReadInfo(int32_t objectNumber);
  void ReadRoot(int32_t objectNumber);
  void ReadXMP(int32_t objectNumber);
  // Reads from offset until `stop` appears (searching only the new bytes and
  // an overlap), a short piece arrives or kMaxReadBytes are read.
  std::string ReadUntil(int64_t offset, std::string_view stop, bool& found);

  std::unique_ptr<TBinaryReader> FReader;
  std::map<int32_t, int64_t> FObjects;  // sparse: only filled entries
  // Objects inside object streams: stream object number and index.
  std::map<int32_t, std::pair<int32_t, uint64_t>> FCompressed;
  int32_t FInfoObj = 0, FRootObj = 0, FMetadataObj = 0;
  bool FCountFromTree = false;
  int64_t FReadLeft = kMaxReadTotal;  // what ReadUntil may still read
};
