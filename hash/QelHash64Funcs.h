#pragma once
// Streaming check sums and digests: create an algorithm object, feed it bytes,
// texts or streams in any number of pieces, and take an immutable result that
// prints itself as hexadecimal text.
//
// This header holds the frame (THashBase, TBlockHash, THashBuffer, THashResult)
// and the byte routines; the algorithm classes live in the QelHash64Funcs<Topic>
// headers included at the end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;
using THashLibUInt32Array = std::vector<uint32_t>;
using THashLibUInt64Array = std::vector<uint64_t>;
using THashLibStringArray = std::vector<std::string>;
using THashLibCharArray = std::vector<char>;
using THashLibMatrixUInt32Array = std::vector<THashLibUInt32Array>;

// The text encodings a text can be hashed in. heNone stands for "no encoding":
// the text then gives no bytes.
enum class THashEncoding { heNone, heUTF8 };

// Machine byte order, fixed at compile time (the same test as storing the
// integer 1 and looking at its first byte).
inline constexpr bool IsLittleEndian = std::endian::native == std::endian::little;

// A stream that reports a read error while it is hashed.
class EHashReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class IHashResult;
using IHashResultPtr = std::shared_ptr<const IHashResult>;

// The interface of a result. Results are immutable and shared; the reference
// count of std::shared_ptr changes atomically, so results may cross threads.
class IHashResult {
public:
  virtual ~IHashResult() = default;
  virtual TBytes GetBytes() const = 0;
  virtual uint8_t GetUInt8() const = 0;
  virtual uint16_t GetUInt16() const = 0;
  virtual uint32_t GetUInt32() const = 0;
  virtual int32_t GetInt32() const = 0;
  virtual uint64_t GetUInt64() const = 0;
  virtual std::string ToString(bool AGroup) const = 0;
  virtual std::string ToString() const = 0;
  virtual bool CompareTo(const IHashResultPtr& AOther) const = 0;
  virtual int32_t GetHashCode() const = 0;
};

class THashResult final : public IHashResult {
public:
  explicit THashResult(TBytes AHash);
  // Fixed-width values are stored most significant byte first.
  explicit THashResult(uint8_t AValue);
  explicit THashResult(uint16_t AValue);
  explicit THashResult(uint32_t AValue);
  explicit THashResult(uint64_t AValue);

  TBytes GetBytes() const override { return FHash; }
  // The readers below throw std::length_error for a result of another length.
  uint8_t GetUInt8() const override;
  uint16_t GetUInt16() const override;
  uint32_t GetUInt32() const override;
  int32_t GetInt32() const override;
  uint64_t GetUInt64() const override;
  std::string ToString(bool AGroup) const override;
  std::string ToString() const override { return ToString(false); }
  bool CompareTo(const IHashResultPtr& AOther) const override;
  int32_t GetHashCode() const override;

private:
  const TBytes FHash;
};

class THashBase {
public:
  THashBase(int32_t AHashSize, int32_t ABlockSize);
  virtual ~THashBase() = default;
  THashBase(const THashBase&) = delete;
  THashBase& operator=(const THashBase&) = delete;

  virtual int32_t GetBlockSize() const { return BlockSize; }
  virtual void SetBlockSize(int32_t AValue) { BlockSize = AValue; }
  virtual int32_t GetHashSize() const { return HashSize; }
  virtual void SetHashSize(int32_t AValue) { HashSize = AValue; }
  // The object's class name, e.g. "THashMD5".
  virtual std::string Name() const;

  virtual IHashResultPtr HashString(const std::string& AText, THashEncoding AEncoding);
  virtual IHashResultPtr HashBytes(const TBytes& AData);
  // Takes ALength bytes of AData from AIndex. Any split of the input gives the
  // same result. Throws std::out_of_range for a range outside the array.
  virtual void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) = 0;
  virtual void Initialize() = 0;
  // Completes the computation; the object is initialised again afterwards.
  virtual IHashResultPtr TransformFinal() = 0;

  // ASize -1: from the current position to the end; else at most ASize bytes.
  // A null stream, or one already at its end, hashes as empty input.
  IHashResultPtr HashStream(std::istream* AStream, int64_t ASize);
  void FeedStream(std::istream* AStream, int64_t ASize);
  void TransformBytes(const TBytes& AData);

  int32_t GetBufferSize() const { return BufferSize; }

protected:
  static void CheckRange(const TBytes& AData, int32_t AIndex, int32_t ALength);

  int32_t BufferSize;
  int32_t BlockSize;
  int32_t HashSize;
};

// Holds the pending bytes of an unfinished block.
struct THashBuffer {
  TBytes Data;
  int32_t Pos = 0;

  explicit THashBuffer(int32_t ACapacity = 0);
  void Initialize();
  // Moves as many bytes as fit; advances AIndex and AProcessed, shrinks
  // ALength. Returns true when the buffer is now full.
  bool Feed(const uint8_t* ASource, int32_t ASourceLength, int32_t& AIndex, int32_t& ALength,
            uint64_t& AProcessed);
  int32_t Capacity() const { return static_cast<int32_t>(Data.size()); }
  bool IsEmpty() const { return Pos == 0; }
  bool IsFull() const { return Pos == Capacity(); }
};

