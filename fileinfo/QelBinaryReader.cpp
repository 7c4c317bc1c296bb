#include "fileinfo/QelBinaryReader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
constexpr size_t kWindow = 16384;
}

std::unique_ptr<TBinaryReader> TBinaryReader::OpenFile(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
  // Non-blocking: opening a FIFO for reading must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<TBinaryReader> r(new TBinaryReader());
  r->FFd = fd;
  r->FSize = static_cast<int64_t>(st.st_size);
  r->FBuf.reset(new uint8_t[kWindow]);
  return r;
}

std::unique_ptr<TBinaryReader> TBinaryReader::OpenFileOrThrow(const std::string& path) {
  auto r = OpenFile(path);
  if (!r) throw EFOpenError("Unable to open file \"" + path + "\"");
  return r;
}

std::unique_ptr<TBinaryReader> TBinaryReader::FromMemory(std::string_view bytes) {
  std::unique_ptr<TBinaryReader> r(new TBinaryReader());
  r->FMem = reinterpret_cast<const uint8_t*>(bytes.data());
  r->FSize = static_cast<int64_t>(bytes.size());
  return r;
}

std::unique_ptr<TBinaryReader> TBinaryReader::FromString(std::string bytes) {
  std::unique_ptr<TBinaryReader> r(new TBinaryReader());
  r->FOwned = std::move(bytes);
  r->FMem = reinterpret_cast<const uint8_t*>(r->FOwned.data());
  r->FSize = static_cast<int64_t>(r->FOwned.size());
  return r;
}

TBinaryReader::~TBinaryReader() {
  if (FFd >= 0) ::close(FFd);
}

int64_t TBinaryReader::Seek(int64_t pos) {
  FPos = std::clamp<int64_t>(pos, 0, FSize);
  return FPos;
}

int64_t TBinaryReader::Skip(int64_t delta) {
  // Saturating: a hostile delta must not overflow the addition.
  if (delta > 0 && delta > FSize - FPos) return Seek(FSize);
  if (delta < 0 && -(delta + 1) >= FPos) return Seek(0);
  return Seek(FPos + delta);
}

namespace {
thread_local const std::atomic<bool>* tCancel = nullptr;
}  // namespace

void SetReadCancelFlag(const std::atomic<bool>* flag) { tCancel = flag; }
const std::atomic<bool>* ReadCancelFlag() { return tCancel; }

size_t TBinaryReader::FillFrom(int64_t pos, void* dst, size_t n) {
  if (FMem) {
    std::memcpy(dst, FMem + pos, n);
    return n;
  }
  auto* out = static_cast<uint8_t*>(dst);
  size_t done = 0;
  while (done < n) {
    if (tCancel && tCancel->load(std::memory_order_relaxed)) throw EReadCanceled("Read canceled");
    const int64_t at = pos + static_cast<int64_t>(done);
    if (at >= FBufStart && at < FBufStart + static_cast<int64_t>(FBufCount)) {
      const size_t off = static_cast<size_t>(at - FBufStart);
      const size_t k = std::min(n - done, FBufCount - off);
      std::memcpy(out + done, FBuf.get() + off, k);
      done += k;
      continue;
    }
    if (n - done >= kWindow) {  // large reads go straight to the caller
      const ssize_t got = ::pread(FFd, out + done, n - done, at);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
      continue;
    }
    const ssize_t got = ::pread(FFd, FBuf.get(), kWindow, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      FBufCount = 0;
      break;
    }
    FBufStart = at;
    FBufCount = static_cast<size_t>(got);
  }
  return done;
}

size_t TBinaryReader::ReadUpTo(void* dst, size_t n) {
  const uint64_t left = static_cast<uint64_t>(FSize - FPos);
  const size_t want = static_cast<size_t>(std::min<uint64_t>(n, left));
  if (want == 0) return 0;
  const size_t got = FillFrom(FPos, dst, want);
  FPos += static_cast<int64_t>(got);
  return got;
}

size_t TBinaryReader::ReadZeroed(void* dst, size_t n) {
  std::memset(dst, 0, n);
  return ReadUpTo(dst, n);
}

void TBinaryReader::ReadExact(void* dst, size_t n) {
  if (ReadUpTo(dst, n) != n) throw EReadError("Stream read error");
}

std::string TBinaryReader::ReadBytes(uint64_t n, uint64_t cap) {
  if (n > cap || !CanRead(n)) throw ELengthError("Length " + std::to_string(n) + " beyond the data");
  std::string out(static_cast<size_t>(n), '\0');
  ReadExact(out.data(), out.size());
  return out;
}

std::string TBinaryReader::ReadBytesUpTo(uint64_t n) {
  const uint64_t want = std::min<uint64_t>(n, static_cast<uint64_t>(Remaining()));
  std::string out(static_cast<size_t>(want), '\0');
  out.resize(ReadUpTo(out.data(), out.size()));
  return out;
}

uint8_t TBinaryReader::ReadU8() {
  uint8_t b = 0;
  ReadExact(&b, 1);
  return b;
}
uint16_t TBinaryReader::ReadU16LE() {
  uint8_t b[2];
  ReadExact(b, 2);
  return GetU16LE(b);
}
uint16_t TBinaryReader::ReadU16BE() {
  uint8_t b[2];
  ReadExact(b, 2);
  return GetU16BE(b);
}
uint32_t TBinaryReader::ReadU24BE() {
  uint8_t b[3];
  ReadExact(b, 3);
  return GetU24BE(b);
}
uint32_t TBinaryReader::ReadU32LE() {
  uint8_t b[4];
  ReadExact(b, 4);
  return GetU32LE(b);
}
uint32_t TBinaryReader::ReadU32BE() {
  uint8_t b[4];
  ReadExact(b, 4);
  return GetU32BE(b);
}
uint64_t TBinaryReader::ReadU64LE() {
  uint8_t b[8];
  ReadExact(b, 8);
  return GetU64LE(b);
}
uint64_t TBinaryReader::ReadU64BE() {
  uint8_t b[8];
  ReadExact(b, 8);
  return GetU64BE(b);
}

int64_t RoundHalfEven64(double value) {
  if (!std::isfinite(value)) return 0;
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (value >= 9223372036854775808.0 || value < -9223372036854775808.0) return 0;
  const double r = std::nearbyint(value);  // default mode: halves to even
  if (r >= 9223372036854775808.0) return 0;
  return static_cast<int64_t>(r);
}

int32_t RoundHalfEven32(double value) {
  if (!std::isfinite(value)) return 0;
  const double r = std::nearbyint(value);
  if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) return 0;
  return static_cast<int32_t>(r);
}
