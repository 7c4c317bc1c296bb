#include "hash/QelHash64Funcs.h"
#include "hash/QelHashCpu.h"

#include <algorithm>

namespace {

const uint32_t SHA256Constants[64] = {
  0x428A2F98u, 0x71374491u, 0xB5C0FBCFu, 0xE9B5DBA5u, 0x3956C25Bu, 0x59F111F1u, 0x923F82A4u, 0xAB1C5ED5u,
  0xD807AA98u, 0x12835B01u, 0x243185BEu, 0x550C7DC3u, 0x72BE5D74u, 0x80DEB1FEu, 0x9BDC06A7u, 0xC19BF174u,
  0xE49B69C1u, 0xEFBE4786u, 0x0FC19DC6u, 0x240CA1CCu, 0x2DE92C6Fu, 0x4A7484AAu, 0x5CB0A9DCu, 0x76F988DAu,
  0x983E5152u, 0xA831C66Du, 0xB00327C8u, 0xBF597FC7u, 0xC6E00BF3u, 0xD5A79147u, 0x06CA6351u, 0x14292967u,
  0x27B70A85u, 0x2E1B2138u, 0x4D2C6DFCu, 0x53380D13u, 0x650A7354u, 0x766A0ABBu, 0x81C2C92Eu, 0x92722C85u,
  0xA2BFE8A1u, 0xA81A664Bu, 0xC24B8B70u, 0xC76C51A3u, 0xD192E819u, 0xD6990624u, 0xF40E3585u, 0x106AA070u,
  0x19A4C116u, 0x1E376C08u, 0x2748774Cu, 0x34B0BCB5u, 0x391C0CB3u, 0x4ED8AA4Au, 0x5B9CCA4Fu, 0x682E6FF3u,
  0x748F82EEu, 0x78A5636Fu, 0x84C87814u, 0x8CC70208u, 0x90BEFFFAu, 0xA4506CEBu, 0xBEF9A3F7u, 0xC67178F2u,
};

const uint64_t SHA512Constants[80] = {
  0x428A2F98D728AE22ULL, 0x7137449123EF65CDULL, 0xB5C0FBCFEC4D3B2FULL, 0xE9B5DBA58189DBBCULL,
  0x3956C25BF348B538ULL, 0x59F111F1B605D019ULL, 0x923F82A4AF194F9BULL, 0xAB1C5ED5DA6D8118ULL,
  0xD807AA98A3030242ULL, 0x12835B0145706FBEULL, 0x243185BE4EE4B28CULL, 0x550C7DC3D5FFB4E2ULL,
  0x72BE5D74F27B896FULL, 0x80DEB1FE3B1696B1ULL, 0x9BDC06A725C71235ULL, 0xC19BF174CF692694ULL,
  0xE49B69C19EF14AD2ULL, 0xEFBE4786384F25E3ULL, 0x0FC19DC68B8CD5B5ULL, 0x240CA1CC77AC9C65ULL,
  0x2DE92C6F592B0275ULL, 0x4A7484AA6EA6E483ULL, 0x5CB0A9DCBD41FBD4ULL, 0x76F988DA831153B5ULL,
  0x983E5152EE66DFABULL, 0xA831C66D2DB43210ULL, 0xB00327C898FB213FULL, 0xBF597FC7BEEF0EE4ULL,
  0xC6E00BF33DA88FC2ULL, 0xD5A79147930AA725ULL, 0x06CA6351E003826FULL, 0x142929670A0E6E70ULL,
  0x27B70A8546D22FFCULL, 0x2E1B21385C26C926ULL, 0x4D2C6DFC5AC42AEDULL, 0x53380D139D95B3DFULL,
  0x650A73548BAF63DEULL, 0x766A0ABB3C77B2A8ULL, 0x81C2C92E47EDAEE6ULL, 0x92722C851482353BULL,
  0xA2BFE8A14CF10364ULL, 0xA81A664BBC423001ULL, 0xC24B8B70D0F89791ULL, 0xC76C51A30654BE30ULL,
  0xD192E819D6EF5218ULL, 0xD69906245565A910ULL, 0xF40E35855771202AULL, 0x106AA07032BBD1B8ULL,
  0x19A4C116B8D2D0C8ULL, 0x1E376C085141AB53ULL, 0x2748774CDF8EEB99ULL, 0x34B0BCB5E19B48A8ULL,
  0x391C0CB3C5C95A63ULL, 0x4ED8AA4AE3418ACBULL, 0x5B9CCA4F7763E373ULL, 0x682E6FF3D6B2B8A3ULL,
  0x748F82EE5DEFB2FCULL, 0x78A5636F43172F60ULL, 0x84C87814A1F0AB72ULL, 0x8CC702081A6439ECULL,
  0x90BEFFFA23631E28ULL, 0xA4506CEBDE82BDE9ULL, 0xBEF9A3F7B2C67915ULL, 0xC67178F2E372532BULL,
  0xCA273ECEEA26619CULL, 0xD186B8C721C0C207ULL, 0xEADA7DD6CDE0EB1EULL, 0xF57D4F7FEE6ED178ULL,
  0x06F067AA72176FBAULL, 0x0A637DC5A2C898A6ULL, 0x113F9804BEF90DAEULL, 0x1B710B35131C471BULL,
  0x28DB77F523047D84ULL, 0x32CAAB7B40C72493ULL, 0x3C9EBE0A15C9BEBCULL, 0x431D67C49C100D4CULL,
  0x4CC5D4BECB3E42B6ULL, 0x597F299CFC657E2AULL, 0x5FCB6FAB3AD6FAECULL, 0x6C44198C4A475817ULL,
};

// Padding with a big-endian bit count of ALengthBytes bytes (8 or 16) after a
// block of ABlock bytes.
TBytes ShaPadding(uint64_t AProcessed, int32_t APos, int32_t ABlock, int32_t ALengthBytes) {
  const int32_t limit = ABlock - ALengthBytes;
  const int32_t padLength = APos < limit ? limit - APos : 2 * ABlock - ALengthBytes - APos;
  TBytes pad(static_cast<size_t>(padLength + ALengthBytes), 0);
  pad[0] = 0x80;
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

void THashSHA0::Initialize() {
  State[0] = 0x67452301;
  State[1] = 0xEFCDAB89;
  State[2] = 0x98BADCFE;
  State[3] = 0x10325476;
  State[4] = 0xC3D2E1F0;
  TBlockHash::Initialize();
}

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
      x = w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15];
      if (ARotate) x = std::rotl(x, 1);
      w[t & 15] = x;
    }
    // v[(5 - t % 5) % 5] plays a, the next ones b, c, d, e.
    uint32_t& a = v[(80 - t) % 5];
    uint32_t& b = v[(81 - t) % 5];
    uint32_t& c = v[(82 - t) % 5];
    uint32_t& d = v[(83 - t) % 5];
    uint32_t& e = v[(84 - t) % 5];
    uint32_t f, k;
    if (t < 20) {
      f = d ^ (b & (c ^ d));
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (d & (b | c));
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    e += std::rotl(a, 5) + f + k + x;
    b = std::rotl(b, 30);
  }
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
      const T w15 = w[(t + 1) & 15], w2 = w[(t + 14) & 15];
      T s0, s1;
      if constexpr (sizeof(T) == 4) {
        s0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
        s1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
      } else {
        s0 = std::rotr(w15, 1) ^ std::rotr(w15, 8) ^ (w15 >> 7);
        s1 = std::rotr(w2, 19) ^ std::rotr(w2, 61) ^ (w2 >> 6);
      }
      x = w[t & 15] += s0 + w[(t + 9) & 15] + s1;
    }
    // v[(8 - t % 8) % 8] plays a, the next ones b to h.
    T& a = v[(80 - t) % 8];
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
    const T t2 = sum0 + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
  }
  for (int i = 0; i < 8; ++i) S[i] += v[i];
}

