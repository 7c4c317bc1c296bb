/*
 * Pulls one named entry at a time out of a ZIP archive held by a TBinaryReader.
 * ExtractFileToString opens or rewinds the reader, hands minizip a table of callbacks over it,
 * walks the directory to the first matching name and inflates that entry into a string. Read
 * failures reach minizip as short reads, so ThrowIfCanceled runs after its calls to tell a cancel
 * from damage. The reader and FInflated outlive a call, so the total limit spans all extractions
 * from one object.
 */
#include "fileinfo/documents/QelZIPObjects.h"

#include <minizip/unzip.h>
#include <strings.h>

namespace {

// Closes the minizip handle on every way out of the extraction, exceptions included; a null handle
// from a failed open is left alone.
struct ZipCloser {
  unzFile f;
  ~ZipCloser() {
    if (f) unzClose(f);
  }
};

bool SameEntryName(const char* stored, const std::string& wanted) {
  return strcasecmp(stored, wanted.c_str()) == 0;
}

// minizip's file functions over a TBinaryReader passed as the opaque value;
// the reader belongs to the extractor, so closing does nothing.
TBinaryReader* ReaderOf(voidpf opaque) { return static_cast<TBinaryReader*>(opaque); }

voidpf ZCALLBACK ZOpen(voidpf opaque, const void*, int) { return opaque; }

// minizip is C: nothing may be thrown through it. A failed or canceled read
// is a short read there; the extractor raises the cancel after minizip returns.
uLong ZCALLBACK ZRead(voidpf opaque, voidpf, void* buf, uLong size) {
  try {
    return static_cast<uLong>(ReaderOf(opaque)->ReadUpTo(buf, static_cast<size_t>(size)));
  } catch (...) {
    return 0;
  }
}

// Must come before a format error is raised, or a canceled read would be reported as a damaged
// archive.
void ThrowIfCanceled() {
  const std::atomic<bool>* cancel = ReadCancelFlag();
  if (cancel && cancel->load(std::memory_order_relaxed)) throw EReadCanceled("Read canceled");
}

uLong ZCALLBACK ZWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK ZTell(voidpf opaque, voidpf) { return static_cast<ZPOS64_T>(ReaderOf(opaque)->Position()); }

long ZCALLBACK ZSeek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  TBinaryReader* r = ReaderOf(opaque);
  const uint64_t size = static_cast<uint64_t>(r->Size());
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = static_cast<uint64_t>(r->Position()); break;
    case ZLIB_FILEFUNC_SEEK_END: base = size; break;
    default: return -1;
  }
  // Outside the file is an error for minizip, not a clamped position.
  if (offset > size || base > size - offset) return -1;
  // The test above subtracts instead of adding, so no sum can wrap: with size 100 and offset 30,
  // base 70 passes and base 71 is refused.
  r->Seek(static_cast<int64_t>(base + offset));
  return 0;
}

int ZCALLBACK ZClose(voidpf, voidpf) { return 0; }
int ZCALLBACK ZError(voidpf, voidpf) { return 0; }

}  // namespace

TZipFileExtractor::TZipFileExtractor(std::string archiveFileName) : FArchiveFileName(std::move(archiveFileName)) {}

TZipFileExtractor::TZipFileExtractor(std::unique_ptr<TBinaryReader> reader) : FReader(std::move(reader)) {}

TZipFileExtractor::~TZipFileExtractor() = default;

std::string TZipFileExtractor::ExtractFileToString(const std::string& entryName) {
  // Regular files only, opened non-blocking: a FIFO put in the archive's
  // place is refused here and cannot make a later open wait for a writer.
  if (!FReader) {
    FReader = TBinaryReader::OpenFile(FArchiveFileName);
    if (!FReader) throw EFOpenError("Cannot open archive \"" + FArchiveFileName + "\"");
  }
  FReader->Seek(0);
  zlib_filefunc64_def io{};
  io.zopen64_file = ZOpen;
  io.zread_file = ZRead;
  io.zwrite_file = ZWrite;
  io.ztell64_file = ZTell;
  io.zseek64_file = ZSeek;
  io.zclose_file = ZClose;
  io.zerror_file = ZError;
  io.opaque = FReader.get();
  ZipCloser zip{unzOpen2_64(FArchiveFileName.c_str(), &io)};
  ThrowIfCanceled();
  if (!zip.f) throw EZipError("\"" + FArchiveFileName + "\" is no ZIP archive");

  int rc = unzGoToFirstFile(zip.f);
  for (int64_t walked = 0; rc == UNZ_OK; rc = unzGoToNextFile(zip.f)) {
    if (++walked > kMaxDirectoryEntries) throw ELengthError("ZIP directory is too long");
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.f, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) {
      ThrowIfCanceled();
      throw EZipError("Damaged ZIP directory");
    }
    // minizip ends the name with a NUL only when it is shorter than the buffer, so longer names
    // are skipped before the comparison could run past it.
    if (info.size_filename >= sizeof(name) || !SameEntryName(name, entryName)) continue;
    // Tested before the reserve below, so a false declared size cannot demand a huge allocation.
    if (info.uncompressed_size > static_cast<uint64_t>(kMaxEntrySize))
      throw ELengthError("ZIP entry \"" + entryName + "\" is too large");
    if (unzOpenCurrentFile(zip.f) != UNZ_OK) {
      ThrowIfCanceled();
      throw EZipError("Cannot read ZIP entry \"" + entryName + "\"");
    }
    std::string data;
    data.reserve(static_cast<size_t>(info.uncompressed_size));
    char buf[16384];
    for (;;) {
      const int got = unzReadCurrentFile(zip.f, buf, sizeof(buf));
      ThrowIfCanceled();
      if (got < 0) {
        unzCloseCurrentFile(zip.f);
        throw EZipError("Damaged ZIP entry \"" + entryName + "\"");
      }
      if (got == 0) break;
      // Counted before the limits are tested, so refused data uses up the archive's total too, and
      // taking the same entry twice counts twice.
      FInflated += got;
      if (static_cast<int64_t>(data.size()) + got > kMaxEntrySize) {
        unzCloseCurrentFile(zip.f);
        throw ELengthError("ZIP entry \"" + entryName + "\" inflates beyond its limit");
      }
      if (FInflated > kMaxInflatedTotal) {
        unzCloseCurrentFile(zip.f);
        throw ELengthError("ZIP archive \"" + FArchiveFileName + "\" inflates beyond its limit");
      }
      data.append(buf, static_cast<size_t>(got));
    }
    // minizip compares the check sum on closing, once the entry was read to its end; data is
    // returned only after that.
    const int closeRc = unzCloseCurrentFile(zip.f);
    if (closeRc == UNZ_CRCERROR) throw EZipError("Check sum mismatch in ZIP entry \"" + entryName + "\"");
    if (closeRc != UNZ_OK) throw EZipError("Damaged ZIP entry \"" + entryName + "\"");
    return data;
  }
  // Reaching the end of the list means no entry matched and gives an empty string; a different
  // code means the walk broke off.
  ThrowIfCanceled();
  if (rc != UNZ_END_OF_LIST_OF_FILE) throw EZipError("Damaged ZIP directory");
  return std::string();
}
