#pragma once
// Takes one named entry out of a ZIP archive (the XML parts of office and
// e-book files). The archive format is handled by minizip from zlib; this
// class drives it and refuses entries beyond kMaxEntrySize, by the size the
// archive declares and by the bytes actually inflated (the declared size can
// lie).
#include <cstdint>
#include <string>

#include "fileinfo/QelBinaryReader.h"

// A bad archive, an unsupported compression method or a check-sum mismatch.
class EZipError : public EFileInfoError {
 public:
  using EFileInfoError::EFileInfoError;
  const char* ClassName() const override { return "EZipError"; }
};

class TZipFileExtractor {
 public:
  // Metadata parts are a few KiB; anything near this is no metadata.
  static constexpr int64_t kMaxEntrySize = int64_t{16} << 20;

  explicit TZipFileExtractor(std::string archiveFileName) : FArchiveFileName(std::move(archiveFileName)) {}

  // The whole content of the entry, compared by name without regard to ASCII
  // letter case; when several match, the last in the directory wins. Empty
  // for a missing, empty or directory entry. Raises EZipError (bad archive,
  // method, check sum), ELengthError (entry too large) or EFOpenError.
  std::string ExtractFileToString(const std::string& entryName);

  const std::string& ArchiveFileName() const { return FArchiveFileName; }

 private:
  std::string FArchiveFileName;
};