// A digest that consumes fixed-size blocks. Descendants fill in Finish,
// TransformBlock and GetResult, and set their own state in Initialize.
class TBlockHash : public THashBase {
public:
  using THashBase::TransformBytes;
  void Initialize() override;
  void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) override;
  IHashResultPtr TransformFinal() override;

protected:
  TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize = -1);

  // Ends the input: padding, length fields, whatever is pending.
  virtual void Finish() = 0;
  // Processes ABlockLength bytes (always the buffer's capacity) from AIndex.
  virtual void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) = 0;
  // ACount whole blocks from AData: one virtual call per run of blocks. The
  // algorithms override it with a loop over their own compression.
  virtual void TransformBlocks(const uint8_t* AData, size_t ACount);
  virtual TBytes GetResult() = 0;

  // Pads and processes the last blocks through TransformBytes.
  void FeedPadding(const TBytes& APadding) { TransformBytes(APadding, 0, static_cast<int32_t>(APadding.size())); }

  THashBuffer Buffer;
  uint64_t ProcessedBytes = 0;
};

// Free routines of the unit.
std::string BytesToDashedHex(const TBytes& ABytes, int32_t AStart = 0, int32_t ACount = -1);
std::string BytesToHexText(const TBytes& ABytes, bool AGroup = false);
TBytes TextToBytes(const std::string& AText, THashEncoding AEncoding);
std::string BytesToText(const TBytes& ABytes, THashEncoding AEncoding);
THashLibStringArray SplitText(const std::string& AText, char ASeparator);
bool BytesEqualConstantTime(const TBytes& A, const TBytes& B);

// Word copies: ACount is a multiple of the word size. The Swap forms reverse
// the bytes inside each word (destination byte p takes source byte p xor 3,
// p xor 7 for 64-bit words); the endian forms swap only where the machine's
// order differs from the named one. Inline: the compressions call them per block.
inline void SwapCopy32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  const uint8_t* s = static_cast<const uint8_t*>(ASource) + ASourceIndex;
  uint8_t* d = static_cast<uint8_t*>(ADest) + ADestIndex;
  for (int32_t i = 0; i + 4 <= ACount; i += 4) {
    uint32_t v;
    __builtin_memcpy(&v, s + i, 4);
    v = __builtin_bswap32(v);
    __builtin_memcpy(d + i, &v, 4);
  }
}
inline void SwapCopy64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  const uint8_t* s = static_cast<const uint8_t*>(ASource) + ASourceIndex;
  uint8_t* d = static_cast<uint8_t*>(ADest) + ADestIndex;
  for (int32_t i = 0; i + 8 <= ACount; i += 8) {
    uint64_t v;
    __builtin_memcpy(&v, s + i, 8);
    v = __builtin_bswap64(v);
    __builtin_memcpy(d + i, &v, 8);
  }
}
inline void PlainCopy(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  __builtin_memcpy(static_cast<uint8_t*>(ADest) + ADestIndex, static_cast<const uint8_t*>(ASource) + ASourceIndex,
                   static_cast<size_t>(ACount));
}
inline void CopyBigEndian32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  if (IsLittleEndian) SwapCopy32(ASource, ASourceIndex, ADest, ADestIndex, ACount);
  else PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ACount);
}
inline void CopyLittleEndian32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  if (IsLittleEndian) PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ACount);
  else SwapCopy32(ASource, ASourceIndex, ADest, ADestIndex, ACount);
}
inline void CopyBigEndian64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  if (IsLittleEndian) SwapCopy64(ASource, ASourceIndex, ADest, ADestIndex, ACount);
  else PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ACount);
}
inline void CopyLittleEndian64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ACount) {
  if (IsLittleEndian) PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ACount);
  else SwapCopy64(ASource, ASourceIndex, ADest, ADestIndex, ACount);
}

// The little-endian 32-bit words of a block, read where they lie.
struct TWordsLE32 {
  const uint8_t* p;
  uint32_t operator[](int i) const {
    uint32_t v;
    __builtin_memcpy(&v, p + 4 * i, 4);
    return IsLittleEndian ? v : __builtin_bswap32(v);
  }
};

// Overwrites a local array in a way the optimiser may not drop (wiping block
// copies). Element-wide volatile stores: a library memset of a few hundred
// bytes costs more than the compression on some processors.
template <class T, size_t N>
inline void HashWipe(T (&AData)[N]) {
  volatile T* p = AData;
  for (size_t i = 0; i < N; ++i) p[i] = 0;
}

// Defines Cls::TransformBlocks as a loop over Cls's own TransformBlock; the
// qualified call is not virtual, so the compression is inlined into the loop.
#define QEL_HASH_BLOCK_RUNS(Cls)                                                      \
  void Cls::TransformBlocks(const uint8_t* AData, size_t ACount) {                    \
    const int32_t size = Buffer.Capacity();                                           \
    for (size_t i = 0; i < ACount; ++i, AData += size) Cls::TransformBlock(AData, size, 0); \
  }

#include "hash/QelHash64FuncsCRC.h"
#include "hash/QelHash64FuncsMD.h"
#include "hash/QelHash64FuncsSHA.h"
#include "hash/QelHash64FuncsRIPEMD.h"
#include "hash/QelHash64FuncsSHA3.h"
#include "hash/QelHash64FuncsGost.h"
