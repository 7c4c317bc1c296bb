/*
 * Carries the part that streaming digests share: text becomes bytes, input is cut into blocks, and
 * the digest bytes end up in an immutable result. The one-shot calls run Initialize, then
 * TransformBytes, then TransformFinal on the object itself, so they discard any input fed to it
 * before. Between calls a block digest keeps its unfinished block and a byte count, and passes
 * full blocks on to the descendant's compression. Because that state lives in the object, one
 * object can serve only one computation at a time.
 */
#include "hash/QelHash64Funcs.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Decodes UTF-8 and encodes it again: valid text comes back unchanged, every
// maximal invalid sequence becomes U+FFFD, as a platform decoder does.
std::string SanitizeUtf8(const uint8_t* p, size_t n) {
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // len stays 0 for bytes that cannot start a sequence (80 to C1, F5 to FF). lo and hi bound the
    // second byte only: they shut out overlong forms after E0 and F0, surrogates after ED, and
    // values above U+10FFFF after F4.
    size_t len = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    // Counts the bytes accepted so far. It starts at 1, so the loop moves on even after a bad lead
    // byte. E2 82 41 stops at 2, gives one U+FFFD, and 41 is then read afresh as "A".
    size_t good = 1;
    if (len != 0) {
      while (good < len && i + good < n) {
        const uint8_t b = p[i + good];
        const uint8_t l = good == 1 ? lo : 0x80, h = good == 1 ? hi : 0xBF;
        if (b < l || b > h) break;
        ++good;
      }
    }
    if (len != 0 && good == len) {
      out.append(reinterpret_cast<const char*>(p + i), len);
    } else {
      out.append("\xEF\xBF\xBD");
    }
    i += good;
  }
  return out;
}

