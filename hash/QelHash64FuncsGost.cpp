#include "hash/QelHash64Funcs.h"

#include "hash/QelHashCpu.h"

#include <algorithm>

// ---- GOST R 34.11-94 ----

namespace {

// The S-boxes K1..K8 of the test parameter set.
const THashLibMatrixUInt32Array GostTestSBoxRows = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

}  // namespace

std::vector<THashLibUInt32Array> BuildGostTables(const THashLibMatrixUInt32Array& K) {
  std::vector<THashLibUInt32Array> t(4, THashLibUInt32Array(256));
  for (int b = 0; b < 4; ++b) {
    for (uint32_t h = 0; h < 16; ++h) {
      for (uint32_t l = 0; l < 16; ++l) {
        const uint32_t v = ((K[static_cast<size_t>(2 * b + 1)][h] << 4) | K[static_cast<size_t>(2 * b)][l]) << (8 * b);
        t[static_cast<size_t>(b)][16 * h + l] = std::rotl(v, 11);
      }
    }
  }
  return t;
}

const std::vector<THashLibUInt32Array>& GostSBoxTables() {
  static const std::vector<THashLibUInt32Array> tables = BuildGostTables(GostTestSBoxRows);
  return tables;
}

namespace {

struct GostRound {
  const uint32_t *T0, *T1, *T2, *T3;
  uint32_t operator()(uint32_t x) const { return T0[x & 0xFF] ^ T1[(x >> 8) & 0xFF] ^ T2[(x >> 16) & 0xFF] ^ T3[x >> 24]; }
};

// GOST 28147-89 encryption of the 64-bit blocks (S[2j], S[2j + 1]), each
// under its own key.
// Four independent encryptions, round by round: each round is a chain of
// dependent lookups, so interleaving them keeps the processor busy.
inline void GostEncrypt4(const GostRound& f, const uint32_t (&k)[4][8], uint32_t* S) {
  static constexpr int kOrder[32] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
                                     0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
  uint32_t r[4], l[4];
  for (int j = 0; j < 4; ++j) {
    r[j] = S[2 * j];
    l[j] = S[2 * j + 1];
  }
#pragma GCC unroll 32
  for (int i = 0; i < 32; i += 2) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) l[j] ^= f(r[j] + k[j][kOrder[i]]);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) r[j] ^= f(l[j] + k[j][kOrder[i + 1]]);
  }
  for (int j = 0; j < 4; ++j) {  // the last round does not swap the halves
    S[2 * j] = l[j];
    S[2 * j + 1] = r[j];
  }
}

// Transform A: the 64-bit quarters y4|y3|y2|y1 become (y1 ^ y2)|y4|y3|y2.
inline void GostA(uint32_t* y) {
  const uint32_t n0 = y[0] ^ y[2], n1 = y[1] ^ y[3];
  y[0] = y[2];
  y[1] = y[3];
  y[2] = y[4];
  y[3] = y[5];
  y[4] = y[6];
  y[5] = y[7];
  y[6] = n0;
  y[7] = n1;
}

// Transform P: output byte i + 4k takes input byte 8i + k.
inline void GostP(const uint32_t* w, uint32_t* key) {
  for (int k = 0; k < 8; ++k) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= ((w[2 * i + k / 4] >> (8 * (k % 4))) & 0xFF) << (8 * i);
    key[k] = v;
  }
}

inline void SplitWords16(const uint32_t* w, uint16_t* out) {
  for (int i = 0; i < 8; ++i) {
    out[2 * i] = static_cast<uint16_t>(w[i]);
    out[2 * i + 1] = static_cast<uint16_t>(w[i] >> 16);
  }
}

}  // namespace

THashGost::THashGost() : TBlockHash(32, 32, -1), ControlSum(8), HashValue(8) { Initialize(); }

void THashGost::Initialize() {
  std::fill(ControlSum.begin(), ControlSum.end(), 0u);
  std::fill(HashValue.begin(), HashValue.end(), 0u);
  TBlockHash::Initialize();
}

