#pragma once
// Takes named entries out of a ZIP archive (the XML parts of office and
// e-book files). The archive format is handled by minizip from zlib; this
// class drives it over the bounded reader's own descriptor (so the file that
// was checked to be regular is the file that is read, and nothing can block),
// and bounds the work: entries beyond kMaxEntrySize are refused, by the size
// the archive declares and by the bytes actually inflated (the declared size
// can lie), all entries taken from one archive together inflate to at most
// kMaxInflatedTotal, and the directory walk stops after kMaxDirectoryEntries.
#include <cstdint>
#include <memory>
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
  static constexpr int64_t kMaxInflatedTotal = int64_t{32} << 20;
  static constexpr int64_t kMaxDirectoryEntries = int64_t{1} << 18;

  // The archive is opened at the first extraction and stays open.
  explicit TZipFileExtractor(std::string archiveFileName);
  // Reads the archive from an open reader (memory for the fuzz target).
  explicit TZipFileExtractor(std::unique_ptr<TBinaryReader> reader);
  ~TZipFileExtractor();

  // The whole content of the entry, compared by name without regard to ASCII
  // letter case; when several match, the first in the directory is taken.
  // Empty for a missing, empty or directory entry. Raises EZipError (bad
  // archive, method, check sum), ELengthError (entry or archive inflates too
  // far, directory too long) or EFOpenError.
  std::string ExtractFileToString(const std::string& entryName);

  const std::string& ArchiveFileName() const { return FArchiveFileName; }
  // Bytes inflated so far from this archive.
  int64_t InflatedTotal() const { return FInflated; }

 private:
  std::string FArchiveFileName;
  std::unique_ptr<TBinaryReader> FReader;
  int64_t FInflated = 0;
};
