#include "hash/QelHash64Funcs.h"
#include "hash/QelHashCpu.h"

#include <algorithm>

namespace {

const uint64_t KeccakRoundConstants[24] = {
  0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808AULL, 0x8000000080008000ULL,
  0x000000000000808BULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
  0x000000000000008AULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000AULL,
  0x000000008000808BULL, 0x800000000000008BULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
  0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800AULL, 0x800000008000000AULL,
  0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL,
};

// One round from A into E: theta, rho and pi folded into the loads of B,
// then chi and iota.
__attribute__((always_inline)) inline void KeccakRound(const uint64_t* A, uint64_t* E, uint64_t ARc) {
  const uint64_t C0 = A[0] ^ A[5] ^ A[10] ^ A[15] ^ A[20];
  const uint64_t C1 = A[1] ^ A[6] ^ A[11] ^ A[16] ^ A[21];
  const uint64_t C2 = A[2] ^ A[7] ^ A[12] ^ A[17] ^ A[22];
  const uint64_t C3 = A[3] ^ A[8] ^ A[13] ^ A[18] ^ A[23];
  const uint64_t C4 = A[4] ^ A[9] ^ A[14] ^ A[19] ^ A[24];
  const uint64_t D0 = C4 ^ std::rotl(C1, 1);
  const uint64_t D1 = C0 ^ std::rotl(C2, 1);
  const uint64_t D2 = C1 ^ std::rotl(C3, 1);
  const uint64_t D3 = C2 ^ std::rotl(C4, 1);
  const uint64_t D4 = C3 ^ std::rotl(C0, 1);
  uint64_t B0, B1, B2, B3, B4;
  // Each plane of E from five lanes of A; chi as b ^ (~c & d).
#define QEL_KECCAK_CHI(o)                 \
  E[(o) + 0] = B0 ^ (~B1 & B2);           \
  E[(o) + 1] = B1 ^ (~B2 & B3);           \
  E[(o) + 2] = B2 ^ (~B3 & B4);           \
  E[(o) + 3] = B3 ^ (~B4 & B0);           \
  E[(o) + 4] = B4 ^ (~B0 & B1);
  B0 = A[0] ^ D0;
  B1 = std::rotl(A[6] ^ D1, 44);
  B2 = std::rotl(A[12] ^ D2, 43);
  B3 = std::rotl(A[18] ^ D3, 21);
  B4 = std::rotl(A[24] ^ D4, 14);
  QEL_KECCAK_CHI(0)
  E[0] ^= ARc;
  B0 = std::rotl(A[3] ^ D3, 28);
  B1 = std::rotl(A[9] ^ D4, 20);
  B2 = std::rotl(A[10] ^ D0, 3);
  B3 = std::rotl(A[16] ^ D1, 45);
  B4 = std::rotl(A[22] ^ D2, 61);
  QEL_KECCAK_CHI(5)
  B0 = std::rotl(A[1] ^ D1, 1);
  B1 = std::rotl(A[7] ^ D2, 6);
  B2 = std::rotl(A[13] ^ D3, 25);
  B3 = std::rotl(A[19] ^ D4, 8);
  B4 = std::rotl(A[20] ^ D0, 18);
  QEL_KECCAK_CHI(10)
  B0 = std::rotl(A[4] ^ D4, 27);
  B1 = std::rotl(A[5] ^ D0, 36);
  B2 = std::rotl(A[11] ^ D1, 10);
  B3 = std::rotl(A[17] ^ D2, 15);
  B4 = std::rotl(A[23] ^ D3, 56);
  QEL_KECCAK_CHI(15)
  B0 = std::rotl(A[2] ^ D2, 62);
  B1 = std::rotl(A[8] ^ D3, 55);
  B2 = std::rotl(A[14] ^ D4, 39);
  B3 = std::rotl(A[15] ^ D0, 41);
  B4 = std::rotl(A[21] ^ D1, 2);
  QEL_KECCAK_CHI(20)
#undef QEL_KECCAK_CHI
}

// Rounds in pairs, A to E and back, so no lane is copied.
__attribute__((always_inline)) inline void KeccakF1600Body(uint64_t* A) {
  uint64_t E[25];
  for (int round = 0; round < 24; round += 2) {
    KeccakRound(A, E, KeccakRoundConstants[round]);
    KeccakRound(E, A, KeccakRoundConstants[round + 1]);
  }
  HashWipe(E);
}

void KeccakF1600Portable(uint64_t* A) { KeccakF1600Body(A); }

#if defined(__x86_64__) || defined(__i386__)
// The same code with andn for chi and rorx for the rotations.
__attribute__((target("bmi,bmi2"))) void KeccakF1600Bmi(uint64_t* A) { KeccakF1600Body(A); }
#endif

using TKeccakF1600 = void (*)(uint64_t*);

// The permutation for the processor, chosen once per run of blocks.
TKeccakF1600 KeccakF1600() {
#if defined(__x86_64__) || defined(__i386__)
  if (HashVectorLevel() != THashVectorLevel::None) return KeccakF1600Bmi;
#endif
  return KeccakF1600Portable;
}

}  // namespace