void THashGost::Compress(uint32_t* H, const uint32_t* M) {
  const auto& tables = GostSBoxTables();
  const GostRound f{tables[0].data(), tables[1].data(), tables[2].data(), tables[3].data()};
  uint32_t U[8], V[8], W[8], K[4][8], S[8];
  std::copy(H, H + 8, U);
  std::copy(M, M + 8, V);
  std::copy(H, H + 8, S);
  for (int j = 0; j < 4; ++j) {
    if (j > 0) {
      GostA(U);
      if (j == 2) {  // the constant C3
        U[0] ^= 0xFF00FF00;
        U[1] ^= 0xFF00FF00;
        U[2] ^= 0x00FF00FF;
        U[3] ^= 0x00FF00FF;
        U[4] ^= 0x00FFFF00;
        U[5] ^= 0xFF0000FF;
        U[6] ^= 0x000000FF;
        U[7] ^= 0xFF00FFFF;
      }
      GostA(V);
      GostA(V);
    }
    for (int i = 0; i < 8; ++i) W[i] = U[i] ^ V[i];
    GostP(W, K[j]);
  }
  GostEncrypt4(f, K, S);
  // Output = psi^61(H ^ psi(M ^ psi^12(S))), with the psi powers folded into
  // fixed xors of 16-bit words.
  uint16_t s[16], m[16], h[16], t[16], u[16], o[16];
  SplitWords16(S, s);
  SplitWords16(M, m);
  SplitWords16(H, h);
  t[0] = static_cast<uint16_t>(m[0] ^ s[12]);
  t[1] = static_cast<uint16_t>(m[1] ^ s[13]);
  t[2] = static_cast<uint16_t>(m[2] ^ s[14]);
  t[3] = static_cast<uint16_t>(m[3] ^ s[15]);
  t[4] = static_cast<uint16_t>(m[4] ^ s[0] ^ s[1] ^ s[2] ^ s[3] ^ s[12] ^ s[15]);
  t[5] = static_cast<uint16_t>(m[5] ^ s[0] ^ s[4] ^ s[12] ^ s[13] ^ s[15]);
  t[6] = static_cast<uint16_t>(m[6] ^ s[0] ^ s[2] ^ s[3] ^ s[5] ^ s[12] ^ s[13] ^ s[14] ^ s[15]);
  t[7] = static_cast<uint16_t>(m[7] ^ s[0] ^ s[2] ^ s[4] ^ s[6] ^ s[12] ^ s[13] ^ s[14]);
  t[8] = static_cast<uint16_t>(m[8] ^ s[1] ^ s[3] ^ s[5] ^ s[7] ^ s[13] ^ s[14] ^ s[15]);
  t[9] = static_cast<uint16_t>(m[9] ^ s[0] ^ s[1] ^ s[3] ^ s[4] ^ s[6] ^ s[8] ^ s[12] ^ s[14]);
  t[10] = static_cast<uint16_t>(m[10] ^ s[1] ^ s[2] ^ s[4] ^ s[5] ^ s[7] ^ s[9] ^ s[13] ^ s[15]);
  t[11] = static_cast<uint16_t>(m[11] ^ s[0] ^ s[1] ^ s[5] ^ s[6] ^ s[8] ^ s[10] ^ s[12] ^ s[14] ^ s[15]);
  t[12] = static_cast<uint16_t>(m[12] ^ s[0] ^ s[3] ^ s[6] ^ s[7] ^ s[9] ^ s[11] ^ s[12] ^ s[13]);
  t[13] = static_cast<uint16_t>(m[13] ^ s[1] ^ s[4] ^ s[7] ^ s[8] ^ s[10] ^ s[12] ^ s[13] ^ s[14]);
  t[14] = static_cast<uint16_t>(m[14] ^ s[2] ^ s[5] ^ s[8] ^ s[9] ^ s[11] ^ s[13] ^ s[14] ^ s[15]);
  t[15] = static_cast<uint16_t>(m[15] ^ s[0] ^ s[1] ^ s[2] ^ s[6] ^ s[9] ^ s[10] ^ s[14]);
  u[0] = static_cast<uint16_t>(h[0] ^ t[1]);
  u[1] = static_cast<uint16_t>(h[1] ^ t[2]);
  u[2] = static_cast<uint16_t>(h[2] ^ t[3]);
  u[3] = static_cast<uint16_t>(h[3] ^ t[4]);
  u[4] = static_cast<uint16_t>(h[4] ^ t[5]);
  u[5] = static_cast<uint16_t>(h[5] ^ t[6]);
  u[6] = static_cast<uint16_t>(h[6] ^ t[7]);
  u[7] = static_cast<uint16_t>(h[7] ^ t[8]);
  u[8] = static_cast<uint16_t>(h[8] ^ t[9]);
  u[9] = static_cast<uint16_t>(h[9] ^ t[10]);
  u[10] = static_cast<uint16_t>(h[10] ^ t[11]);
  u[11] = static_cast<uint16_t>(h[11] ^ t[12]);
  u[12] = static_cast<uint16_t>(h[12] ^ t[13]);
  u[13] = static_cast<uint16_t>(h[13] ^ t[14]);
  u[14] = static_cast<uint16_t>(h[14] ^ t[15]);
  u[15] = static_cast<uint16_t>(h[15] ^ t[0] ^ t[1] ^ t[2] ^ t[3] ^ t[12] ^ t[15]);
  o[0] = static_cast<uint16_t>(u[1] ^ u[3] ^ u[7] ^ u[10] ^ u[11] ^ u[13] ^ u[14] ^ u[15]);
  o[1] = static_cast<uint16_t>(u[0] ^ u[1] ^ u[3] ^ u[4] ^ u[8] ^ u[11] ^ u[14]);
  o[2] = static_cast<uint16_t>(u[1] ^ u[2] ^ u[4] ^ u[5] ^ u[9] ^ u[12] ^ u[15]);
  o[3] = static_cast<uint16_t>(u[0] ^ u[1] ^ u[5] ^ u[6] ^ u[10] ^ u[12] ^ u[13] ^ u[15]);
  o[4] = static_cast<uint16_t>(u[0] ^ u[3] ^ u[6] ^ u[7] ^ u[11] ^ u[12] ^ u[13] ^ u[14] ^ u[15]);
  o[5] = static_cast<uint16_t>(u[0] ^ u[2] ^ u[3] ^ u[4] ^ u[7] ^ u[8] ^ u[13] ^ u[14]);
  o[6] = static_cast<uint16_t>(u[1] ^ u[3] ^ u[4] ^ u[5] ^ u[8] ^ u[9] ^ u[14] ^ u[15]);
  o[7] = static_cast<uint16_t>(u[0] ^ u[1] ^ u[3] ^ u[4] ^ u[5] ^ u[6] ^ u[9] ^ u[10] ^ u[12]);
  o[8] = static_cast<uint16_t>(u[1] ^ u[2] ^ u[4] ^ u[5] ^ u[6] ^ u[7] ^ u[10] ^ u[11] ^ u[13]);
  o[9] = static_cast<uint16_t>(u[2] ^ u[3] ^ u[5] ^ u[6] ^ u[7] ^ u[8] ^ u[11] ^ u[12] ^ u[14]);
  o[10] = static_cast<uint16_t>(u[3] ^ u[4] ^ u[6] ^ u[7] ^ u[8] ^ u[9] ^ u[12] ^ u[13] ^ u[15]);
  o[11] = static_cast<uint16_t>(u[0] ^ u[1] ^ u[2] ^ u[3] ^ u[4] ^ u[5] ^ u[7] ^ u[8] ^ u[9] ^ u[10] ^ u[12] ^ u[13] ^ u[14] ^ u[15]);
  o[12] = static_cast<uint16_t>(u[0] ^ u[4] ^ u[5] ^ u[6] ^ u[8] ^ u[9] ^ u[10] ^ u[11] ^ u[12] ^ u[13] ^ u[14]);
  o[13] = static_cast<uint16_t>(u[1] ^ u[5] ^ u[6] ^ u[7] ^ u[9] ^ u[10] ^ u[11] ^ u[12] ^ u[13] ^ u[14] ^ u[15]);
  o[14] = static_cast<uint16_t>(u[0] ^ u[1] ^ u[3] ^ u[6] ^ u[7] ^ u[8] ^ u[10] ^ u[11] ^ u[13] ^ u[14]);
  o[15] = static_cast<uint16_t>(u[1] ^ u[2] ^ u[4] ^ u[7] ^ u[8] ^ u[9] ^ u[11] ^ u[12] ^ u[14] ^ u[15]);
  for (int i = 0; i < 8; ++i) H[i] = static_cast<uint32_t>(o[2 * i]) | (static_cast<uint32_t>(o[2 * i + 1]) << 16);
  for (auto& row : K) HashWipe(row);
  HashWipe(W);
  HashWipe(V);
}