std::string Base64Encode(const std::string& s) {
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((s.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= s.size(); i += 3) {
    const uint32_t v = (uint32_t(uint8_t(s[i])) << 16) | (uint32_t(uint8_t(s[i + 1])) << 8) | uint8_t(s[i + 2]);
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += Alphabet[(v >> 6) & 63];
    out += Alphabet[v & 63];
  }
  // One left-over byte gives two letters and "==", two give three letters and "=": "M" becomes
  // "TQ==".
  const size_t rest = s.size() - i;
  if (rest != 0) {
    uint32_t v = uint32_t(uint8_t(s[i])) << 16;
    if (rest == 2) v |= uint32_t(uint8_t(s[i + 1])) << 8;
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

uint64_t ReadBigEndian(const TBytes& b, size_t want, const char* what) {
  // The length must match exactly; a shorter or longer digest is never padded or cut to fit the
  // integer.
  if (b.size() != want) throw std::length_error(std::string(what) + ": result has " + std::to_string(b.size()) + " bytes");
  uint64_t v = 0;
  for (uint8_t x : b) v = (v << 8) | x;
  return v;
}

TBytes BigEndianBytes(uint64_t v, int n) {
  TBytes b(static_cast<size_t>(n));
  // Filled from the end, so the lowest byte lands last: 0x0102 with n = 2 gives 01 02.
  for (int i = n - 1; i >= 0; --i, v >>= 8) b[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  return b;
}

}  // namespace

// ---- THashResult ----

THashResult::THashResult(TBytes AHash) : FHash(std::move(AHash)) {}
THashResult::THashResult(uint8_t AValue) : FHash(BigEndianBytes(AValue, 1)) {}
THashResult::THashResult(uint16_t AValue) : FHash(BigEndianBytes(AValue, 2)) {}
THashResult::THashResult(uint32_t AValue) : FHash(BigEndianBytes(AValue, 4)) {}
THashResult::THashResult(uint64_t AValue) : FHash(BigEndianBytes(AValue, 8)) {}

uint8_t THashResult::GetUInt8() const { return static_cast<uint8_t>(ReadBigEndian(FHash, 1, "GetUInt8")); }
uint16_t THashResult::GetUInt16() const { return static_cast<uint16_t>(ReadBigEndian(FHash, 2, "GetUInt16")); }
uint32_t THashResult::GetUInt32() const { return static_cast<uint32_t>(ReadBigEndian(FHash, 4, "GetUInt32")); }
// The same four bytes read as two's complement: FF FF FF FF gives -1.
int32_t THashResult::GetInt32() const { return static_cast<int32_t>(ReadBigEndian(FHash, 4, "GetInt32")); }
uint64_t THashResult::GetUInt64() const { return ReadBigEndian(FHash, 8, "GetUInt64"); }

std::string THashResult::ToString(bool AGroup) const { return BytesToHexText(FHash, AGroup); }

bool THashResult::CompareTo(const IHashResultPtr& AOther) const {
  return AOther && BytesEqualConstantTime(FHash, AOther->GetBytes());
}

// Equal results give equal codes, but different ones may collide: invalid UTF-8 collapses to
// U+FFFD and letter case is folded before mixing. Use CompareTo to decide equality. An empty
// result gives 0.
int32_t THashResult::GetHashCode() const {
  std::string text = Base64Encode(SanitizeUtf8(FHash.data(), FHash.size()));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  uint32_t h = 0;
  for (char c : text) h = std::rotl(h, 5) ^ static_cast<uint8_t>(c);
  return static_cast<int32_t>(h);
}

// ---- THashBase ----

THashBase::THashBase(int32_t AHashSize, int32_t ABlockSize)
    : BufferSize(65536), BlockSize(ABlockSize), HashSize(AHashSize) {}

std::string THashBase::Name() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its answer with malloc, so it is copied into name and then released
  // with free. If demangling fails, the mangled name is returned.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  return name;
}

IHashResultPtr THashBase::HashString(const std::string& AText, THashEncoding AEncoding) {
  // The text is repaired as UTF-8 first, so a text with invalid sequences hashes differently from
  // its raw bytes given to HashBytes.
  return HashBytes(TextToBytes(AText, AEncoding));
}

IHashResultPtr THashBase::HashBytes(const TBytes& AData) {
  Initialize();
  TransformBytes(AData, 0, static_cast<int32_t>(AData.size()));
  return TransformFinal();
}

void THashBase::TransformBytes(const TBytes& AData) { TransformBytes(AData, 0, static_cast<int32_t>(AData.size())); }

void THashBase::CheckRange(const TBytes& AData, int32_t AIndex, int32_t ALength) {
  // The sum is taken in 64 bits so that a large index plus a length cannot wrap. An empty range
  // right at the end of the data is accepted.
  if (AIndex < 0 || ALength < 0 || static_cast<uint64_t>(AIndex) + static_cast<uint64_t>(ALength) > AData.size())
    throw std::out_of_range("TransformBytes: range outside the data");
}

IHashResultPtr THashBase::HashStream(std::istream* AStream, int64_t ASize) {
  Initialize();
  FeedStream(AStream, ASize);
  return TransformFinal();
}

void THashBase::FeedStream(std::istream* AStream, int64_t ASize) {
  if (AStream == nullptr || ASize < -1 || !AStream->good()) return;

  // A short read at the end must not raise, whatever the caller asked of the
  // stream; read errors still do.
  struct ExceptionMaskGuard {
    std::istream& s;
    std::ios_base::iostate saved;
    ~ExceptionMaskGuard() {
      if (!s.bad()) s.clear();  // eof/fail of the final short read; position stays at the end
      // Restoring the mask throws at once if the stream's state already has one of its bits set.
      // Leaving a destructor that way would end the program, so the exception is swallowed.
      try {
        s.exceptions(saved);
      } catch (...) {
      }
    }
  } guard{*AStream, AStream->exceptions()};
  // Only the caller's badbit setting stays active. With it, the stream's own exception reaches the
  // caller; without it, the check after the read raises EHashReadError.
  AStream->exceptions(guard.saved & std::ios_base::badbit);

  const std::streampos pos = AStream->tellg();
  // A stream that cannot report a position skips the end test and is simply read until it runs
  // dry.
  if (pos != std::streampos(-1)) {
    AStream->seekg(0, std::ios_base::end);
    const std::streampos end = AStream->tellg();
    AStream->seekg(pos);
    if (end != std::streampos(-1) && pos >= end) return;
  }

  TBytes chunk(static_cast<size_t>(BufferSize));
  int64_t total = 0;
  for (;;) {
    AStream->read(reinterpret_cast<char*>(chunk.data()), BufferSize);
    const int64_t n = AStream->gcount();
    if (AStream->bad()) throw EHashReadError("read error while hashing a stream");
    // Cuts the last chunk to the limit: for ASize 70000 the first pass takes 65536 bytes and the
    // second 4464. With ASize -1 the loop ends at a short read instead.
    if (ASize >= 0 && total + n >= ASize) {
      TransformBytes(chunk, 0, static_cast<int32_t>(ASize - total));
      break;
    }
    if (n > 0) TransformBytes(chunk, 0, static_cast<int32_t>(n));
    total += n;
    if (n < BufferSize) break;
  }
}

// ---- THashBuffer ----

THashBuffer::THashBuffer(int32_t ACapacity) : Data(static_cast<size_t>(ACapacity)) { Initialize(); }

void THashBuffer::Initialize() {
  Pos = 0;
  std::fill(Data.begin(), Data.end(), uint8_t(0));
}

bool THashBuffer::Feed(const uint8_t* ASource, int32_t ASourceLength, int32_t& AIndex, int32_t& ALength,
                       uint64_t& AProcessed) {
  if (ASourceLength == 0 || ALength == 0) return false;
  // Takes what fits: with capacity 64, Pos 60 and ALength 10, four bytes move, six remain and the
  // result is true. The range is not checked here, so the caller must have done it.
  const int32_t n = std::min(Capacity() - Pos, ALength);
  __builtin_memcpy(Data.data() + Pos, ASource + AIndex, static_cast<size_t>(n));
  Pos += n;
  AIndex += n;
  AProcessed += static_cast<uint64_t>(n);
  ALength -= n;
  return IsFull();
}

// ---- TBlockHash ----

TBlockHash::TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize)
    : THashBase(AHashSize, ABlockSize), Buffer(ABufferSize == -1 ? ABlockSize : ABufferSize) {}

void TBlockHash::Initialize() {
  // A descendant's override must reset these as well, or pending bytes and the count would run
  // into the next input.
  Buffer.Initialize();
  ProcessedBytes = 0;
}

void TBlockHash::TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) {
  CheckRange(AData, AIndex, ALength);
  const uint8_t* data = AData.data();
  const int32_t size = static_cast<int32_t>(AData.size());
  const int32_t capacity = Buffer.Capacity();
  // A pending block is completed first, whole blocks are then taken straight from the caller's
  // array, and the tail is kept. With capacity 64, Pos 10 and 200 bytes: 54 fill the buffer, 128
  // go directly, 18 stay.
  if (!Buffer.IsEmpty()) {
    if (Buffer.Feed(data, size, AIndex, ALength, ProcessedBytes)) {
      // Only Pos is reset; old bytes remain in Data beyond it until overwritten or initialised.
      Buffer.Pos = 0;
      TransformBlock(Buffer.Data.data(), capacity, 0);
    }
  }
  // If the buffer is still part full, ALength is 0 by now, so no block can overtake pending bytes.
  if (ALength >= capacity) {
    const int32_t blocks = ALength / capacity;
    const int32_t bytes = blocks * capacity;
    // Feed counts its own bytes; these bypass it. Padding sent through TransformBytes is counted
    // too, so a Finish that needs the message length must read it before padding.
    ProcessedBytes += static_cast<uint64_t>(bytes);
    TransformBlocks(data + AIndex, static_cast<size_t>(blocks));
    AIndex += bytes;
    ALength -= bytes;
  }
  if (ALength > 0) Buffer.Feed(data, size, AIndex, ALength, ProcessedBytes);
}

