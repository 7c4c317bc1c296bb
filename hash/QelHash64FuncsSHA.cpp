/*
 * Computes SHA-0, SHA-1 and the SHA-2 digests on top of TBlockHash. Initialize loads the start
 * values into State, the Transform methods fold message blocks into it, Finish feeds the padding
 * that completes the last block, and GetResult writes State out big-endian, cut short for SHA-224
 * and SHA-384. Two templates hold the portable compressions; the processor-specific kernels
 * replace them when the queries of QelHashCpu.h allow it. Both kinds update the same State in
 * place, so one message may pass through either.
 */
#include "hash/QelHash64Funcs.h"
#include "hash/QelHashCpu.h"

#include <algorithm>

namespace {

// Padding with a big-endian bit count of ALengthBytes bytes (8 or 16) after a
// block of ABlock bytes.
TBytes ShaPadding(uint64_t AProcessed, int32_t APos, int32_t ABlock, int32_t ALengthBytes) {
  // The padding ends exactly on a block boundary. With 64-byte blocks and an 8-byte count the
  // limit is 56: at position 55 one pad byte precedes the count, at 56 the count no longer fits,
  // so 64 pad bytes carry it into the next block. padLength is at least 1, which leaves room for
  // the 0x80 marker.
  const int32_t limit = ABlock - ALengthBytes;
  const int32_t padLength = APos < limit ? limit - APos : 2 * ABlock - ALengthBytes - APos;
  TBytes pad(static_cast<size_t>(padLength + ALengthBytes), 0);
  pad[0] = 0x80;
  // Turning bytes into bits pushes the top three bits out of the word. The 16-byte count gets them
  // back through the high word below; the 8-byte count wraps modulo 2^64.
  const uint64_t low = AProcessed << 3;
  for (int i = 0; i < 8; ++i) pad[pad.size() - 1 - static_cast<size_t>(i)] = static_cast<uint8_t>(low >> (8 * i));
  if (ALengthBytes == 16) {
    const uint64_t high = AProcessed >> 61;
    for (int i = 0; i < 8; ++i) pad[pad.size() - 9 - static_cast<size_t>(i)] = static_cast<uint8_t>(high >> (8 * i));
  }
  return pad;
}

}  // namespace

// ---- SHA-0 and SHA-1 ----

THashSHA0::THashSHA0() : TBlockHash(20, 64, -1), State(5) { Initialize(); }

// THashSHA1 inherits these start values along with the padding and the output, and replaces only
// the compression.
void THashSHA0::Initialize() {
  State[0] = 0x67452301;
  State[1] = 0xEFCDAB89;
  State[2] = 0x98BADCFE;
  State[3] = 0x10325476;
  State[4] = 0xC3D2E1F0;
  TBlockHash::Initialize();
}

// The argument is built before FeedPadding runs, so the count and position are those of the
// message without its padding.
void THashSHA0::Finish() { FeedPadding(ShaPadding(ProcessedBytes, Buffer.Pos, 64, 8)); }

TBytes THashSHA0::GetResult() {
  TBytes result(20);
  CopyBigEndian32(State.data(), 0, result.data(), 0, 20);
  return result;
}

// The compressions keep the message schedule in a 16-word window that the
// fully unrolled rounds address with constants, so it stays in registers.
// AW is the caller's window, wiped once per run of blocks.
template <bool ARotate>
inline void Sha1Block(uint32_t* S, const uint8_t* AData, uint32_t (&w)[16]) {
  CopyBigEndian32(AData, 0, w, 0, 64);
  uint32_t v[5] = {S[0], S[1], S[2], S[3], S[4]};
#pragma GCC unroll 80
  for (int t = 0; t < 80; ++t) {
    uint32_t x;
    if (t < 16) {
      x = w[t];
    } else {
      // Modulo 16 these are the words 3, 8, 14 and 16 rounds back: round 16 reads slots 13, 8, 2
      // and 0. Slot 0 is then overwritten, as no later round needs the oldest word.
      x = w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15];
      // This rotation is the whole difference between SHA-1 and SHA-0.
      if (ARotate) x = std::rotl(x, 1);
      w[t & 15] = x;
    }
    // v[(5 - t % 5) % 5] plays a, the next ones b, c, d, e.
    uint32_t& a = v[(80 - t) % 5];
    // The roles move instead of the values: v[4] is e in round 0 and a in round 1, where v[0] has
    // become b.
    uint32_t& b = v[(81 - t) % 5];
    uint32_t& c = v[(82 - t) % 5];
    uint32_t& d = v[(83 - t) % 5];
    uint32_t& e = v[(84 - t) % 5];
    uint32_t f, k;
    if (t < 20) {
      // Picks the bit of c where b is 1 and of d where b is 0.
      f = d ^ (b & (c ^ d));
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      // Bitwise majority of b, c and d.
      f = (b & c) | (d & (b | c));
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    // Reads e's old value and leaves the next round's a in its place; b, once rotated, serves as
    // the next c.
    e += std::rotl(a, 5) + f + k + x;
    b = std::rotl(b, 30);
  }
  // 80 is a multiple of 5, so a to e are back in v[0] to v[4] and line up with S.
  for (int i = 0; i < 5; ++i) S[i] += v[i];
}

