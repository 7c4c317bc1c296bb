#include "fileinfo/documents/QelZIPObjects.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <strings.h>

namespace {

struct ZipCloser {
  unzFile f;
  ~ZipCloser() {
    if (f) unzClose(f);
  }
};

bool SameEntryName(const char* stored, const std::string& wanted) {
  return strcasecmp(stored, wanted.c_str()) == 0;
}

}  // namespace

std::string TZipFileExtractor::ExtractFileToString(const std::string& entryName) {
  // Only regular files: opening a FIFO would wait for a writer.
  struct stat st {};
  if (stat(FArchiveFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw EFOpenError("Cannot open archive \"" + FArchiveFileName + "\"");
  ZipCloser zip{unzOpen64(FArchiveFileName.c_str())};
  if (!zip.f) throw EZipError("\"" + FArchiveFileName + "\" is no ZIP archive");

  std::string result;
  int rc = unzGoToFirstFile(zip.f);
  while (rc == UNZ_OK) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.f, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
      throw EZipError("Damaged ZIP directory");
    if (info.size_filename < sizeof(name) && SameEntryName(name, entryName)) {
      if (info.uncompressed_size > static_cast<uint64_t>(kMaxEntrySize))
        throw ELengthError("ZIP entry \"" + entryName + "\" is too large");
      if (unzOpenCurrentFile(zip.f) != UNZ_OK) throw EZipError("Cannot read ZIP entry \"" + entryName + "\"");
      std::string data;
      data.reserve(static_cast<size_t>(info.uncompressed_size));
      char buf[16384];
      for (;;) {
        int got = unzReadCurrentFile(zip.f, buf, sizeof(buf));
        if (got < 0) {
          unzCloseCurrentFile(zip.f);
          throw EZipError("Damaged ZIP entry \"" + entryName + "\"");
        }
        if (got == 0) break;
        if (static_cast<int64_t>(data.size()) + got > kMaxEntrySize) {
          unzCloseCurrentFile(zip.f);
          throw ELengthError("ZIP entry \"" + entryName + "\" inflates beyond its limit");
        }
        data.append(buf, static_cast<size_t>(got));
      }
      int closeRc = unzCloseCurrentFile(zip.f);
      if (closeRc == UNZ_CRCERROR) throw EZipError("Check sum mismatch in ZIP entry \"" + entryName + "\"");
      if (closeRc != UNZ_OK) throw EZipError("Damaged ZIP entry \"" + entryName + "\"");
      result = std::move(data);
    }
    rc = unzGoToNextFile(zip.f);
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) throw EZipError("Damaged ZIP directory");
  return result;
}