void THashGost::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  uint32_t M[8];
  CopyLittleEndian32(AData, AIndex, M, 0, 32);
  uint32_t carry = 0;
  for (int i = 0; i < 8; ++i) {
    const uint64_t sum = static_cast<uint64_t>(ControlSum[static_cast<size_t>(i)]) + M[i] + carry;
    ControlSum[static_cast<size_t>(i)] = static_cast<uint32_t>(sum);
    carry = static_cast<uint32_t>(sum >> 32);
  }
  Compress(HashValue.data(), M);
  HashWipe(M);
}

void THashGost::Finish() {
  const uint64_t bits = ProcessedBytes * 8;
  if (Buffer.Pos > 0) FeedPadding(TBytes(static_cast<size_t>(32 - Buffer.Pos), 0));
  const uint32_t L[8] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), 0, 0, 0, 0, 0, 0};
  Compress(HashValue.data(), L);
  const THashLibUInt32Array sum = ControlSum;
  Compress(HashValue.data(), sum.data());
}

TBytes THashGost::GetResult() {
  TBytes result(32);
  CopyLittleEndian32(HashValue.data(), 0, result.data(), 0, 32);
  return result;
}

// ---- Whirlpool ----

namespace {

const uint8_t WhirlpoolSBox[256] = {
  0x18, 0x23, 0xC6, 0xE8, 0x87, 0xB8, 0x01, 0x4F, 0x36, 0xA6, 0xD2, 0xF5, 0x79, 0x6F, 0x91, 0x52,
  0x60, 0xBC, 0x9B, 0x8E, 0xA3, 0x0C, 0x7B, 0x35, 0x1D, 0xE0, 0xD7, 0xC2, 0x2E, 0x4B, 0xFE, 0x57,
  0x15, 0x77, 0x37, 0xE5, 0x9F, 0xF0, 0x4A, 0xDA, 0x58, 0xC9, 0x29, 0x0A, 0xB1, 0xA0, 0x6B, 0x85,
  0xBD, 0x5D, 0x10, 0xF4, 0xCB, 0x3E, 0x05, 0x67, 0xE4, 0x27, 0x41, 0x8B, 0xA7, 0x7D, 0x95, 0xD8,
  0xFB, 0xEE, 0x7C, 0x66, 0xDD, 0x17, 0x47, 0x9E, 0xCA, 0x2D, 0xBF, 0x07, 0xAD, 0x5A, 0x83, 0x33,
  0x63, 0x02, 0xAA, 0x71, 0xC8, 0x19, 0x49, 0xD9, 0xF2, 0xE3, 0x5B, 0x88, 0x9A, 0x26, 0x32, 0xB0,
  0xE9, 0x0F, 0xD5, 0x80, 0xBE, 0xCD, 0x34, 0x48, 0xFF, 0x7A, 0x90, 0x5F, 0x20, 0x68, 0x1A, 0xAE,
  0xB4, 0x54, 0x93, 0x22, 0x64, 0xF1, 0x73, 0x12, 0x40, 0x08, 0xC3, 0xEC, 0xDB, 0xA1, 0x8D, 0x3D,
  0x97, 0x00, 0xCF, 0x2B, 0x76, 0x82, 0xD6, 0x1B, 0xB5, 0xAF, 0x6A, 0x50, 0x45, 0xF3, 0x30, 0xEF,
  0x3F, 0x55, 0xA2, 0xEA, 0x65, 0xBA, 0x2F, 0xC0, 0xDE, 0x1C, 0xFD, 0x4D, 0x92, 0x75, 0x06, 0x8A,
  0xB2, 0xE6, 0x0E, 0x1F, 0x62, 0xD4, 0xA8, 0x96, 0xF9, 0xC5, 0x25, 0x59, 0x84, 0x72, 0x39, 0x4C,
  0x5E, 0x78, 0x38, 0x8C, 0xD1, 0xA5, 0xE2, 0x61, 0xB3, 0x21, 0x9C, 0x1E, 0x43, 0xC7, 0xFC, 0x04,
  0x51, 0x99, 0x6D, 0x0D, 0xFA, 0xDF, 0x7E, 0x24, 0x3B, 0xAB, 0xCE, 0x11, 0x8F, 0x4E, 0xB7, 0xEB,
  0x3C, 0x81, 0x94, 0xF7, 0xB9, 0x13, 0x2C, 0xD3, 0xE7, 0x6E, 0xC4, 0x03, 0x56, 0x44, 0x7F, 0xA9,
  0x2A, 0xBB, 0xC1, 0x53, 0xDC, 0x0B, 0x9D, 0x6C, 0x31, 0x74, 0xF6, 0x46, 0xAC, 0x89, 0x14, 0xE1,
  0x16, 0x3A, 0x69, 0x09, 0x70, 0xB6, 0xD0, 0xED, 0xCC, 0x42, 0x98, 0xA4, 0x28, 0x5C, 0xF8, 0x86,
};

uint8_t GFDouble(uint32_t x) {
  x <<= 1;
  if (x >= 0x100) x ^= 0x11D;
  return static_cast<uint8_t>(x);
}

struct WhirlpoolData {
  std::vector<THashLibUInt64Array> C;
  THashLibUInt64Array RC;
  WhirlpoolData() : C(8, THashLibUInt64Array(256)), RC(11, 0) {
    for (uint32_t x = 0; x < 256; ++x) {
      const uint64_t s1 = WhirlpoolSBox[x], s2 = GFDouble(static_cast<uint32_t>(s1)), s4 = GFDouble(static_cast<uint32_t>(s2)),
                     s8 = GFDouble(static_cast<uint32_t>(s4)), s5 = s4 ^ s1, s9 = s8 ^ s1;
      const uint64_t c0 = (s1 << 56) | (s1 << 48) | (s4 << 40) | (s1 << 32) | (s8 << 24) | (s5 << 16) | (s2 << 8) | s9;
      for (int k = 0; k < 8; ++k) C[static_cast<size_t>(k)][x] = std::rotr(c0, 8 * k);
    }
    for (int r = 1; r <= 10; ++r) {
      uint64_t v = 0;
      for (int j = 0; j < 8; ++j) v = (v << 8) | WhirlpoolSBox[8 * (r - 1) + j];
      RC[static_cast<size_t>(r)] = v;
    }
  }
};

const WhirlpoolData& Whirlpool() {
  static const WhirlpoolData data;
  return data;
}

// Built before main, so reader threads only ever read the tables.
[[maybe_unused]] const WhirlpoolData& WhirlpoolAtStartup = Whirlpool();
[[maybe_unused]] const std::vector<THashLibUInt32Array>& GostAtStartup = GostSBoxTables();

}  // namespace

