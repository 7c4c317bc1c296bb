#include "hash/QelHashDispatch.h"

#include "core/QelNumbers.h"
#include "core/QelPseudoFiles.h"
#include "core/WholeFileReads.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

std::string FinishText(std::string AHex, int32_t ABase) {
  if (ABase == 16 || AHex.empty()) return AHex;
  return ConvertBase(AHex, 16, ABase);
}

std::string SystemError(const std::string& AWhat, const std::string& AFileName, int AErrno) {
  return AWhat + " \"" + AFileName + "\": " + strerror(AErrno);
}

// Closes the descriptor it holds.
struct FdGuard {
  int fd;
  ~FdGuard() { ::close(fd); }
};

// Files are read straight into one buffer that the hash consumes in place:
// one whole-file read at a time, no larger than the file needs. Larger reads
// cost more kernel time per byte (the copy leaves the processor's cache
// before the hash reads it).
constexpr size_t kFileChunk = kWholeFileReadSize;

}  // namespace

std::unique_ptr<THashBase> CreateHashForAlgorithmId(int32_t AAlgorithmId) {
  switch (AAlgorithmId) {
    case 1000: return std::make_unique<THashAdler32>();
    case 1001: return std::make_unique<THashWhirlPool>();
    case 2001: return std::make_unique<THashCRC32_BZIP2_REVERSED>();
    case 2002: return std::make_unique<THashCRC32_PKZIP>();
    case 2003: return std::make_unique<THashCRC32_PKZIP_REVERSED>();
    case 3001: return std::make_unique<THashGost>();
    case 5001: return std::make_unique<THashMD2>();
    case 5002: return std::make_unique<THashMD4>();
    case 5003: return std::make_unique<THashMD5>();
    case 6000: return std::make_unique<THashRIPEMD>();
    case 6001: return std::make_unique<THashRIPEMD128>();
    case 6002: return std::make_unique<THashRIPEMD160>();
    case 6003: return std::make_unique<THashRIPEMD256>();
    case 6004: return std::make_unique<THashRIPEMD320>();
    case 7001: return std::make_unique<THashSHA1>();
    case 7002: return std::make_unique<THashSHA2_224>();
    case 7003: return std::make_unique<THashSHA2_256>();
    case 7004: return std::make_unique<THashSHA2_384>();
    case 7005: return std::make_unique<THashSHA2_512>();
    case 7006: return std::make_unique<THashSHA3_224>();
    case 7007: return std::make_unique<THashSHA3_256>();
    case 7008: return std::make_unique<THashSHA3_384>();
    case 7009: return std::make_unique<THashSHA3_512>();
    default: return nullptr;
  }
}

std::string GetStringHash(const std::string& AText, int32_t AAlgorithmId, int32_t ABase) {
  const auto hash = CreateHashForAlgorithmId(AAlgorithmId);
  if (!hash) return {};
  return FinishText(hash->HashString(AText, THashEncoding::heUTF8)->ToString(), ABase);
}

std::string GetStreamHash(std::istream* AStream, int32_t AAlgorithmId, int32_t ABase) {
  const auto hash = CreateHashForAlgorithmId(AAlgorithmId);
  if (!hash) return {};
  return FinishText(hash->HashStream(AStream, -1)->ToString(), ABase);
}

std::string GetFileHash(const std::string& AFileName, int32_t AAlgorithmId, int32_t ABase) {
  return GetFileHash(AFileName, AAlgorithmId, ABase, nullptr);
}

std::string GetFileHash(const std::string& AFileName, int32_t AAlgorithmId, int32_t ABase,
                        const std::atomic<bool>* ACancel) {
  if (!CreateHashForAlgorithmId(AAlgorithmId)) return {};
  // Only regular files: a FIFO would block the reader and a device may never end.
  struct stat st {};
  if (::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const int fd = ::open(AFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    throw EHashReadError(SystemError("cannot open", AFileName, errno));
  }
  const FdGuard guard{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return {};  // replaced after the first look
  // The kernel's pseudo files have no contents to sum, and some read on
  // without end: they get no sum.
  if (IsPseudoFileSystemFile(fd)) return {};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  const auto hash = CreateHashForAlgorithmId(AAlgorithmId);
  hash->Initialize();
  const size_t want = opened.st_size > 0 ? static_cast<size_t>(opened.st_size) + 1 : 4096;  // + 1: see the end at once
  TBytes chunk(std::min(kFileChunk, std::max<size_t>(want, 4096)));
  for (;;) {
    if (ACancel && ACancel->load(std::memory_order_relaxed)) return {};
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EHashReadError(SystemError("cannot read", AFileName, errno));
    }
    if (n == 0) break;
    hash->TransformBytes(chunk, 0, static_cast<int32_t>(n));
  }
  return FinishText(hash->TransformFinal()->ToString(), ABase);
}

std::string HashConvertBase(const std::string& AText, int32_t ASourceBase, int32_t ATargetBase) {
  if (ASourceBase < 2 || ASourceBase > 62 || ATargetBase < 2 || ATargetBase > 62) return {};
  // Only the digits of the source base count, and leading zeros add nothing
  // even when both bases are the same.
  std::string digits;
  for (char c : AText) {
    if (ASourceBase <= 36 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum || DigitValue(c) >= ASourceBase) continue;
    if (digits.empty() && c == '0') continue;
    digits += c;
  }
  return ConvertBase(digits, ASourceBase, ATargetBase);
}