void THashSHA2_256Base::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  uint32_t w[16];
  Sha2Block<uint32_t, 64>(State.data(), AData + AIndex, w, SHA256Constants);
  HashWipe(w);
}

void THashSHA2_256Base::TransformBlocks(const uint8_t* AData, size_t ACount) {
  if (HashUsesShaExtensions()) {
    Sha256CompressShaExt(State.data(), AData, ACount);
    return;
  }
  uint32_t w[16];
  for (size_t i = 0; i < ACount; ++i) Sha2Block<uint32_t, 64>(State.data(), AData + 64 * i, w, SHA256Constants);
  HashWipe(w);
}

THashSHA2_224::THashSHA2_224() : THashSHA2_256Base(28) { Initialize(); }

void THashSHA2_224::Initialize() {
  State = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939, 0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};
  TBlockHash::Initialize();
}

TBytes THashSHA2_224::GetResult() {
  TBytes result(28);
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
  if (Sha512Vector(State.data(), AData + AIndex, 1)) return;
  uint64_t w[16];
  Sha2Block<uint64_t, 80>(State.data(), AData + AIndex, w, SHA512Constants);
  HashWipe(w);
}

void THashSHA2_512Base::TransformBlocks(const uint8_t* AData, size_t ACount) {
  if (Sha512Vector(State.data(), AData, ACount)) return;
  uint64_t w[16];
  for (size_t i = 0; i < ACount; ++i) Sha2Block<uint64_t, 80>(State.data(), AData + 128 * i, w, SHA512Constants);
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