THashSHA3::THashSHA3(uint8_t AHashSize) : TBlockHash(AHashSize, 200 - 2 * AHashSize, -1), State(25) {
  DigestSize = GetHashSize();
  Rate = GetBlockSize();
}

void THashSHA3::Initialize() {
  std::fill(State.begin(), State.end(), uint64_t(0));
  TBlockHash::Initialize();
}

void THashSHA3::TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) {
  uint64_t lanes[21];  // 168 bytes: the largest rate of Keccak-f[1600]
  CopyLittleEndian64(AData, AIndex, lanes, 0, ABlockLength);
  uint64_t A[25];
  std::copy(State.begin(), State.end(), A);
  for (int i = 0; i < ABlockLength / 8; ++i) A[i] ^= lanes[i];
  KeccakF1600()(A);
  std::copy(A, A + 25, State.begin());
  HashWipe(lanes);
  HashWipe(A);
}

// The state stays in a local array over the whole run; lanes are read
// straight from the input.
void THashSHA3::TransformBlocks(const uint8_t* AData, size_t ACount) {
  uint64_t A[25];
  std::copy(State.begin(), State.end(), A);
  const int32_t lanes = Rate / 8;
  const TKeccakF1600 permute = KeccakF1600();
  for (size_t b = 0; b < ACount; ++b, AData += Rate) {
    for (int32_t i = 0; i < lanes; ++i) {
      uint64_t v;
      __builtin_memcpy(&v, AData + 8 * i, 8);
      if constexpr (!IsLittleEndian) v = __builtin_bswap64(v);
      A[i] ^= v;
    }
    permute(A);
  }
  std::copy(A, A + 25, State.begin());
  HashWipe(A);
}

void THashSHA3::Finish() {
  const int32_t p = Buffer.Pos;
  std::fill(Buffer.Data.begin() + p, Buffer.Data.end(), uint8_t(0));
  Buffer.Pos = 0;
  Buffer.Data[static_cast<size_t>(p)] = PaddingByte;
  Buffer.Data[static_cast<size_t>(Rate - 1)] ^= 0x80;
  TransformBlock(Buffer.Data.data(), Rate, 0);
}

TBytes THashSHA3::GetResult() {
  // The digest ends inside a lane for SHA3-224; copy whole lanes, then cut.
  TBytes lanes(static_cast<size_t>((DigestSize + 7) / 8 * 8));
  CopyLittleEndian64(State.data(), 0, lanes.data(), 0, static_cast<int32_t>(lanes.size()));
  lanes.resize(static_cast<size_t>(DigestSize));
  return lanes;
}

THashSHA3_224::THashSHA3_224() : THashSHA3(28) {
  PaddingByte = 0x06;
  Initialize();
}

THashSHA3_256::THashSHA3_256() : THashSHA3(32) {
  PaddingByte = 0x06;
  Initialize();
}

THashSHA3_384::THashSHA3_384() : THashSHA3(48) {
  PaddingByte = 0x06;
  Initialize();
}

THashSHA3_512::THashSHA3_512() : THashSHA3(64) {
  PaddingByte = 0x06;
  Initialize();
}