void THashSHA0::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  uint32_t w[16];
  Sha1Block<false>(State.data(), AData + AIndex, w);
  HashWipe(w);
}

void THashSHA1::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  uint32_t w[16];
  Sha1Block<true>(State.data(), AData + AIndex, w);
  HashWipe(w);
}

void THashSHA1::TransformBlocks(const uint8_t* AData, size_t ACount) {
  if (HashUsesShaExtensions()) {
    Sha1CompressShaExt(State.data(), AData, ACount);
    return;
  }
  uint32_t w[16];
  for (size_t i = 0; i < ACount; ++i) Sha1Block<true>(State.data(), AData + 64 * i, w);
  HashWipe(w);
}

// ---- SHA-224 and SHA-256 ----

THashSHA2_256Base::THashSHA2_256Base(int32_t AHashSize) : TBlockHash(AHashSize, 64, -1), State(8) {}

void THashSHA2_256Base::Finish() { FeedPadding(ShaPadding(ProcessedBytes, Buffer.Pos, 64, 8)); }

template <class T, int ARounds>
inline void Sha2Block(T* S, const uint8_t* AData, T (&w)[16], const T* K) {
  if constexpr (sizeof(T) == 4)
    CopyBigEndian32(AData, 0, w, 0, 64);
  else
    CopyBigEndian64(AData, 0, w, 0, 128);
  T v[8] = {S[0], S[1], S[2], S[3], S[4], S[5], S[6], S[7]};
#pragma GCC unroll 80
  for (int t = 0; t < ARounds; ++t) {
    T x;
    if (t < 16) {
      x = w[t];
    } else {
      // Offsets 1, 14, 9 and 0 modulo 16 stand for the words 15, 2, 7 and 16 rounds back.
      const T w15 = w[(t + 1) & 15], w2 = w[(t + 14) & 15];
      T s0, s1;
      if constexpr (sizeof(T) == 4) {
        s0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
        s1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
      } else {
        s0 = std::rotr(w15, 1) ^ std::rotr(w15, 8) ^ (w15 >> 7);
        s1 = std::rotr(w2, 19) ^ std::rotr(w2, 61) ^ (w2 >> 6);
      }
      // The slot still holds the word from 16 rounds back, so adding in place both completes the
      // sum and stores the new word.
      x = w[t & 15] += s0 + w[(t + 9) & 15] + s1;
    }
    // v[(8 - t % 8) % 8] plays a, the next ones b to h.
    T& a = v[(80 - t) % 8];
    // As in SHA-1 only the roles move: v[7] is h in round 0 and a in round 1. Both round counts,
    // 64 and 80, are multiples of 8, so the final addition finds every word in its own place.
    T& b = v[(81 - t) % 8];
    T& c = v[(82 - t) % 8];
    T& d = v[(83 - t) % 8];
    T& e = v[(84 - t) % 8];
    T& f = v[(85 - t) % 8];
    T& g = v[(86 - t) % 8];
    T& h = v[(87 - t) % 8];
    T sum1, sum0;
    if constexpr (sizeof(T) == 4) {
      sum1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
      sum0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    } else {
      sum1 = std::rotr(e, 14) ^ std::rotr(e, 18) ^ std::rotr(e, 41);
      sum0 = std::rotr(a, 28) ^ std::rotr(a, 34) ^ std::rotr(a, 39);
    }
    const T t1 = h + sum1 + (g ^ (e & (f ^ g))) + K[t] + x;
    // t2 needs the old a, b and c, and t1 the old e to h, so both are complete before d and h are
    // written.
    const T t2 = sum0 + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
  }
  for (int i = 0; i < 8; ++i) S[i] += v[i];
}