const std::vector<THashLibUInt64Array>& WhirlpoolTables() { return Whirlpool().C; }
const THashLibUInt64Array& WhirlpoolRoundConstants() { return Whirlpool().RC; }

THashWhirlPool::THashWhirlPool() : TBlockHash(64, 64, -1), HashValue(8) { Initialize(); }

void THashWhirlPool::Initialize() {
  std::fill(HashValue.begin(), HashValue.end(), uint64_t(0));
  TBlockHash::Initialize();
}

namespace {

bool WhirlpoolVector() { return HashVectorLevel() == THashVectorLevel::Avx512 && HashCpuHasByteShuffles(); }

}  // namespace

void THashWhirlPool::TransformBlocks(const uint8_t* AData, size_t ACount) {
  if (WhirlpoolVector()) {
    WhirlpoolCompressAvx512(HashValue.data(), AData, ACount, WhirlpoolSBox);
    return;
  }
  for (size_t i = 0; i < ACount; ++i, AData += 64) THashWhirlPool::TransformBlock(AData, 64, 0);
}

void THashWhirlPool::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  if (WhirlpoolVector()) {
    WhirlpoolCompressAvx512(HashValue.data(), AData + AIndex, 1, WhirlpoolSBox);
    return;
  }
  const WhirlpoolData& wd = Whirlpool();
  const uint64_t *C0 = wd.C[0].data(), *C1 = wd.C[1].data(), *C2 = wd.C[2].data(), *C3 = wd.C[3].data(),
                 *C4 = wd.C[4].data(), *C5 = wd.C[5].data(), *C6 = wd.C[6].data(), *C7 = wd.C[7].data();
  uint64_t M[8], K[8], S[8], L[8];
  CopyBigEndian64(AData, AIndex, M, 0, 64);
  for (int j = 0; j < 8; ++j) {
    K[j] = HashValue[static_cast<size_t>(j)];
    S[j] = M[j] ^ K[j];
  }
  auto mix = [&](const uint64_t* X, int j) __attribute__((always_inline)) {
    return C0[X[j] >> 56] ^ C1[(X[(j + 7) & 7] >> 48) & 0xFF] ^ C2[(X[(j + 6) & 7] >> 40) & 0xFF] ^
           C3[(X[(j + 5) & 7] >> 32) & 0xFF] ^ C4[(X[(j + 4) & 7] >> 24) & 0xFF] ^ C5[(X[(j + 3) & 7] >> 16) & 0xFF] ^
           C6[(X[(j + 2) & 7] >> 8) & 0xFF] ^ C7[X[(j + 1) & 7] & 0xFF];
  };
  // Unrolled, so the eight-word rows stay in registers.
  for (int r = 1; r <= 10; ++r) {
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) L[j] = mix(K, j);
    L[0] ^= wd.RC[static_cast<size_t>(r)];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) K[j] = L[j];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) L[j] = mix(S, j) ^ K[j];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) S[j] = L[j];
  }
  for (int j = 0; j < 8; ++j) HashValue[static_cast<size_t>(j)] ^= S[j] ^ M[j];
  HashWipe(M);
  HashWipe(K);
  HashWipe(S);
  HashWipe(L);
}

void THashWhirlPool::Finish() {
  const uint64_t bits = ProcessedBytes * 8;
  const int32_t p = Buffer.Pos;
  const int32_t n = p < 32 ? 56 - p : 120 - p;
  TBytes pad(static_cast<size_t>(n) + 8, 0);
  pad[0] = 0x80;
  for (int i = 0; i < 8; ++i) pad[pad.size() - 1 - static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
  FeedPadding(pad);
}

TBytes THashWhirlPool::GetResult() {
  TBytes result(64);
  CopyBigEndian64(HashValue.data(), 0, result.data(), 0, 64);
  return result;
}

QEL_HASH_BLOCK_RUNS(THashGost)