void TBlockHash::TransformBlocks(const uint8_t* AData, size_t ACount) {
  const int32_t capacity = Buffer.Capacity();
  for (size_t i = 0; i < ACount; ++i, AData += capacity) TransformBlock(AData, capacity, 0);
}

IHashResultPtr TBlockHash::TransformFinal() {
  Finish();
  // The result must be taken before Initialize, which resets the state it is computed from.
  TBytes result = GetResult();
  Initialize();
  return std::make_shared<THashResult>(std::move(result));
}

// ---- free routines ----

std::string BytesToDashedHex(const TBytes& ABytes, int32_t AStart, int32_t ACount) {
  const int64_t size = static_cast<int64_t>(ABytes.size());
  // A negative count means "to the end". A start past the end leaves it negative, as 3 - 5 = -2,
  // and the next test throws.
  if (ACount < 0) ACount = static_cast<int32_t>(size - AStart);
  if (AStart < 0 || ACount < 0 || AStart + static_cast<int64_t>(ACount) > size)
    throw std::out_of_range("BytesToDashedHex: range outside the bytes");
  std::string s;
  if (ACount == 0) return s;
  s.reserve(static_cast<size_t>(ACount) * 3);
  for (int32_t i = 0; i < ACount; ++i) {
    if (i) s += '-';
    const uint8_t b = ABytes[static_cast<size_t>(AStart + i)];
    s += HexDigits[b >> 4];
    s += HexDigits[b & 15];
  }
  return s;
}

