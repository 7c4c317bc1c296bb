#pragma once
// The one way the file-information readers look at bytes from outside.
//
// Every file they are given may be hostile: a FIFO that never delivers, a
// device that never ends, lengths that point far beyond the end. The reader
// opens regular files only (non-blocking, so a FIFO cannot hang the open),
// fixes the size once at open, clamps every seek into [0, size] and never
// allocates more than the bytes that remain. Offsets are 64-bit throughout.
//
// Two read styles, as the formats need them:
//  - ReadUpTo / ReadZeroed: a short read is no error; a fixed header record is
//    zeroed first, so missing bytes read as zeros.
//  - ReadExact and the typed Read* helpers: a short read raises EReadError.
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Base of the exceptions that readers raise; LoadFromFile of the information
// classes turns them into "Error [" + ClassName() + "]: " + message.
class EFileInfoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* ClassName() const { return "EFileInfoError"; }
};

// A read that had to deliver a fixed number of bytes came short.
class EReadError : public EFileInfoError {
 public:
  using EFileInfoError::EFileInfoError;
  const char* ClassName() const override { return "EReadError"; }
};

// A file could not be opened (missing, unreadable, or not a regular file).
class EFOpenError : public EFileInfoError {
 public:
  using EFileInfoError::EFileInfoError;
  const char* ClassName() const override { return "EFOpenError"; }
};

// A length from the file is beyond what the file can hold or a reader allows.
class ELengthError : public EFileInfoError {
 public:
  using EFileInfoError::EFileInfoError;
  const char* ClassName() const override { return "ELengthError"; }
};

// Raised by every read from a file while the calling thread's cancel flag
// is set, so a reader working through a large file stops between buffers.
class EReadCanceled : public EFileInfoError {
 public:
  using EFileInfoError::EFileInfoError;
  const char* ClassName() const override { return "EReadCanceled"; }
};
// The cancel flag of the calling thread (null: reads are never cancelled).
// Background readers install their run's flag before they read.
void SetReadCancelFlag(const std::atomic<bool>* flag);
const std::atomic<bool>* ReadCancelFlag();

class TBinaryReader {
 public:
  // Opens a regular file (symbolic links followed). Null when the path is
  // missing, is no regular file, or cannot be opened for reading.
  static std::unique_ptr<TBinaryReader> OpenFile(const std::string& path);
  // As OpenFile, but raises EFOpenError instead of returning null.
  static std::unique_ptr<TBinaryReader> OpenFileOrThrow(const std::string& path);
  // Reads from bytes the caller keeps alive for the reader's lifetime.
  static std::unique_ptr<TBinaryReader> FromMemory(std::string_view bytes);
  // Reads from its own copy of the bytes.
  static std::unique_ptr<TBinaryReader> FromString(std::string bytes);

  ~TBinaryReader();
  TBinaryReader(const TBinaryReader&) = delete;
  TBinaryReader& operator=(const TBinaryReader&) = delete;

  int64_t Size() const { return FSize; }
  int64_t Position() const { return FPos; }
  int64_t Remaining() const { return FSize - FPos; }
  bool AtEnd() const { return FPos >= FSize; }
  // True when n more bytes can be read from the current position.
  bool CanRead(uint64_t n) const { return n <= static_cast<uint64_t>(FSize - FPos); }

  // Moves to pos clamped into [0, Size()]; returns the new position.
  int64_t Seek(int64_t pos);
  // Moves by delta from the current position, clamped the same way.
  int64_t Skip(int64_t delta);
  // Seeks to Size() - back (clamped); returns the new position.
  int64_t SeekFromEnd(int64_t back) { return Seek(back >= FSize ? 0 : FSize - back); }

  // Copies up to n bytes; returns how many arrived (fewer only at the end).
  size_t ReadUpTo(void* dst, size_t n);
  // Zeroes n bytes of dst, then ReadUpTo: the fixed-header read.
  size_t ReadZeroed(void* dst, size_t n);
  // Exactly n bytes, or EReadError (the position then stands at the end).
  void ReadExact(void* dst, size_t n);
  // n bytes as a string; n is checked against the bytes that remain (and
  // the cap) before anything is allocated. ELengthError when it does not fit.
  std::string ReadBytes(uint64_t n, uint64_t cap = UINT64_MAX);
  // Up to n bytes as a string, never more than the bytes that remain.
  std::string ReadBytesUpTo(uint64_t n);

  uint8_t ReadU8();
  uint16_t ReadU16LE();
  uint16_t ReadU16BE();
  uint32_t ReadU24BE();
  uint32_t ReadU32LE();
  uint32_t ReadU32BE();
  uint64_t ReadU64LE();
  uint64_t ReadU64BE();
  int32_t ReadI32LE() { return static_cast<int32_t>(ReadU32LE()); }

 private:
  TBinaryReader() = default;
  size_t FillFrom(int64_t pos, void* dst, size_t n);

  int FFd = -1;
  const uint8_t* FMem = nullptr;
  std::string FOwned;
  int64_t FSize = 0;
  int64_t FPos = 0;
  // Small read-ahead window for files: many readers pull 4-byte fields.
  std::unique_ptr<uint8_t[]> FBuf;
  int64_t FBufStart = 0;
  size_t FBufCount = 0;
};

// Fixed-width fields of a byte record.
inline uint16_t GetU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint16_t GetU16BE(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t GetU24BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}
inline uint32_t GetU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint32_t GetU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline uint64_t GetU64LE(const uint8_t* p) {
  return static_cast<uint64_t>(GetU32LE(p)) | (static_cast<uint64_t>(GetU32LE(p + 4)) << 32);
}
inline uint64_t GetU64BE(const uint8_t* p) {
  return (static_cast<uint64_t>(GetU32BE(p)) << 32) | static_cast<uint64_t>(GetU32BE(p + 4));
}
inline bool BytesAre(const uint8_t* p, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (p[i] != static_cast<uint8_t>(text[i])) return false;
  return true;
}

// Rounds halves to even. Values that are not finite or do not fit the target
// give 0, so a hostile double never reaches an undefined conversion.
int64_t RoundHalfEven64(double value);
int32_t RoundHalfEven32(double value);