void THashSHA2_256Base::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  uint32_t w[16];
  Sha2Block<uint32_t, 64>(State.data(), AData + AIndex, w, Sha256K);
  HashWipe(w);
}

void THashSHA2_256Base::TransformBlocks(const uint8_t* AData, size_t ACount) {
  if (HashUsesShaExtensions()) {
    Sha256CompressShaExt(State.data(), AData, ACount);
    return;
  }
  uint32_t w[16];
  for (size_t i = 0; i < ACount; ++i) Sha2Block<uint32_t, 64>(State.data(), AData + 64 * i, w, Sha256K);
  HashWipe(w);
}

// The base constructor only sizes State; a virtual call there would not reach this Initialize, so
// each concrete class makes it itself.
THashSHA2_224::THashSHA2_224() : THashSHA2_256Base(28) { Initialize(); }

void THashSHA2_224::Initialize() {
  State = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939, 0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};
  TBlockHash::Initialize();
}

TBytes THashSHA2_224::GetResult() {
  TBytes result(28);
  // 28 bytes are seven words; the eighth takes part in the compression but is left out of the
  // digest.
  CopyBigEndian32(State.data(), 0, result.data(), 0, 28);
  return result;
}

THashSHA2_256::THashSHA2_256() : THashSHA2_256Base(32) { Initialize(); }

void THashSHA2_256::Initialize() {
  State = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
  TBlockHash::Initialize();
}

TBytes THashSHA2_256::GetResult() {
  TBytes result(32);
  CopyBigEndian32(State.data(), 0, result.data(), 0, 32);
  return result;
}

// ---- SHA-384 and SHA-512 ----

THashSHA2_512Base::THashSHA2_512Base(int32_t AHashSize) : TBlockHash(AHashSize, 128, -1), State(8) {}

// Here the limit is 112: position 111 gets 17 bytes of padding, position 112 gets 144.
void THashSHA2_512Base::Finish() { FeedPadding(ShaPadding(ProcessedBytes, Buffer.Pos, 128, 16)); }

namespace {

// Runs the blocks on the widest vector kernel in use; false when none is.
bool Sha512Vector(uint64_t* AState, const uint8_t* AData, size_t ACount) {
  switch (HashVectorLevel()) {
    case THashVectorLevel::Avx512:
      Sha512CompressAvx512(AState, AData, ACount);
      return true;
    case THashVectorLevel::Avx2:
      Sha512CompressAvx2(AState, AData, ACount);
      return true;
    case THashVectorLevel::None:
      break;
  }
  return false;
}

}  // namespace

void THashSHA2_512Base::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  // Even a single block tries the vector kernel, unlike the single-block forms of SHA-1 and
  // SHA-256, which stay on the portable code.
  if (Sha512Vector(State.data(), AData + AIndex, 1)) return;
  uint64_t w[16];
  Sha2Block<uint64_t, 80>(State.data(), AData + AIndex, w, Sha512K);
  HashWipe(w);
}

void THashSHA2_512Base::TransformBlocks(const uint8_t* AData, size_t ACount) {
  if (Sha512Vector(State.data(), AData, ACount)) return;
  uint64_t w[16];
  for (size_t i = 0; i < ACount; ++i) Sha2Block<uint64_t, 80>(State.data(), AData + 128 * i, w, Sha512K);
  HashWipe(w);
}

THashSHA2_384::THashSHA2_384() : THashSHA2_512Base(48) { Initialize(); }

void THashSHA2_384::Initialize() {
  State = {0xCBBB9D5DC1059ED8, 0x629A292A367CD507, 0x9159015A3070DD17, 0x152FECD8F70E5939,
           0x67332667FFC00B31, 0x8EB44A8768581511, 0xDB0C2E0D64F98FA7, 0x47B5481DBEFA4FA4};
  TBlockHash::Initialize();
}

TBytes THashSHA2_384::GetResult() {
  TBytes result(48);
  // Six of the eight state words make up the 48 bytes.
  CopyBigEndian64(State.data(), 0, result.data(), 0, 48);
  return result;
}

THashSHA2_512::THashSHA2_512() : THashSHA2_512Base(64) { Initialize(); }

void THashSHA2_512::Initialize() {
  State = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
           0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};
  TBlockHash::Initialize();
}

TBytes THashSHA2_512::GetResult() {
  TBytes result(64);
  CopyBigEndian64(State.data(), 0, result.data(), 0, 64);
  return result;
}