std::string BytesToHexText(const TBytes& ABytes, bool AGroup) {
  std::string s;
  s.reserve(ABytes.size() * 2 + ABytes.size() / 4);
  const bool group = AGroup && ABytes.size() > 2;
  for (size_t i = 0; i < ABytes.size(); ++i) {
    // Groups are four bytes long: six bytes print as 01020304-0506, and up to four get no dash.
    if (group && i != 0 && i % 4 == 0) s += '-';
    s += HexDigits[ABytes[i] >> 4];
    s += HexDigits[ABytes[i] & 15];
  }
  return s;
}

TBytes TextToBytes(const std::string& AText, THashEncoding AEncoding) {
  if (AEncoding == THashEncoding::heNone) return {};
  // Invalid input grows: 41 FF becomes 41 EF BF BD.
  const std::string s = SanitizeUtf8(reinterpret_cast<const uint8_t*>(AText.data()), AText.size());
  return TBytes(s.begin(), s.end());
}

std::string BytesToText(const TBytes& ABytes, THashEncoding AEncoding) {
  if (AEncoding == THashEncoding::heNone) return {};
  return SanitizeUtf8(ABytes.data(), ABytes.size());
}

THashLibStringArray SplitText(const std::string& AText, char ASeparator) {
  THashLibStringArray parts;
  // An empty text gives no parts, yet empty parts between or after separators are kept: "a,,"
  // split at the comma gives "a" and two empty strings.
  if (AText.empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t p = AText.find(ASeparator, start);
    if (p == std::string::npos) {
      parts.push_back(AText.substr(start));
      return parts;
    }
    parts.push_back(AText.substr(start, p - start));
    start = p + 1;
  }
}

bool BytesEqualConstantTime(const TBytes& A, const TBytes& B) {
  // A length difference sets bits that the loop can only add to. There is no early exit, so the
  // time depends on the lengths and not on where the bytes differ.
  size_t acc = A.size() ^ B.size();
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) acc |= static_cast<size_t>(A[i] ^ B[i]);
  return acc == 0;
}
