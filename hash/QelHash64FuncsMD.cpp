#include "hash/QelHash64Funcs.h"

#include <algorithm>

// ---- THashMDBase ----

THashMDBase::THashMDBase(int32_t AStateWords, int32_t AHashSize)
    : TBlockHash(AHashSize, 64, -1), State(static_cast<size_t>(AStateWords)) {}

void THashMDBase::Initialize() {
  State[0] = 0x67452301;
  State[1] = 0xEFCDAB89;
  State[2] = 0x98BADCFE;
  State[3] = 0x10325476;
  TBlockHash::Initialize();
}

void THashMDBase::Finish() {
  const uint64_t bits = ProcessedBytes << 3;
  const int32_t p = Buffer.Pos;
  const int32_t padLength = p < 56 ? 56 - p : 120 - p;
  TBytes pad(static_cast<size_t>(padLength) + 8, 0);
  pad[0] = 0x80;
  for (int i = 0; i < 8; ++i) pad[static_cast<size_t>(padLength + i)] = static_cast<uint8_t>(bits >> (8 * i));
  FeedPadding(pad);
}

TBytes THashMDBase::GetResult() {
  TBytes result(State.size() * 4);
  CopyLittleEndian32(State.data(), 0, result.data(), 0, static_cast<int32_t>(result.size()));
  return result;
}

// ---- MD4 ----

THashMD4::THashMD4() : THashMDBase(4, 16) { Initialize(); }

#define MD4_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD4_G(x, y, z) (((x) & ((y) ^ (z))) ^ ((y) & (z)))
#define MD4_H(x, y, z) ((x) ^ (y) ^ (z))
// The word, the constant and the older state first: only the function
// waits for the step before.
#define MD4_STEP(f, a, b, c, d, x, k, s) a = std::rotl(a + (x) + (k) + f(b, c, d), s)

namespace {

// Runs of blocks keep the state in registers from one block to the next.
void Md4Blocks(uint32_t* AState, const uint8_t* AData, size_t ACount) {
  uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
  for (; ACount > 0; --ACount, AData += 64) {
    const TWordsLE32 X{AData};  // read in place: no copy of the block
    const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
    for (int i = 0; i < 16; i += 4) {
      MD4_STEP(MD4_F, a, b, c, d, X[i], 0, 3);
      MD4_STEP(MD4_F, d, a, b, c, X[i + 1], 0, 7);
      MD4_STEP(MD4_F, c, d, a, b, X[i + 2], 0, 11);
      MD4_STEP(MD4_F, b, c, d, a, X[i + 3], 0, 19);
    }
    for (int i = 0; i < 4; ++i) {
      MD4_STEP(MD4_G, a, b, c, d, X[i], 0x5A827999u, 3);
      MD4_STEP(MD4_G, d, a, b, c, X[i + 4], 0x5A827999u, 5);
      MD4_STEP(MD4_G, c, d, a, b, X[i + 8], 0x5A827999u, 9);
      MD4_STEP(MD4_G, b, c, d, a, X[i + 12], 0x5A827999u, 13);
    }
    static constexpr int Order3[4] = {0, 2, 1, 3};
    for (int j = 0; j < 4; ++j) {
      const int i = Order3[j];
      MD4_STEP(MD4_H, a, b, c, d, X[i], 0x6ED9EBA1u, 3);
      MD4_STEP(MD4_H, d, a, b, c, X[i + 8], 0x6ED9EBA1u, 9);
      MD4_STEP(MD4_H, c, d, a, b, X[i + 4], 0x6ED9EBA1u, 11);
      MD4_STEP(MD4_H, b, c, d, a, X[i + 12], 0x6ED9EBA1u, 15);
    }
    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }
  AState[0] = a;
  AState[1] = b;
  AState[2] = c;
  AState[3] = d;
}

}  // namespace

void THashMD4::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  Md4Blocks(State.data(), AData + AIndex, 1);
}

void THashMD4::TransformBlocks(const uint8_t* AData, size_t ACount) { Md4Blocks(State.data(), AData, ACount); }

// ---- MD5 ----

THashMD5::THashMD5() : THashMDBase(4, 16) { Initialize(); }

#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
#define MD5_STEP(f, a, b, c, d, x, t, s) a = b + std::rotl(a + (x) + (t) + f(b, c, d), s)
// G as two parts with no bit in common, the one without b added first.
#define MD5_STEP_G(a, b, c, d, x, t, s) a = b + std::rotl(a + (x) + (t) + ((c) & ~(d)) + ((b) & (d)), s)

void THashMD5::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  const TWordsLE32 X{AData + AIndex};  // read in place: no copy of the block
  uint32_t a = State[0], b = State[1], c = State[2], d = State[3];

  MD5_STEP(MD5_F, a, b, c, d, X[0], 0xD76AA478u, 7);
  MD5_STEP(MD5_F, d, a, b, c, X[1], 0xE8C7B756u, 12);
  MD5_STEP(MD5_F, c, d, a, b, X[2], 0x242070DBu, 17);
  MD5_STEP(MD5_F, b, c, d, a, X[3], 0xC1BDCEEEu, 22);
  MD5_STEP(MD5_F, a, b, c, d, X[4], 0xF57C0FAFu, 7);
  MD5_STEP(MD5_F, d, a, b, c, X[5], 0x4787C62Au, 12);
  MD5_STEP(MD5_F, c, d, a, b, X[6], 0xA8304613u, 17);
  MD5_STEP(MD5_F, b, c, d, a, X[7], 0xFD469501u, 22);
  MD5_STEP(MD5_F, a, b, c, d, X[8], 0x698098D8u, 7);
  MD5_STEP(MD5_F, d, a, b, c, X[9], 0x8B44F7AFu, 12);
  MD5_STEP(MD5_F, c, d, a, b, X[10], 0xFFFF5BB1u, 17);
  MD5_STEP(MD5_F, b, c, d, a, X[11], 0x895CD7BEu, 22);
  MD5_STEP(MD5_F, a, b, c, d, X[12], 0x6B901122u, 7);
  MD5_STEP(MD5_F, d, a, b, c, X[13], 0xFD987193u, 12);
  MD5_STEP(MD5_F, c, d, a, b, X[14], 0xA679438Eu, 17);
  MD5_STEP(MD5_F, b, c, d, a, X[15], 0x49B40821u, 22);

  MD5_STEP_G(a, b, c, d, X[1], 0xF61E2562u, 5);
  MD5_STEP_G(d, a, b, c, X[6], 0xC040B340u, 9);
  MD5_STEP_G(c, d, a, b, X[11], 0x265E5A51u, 14);
  MD5_STEP_G(b, c, d, a, X[0], 0xE9B6C7AAu, 20);
  MD5_STEP_G(a, b, c, d, X[5], 0xD62F105Du, 5);
  MD5_STEP_G(d, a, b, c, X[10], 0x02441453u, 9);
  MD5_STEP_G(c, d, a, b, X[15], 0xD8A1E681u, 14);
  MD5_STEP_G(b, c, d, a, X[4], 0xE7D3FBC8u, 20);
  MD5_STEP_G(a, b, c, d, X[9], 0x21E1CDE6u, 5);
  MD5_STEP_G(d, a, b, c, X[14], 0xC33707D6u, 9);
  MD5_STEP_G(c, d, a, b, X[3], 0xF4D50D87u, 14);
  MD5_STEP_G(b, c, d, a, X[8], 0x455A14EDu, 20);
  MD5_STEP_G(a, b, c, d, X[13], 0xA9E3E905u, 5);
  MD5_STEP_G(d, a, b, c, X[2], 0xFCEFA3F8u, 9);
  MD5_STEP_G(c, d, a, b, X[7], 0x676F02D9u, 14);
  MD5_STEP_G(b, c, d, a, X[12], 0x8D2A4C8Au, 20);

  MD5_STEP(MD5_H, a, b, c, d, X[5], 0xFFFA3942u, 4);
  MD5_STEP(MD5_H, d, a, b, c, X[8], 0x8771F681u, 11);
  MD5_STEP(MD5_H, c, d, a, b, X[11], 0x6D9D6122u, 16);
  MD5_STEP(MD5_H, b, c, d, a, X[14], 0xFDE5380Cu, 23);
  MD5_STEP(MD5_H, a, b, c, d, X[1], 0xA4BEEA44u, 4);
  MD5_STEP(MD5_H, d, a, b, c, X[4], 0x4BDECFA9u, 11);
  MD5_STEP(MD5_H, c, d, a, b, X[7], 0xF6BB4B60u, 16);
  MD5_STEP(MD5_H, b, c, d, a, X[10], 0xBEBFBC70u, 23);
  MD5_STEP(MD5_H, a, b, c, d, X[13], 0x289B7EC6u, 4);
  MD5_STEP(MD5_H, d, a, b, c, X[0], 0xEAA127FAu, 11);
  MD5_STEP(MD5_H, c, d, a, b, X[3], 0xD4EF3085u, 16);
  MD5_STEP(MD5_H, b, c, d, a, X[6], 0x04881D05u, 23);
  MD5_STEP(MD5_H, a, b, c, d, X[9], 0xD9D4D039u, 4);
  MD5_STEP(MD5_H, d, a, b, c, X[12], 0xE6DB99E5u, 11);
  MD5_STEP(MD5_H, c, d, a, b, X[15], 0x1FA27CF8u, 16);
  MD5_STEP(MD5_H, b, c, d, a, X[2], 0xC4AC5665u, 23);

  MD5_STEP(MD5_I, a, b, c, d, X[0], 0xF4292244u, 6);
  MD5_STEP(MD5_I, d, a, b, c, X[7], 0x432AFF97u, 10);
  MD5_STEP(MD5_I, c, d, a, b, X[14], 0xAB9423A7u, 15);
  MD5_STEP(MD5_I, b, c, d, a, X[5], 0xFC93A039u, 21);
  MD5_STEP(MD5_I, a, b, c, d, X[12], 0x655B59C3u, 6);
  MD5_STEP(MD5_I, d, a, b, c, X[3], 0x8F0CCC92u, 10);
  MD5_STEP(MD5_I, c, d, a, b, X[10], 0xFFEFF47Du, 15);
  MD5_STEP(MD5_I, b, c, d, a, X[1], 0x85845DD1u, 21);
  MD5_STEP(MD5_I, a, b, c, d, X[8], 0x6FA87E4Fu, 6);
  MD5_STEP(MD5_I, d, a, b, c, X[15], 0xFE2CE6E0u, 10);
  MD5_STEP(MD5_I, c, d, a, b, X[6], 0xA3014314u, 15);
  MD5_STEP(MD5_I, b, c, d, a, X[13], 0x4E0811A1u, 21);
  MD5_STEP(MD5_I, a, b, c, d, X[4], 0xF7537E82u, 6);
  MD5_STEP(MD5_I, d, a, b, c, X[11], 0xBD3AF235u, 10);
  MD5_STEP(MD5_I, c, d, a, b, X[2], 0x2AD7D2BBu, 15);
  MD5_STEP(MD5_I, b, c, d, a, X[9], 0xEB86D391u, 21);

  State[0] += a;
  State[1] += b;
  State[2] += c;
  State[3] += d;
}

// ---- MD2 ----

namespace {
// The substitution table of MD2: a permutation of 0..255 taken from the digits of pi.
const uint8_t MD2Sbox[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20};
}  // namespace

THashMD2::THashMD2() : TBlockHash(16, 16, -1), State(16), Checksum(16) { Initialize(); }

void THashMD2::Initialize() {
  std::fill(State.begin(), State.end(), uint8_t(0));
  std::fill(Checksum.begin(), Checksum.end(), uint8_t(0));
  TBlockHash::Initialize();
}

void THashMD2::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) {
  const uint8_t* M = AData + AIndex;
  uint8_t X[48];
  for (int i = 0; i < 16; ++i) {
    X[i] = State[static_cast<size_t>(i)];
    X[16 + i] = M[i];
    X[32 + i] = static_cast<uint8_t>(M[i] ^ State[static_cast<size_t>(i)]);
  }
  uint32_t t = 0;
  for (uint32_t j = 0; j < 18; ++j) {
    for (int k = 0; k < 48; ++k) t = X[k] ^= MD2Sbox[t];
    t = (t + j) & 0xFF;
  }
  for (int i = 0; i < 16; ++i) State[static_cast<size_t>(i)] = X[i];
  // The check sum byte is combined with its old value, as the RFC's code does.
  uint8_t L = Checksum[15];
  for (int i = 0; i < 16; ++i) {
    Checksum[static_cast<size_t>(i)] ^= MD2Sbox[M[i] ^ L];
    L = Checksum[static_cast<size_t>(i)];
  }
  HashWipe(X);
}

void THashMD2::Finish() {
  const int32_t k = 16 - Buffer.Pos;
  FeedPadding(TBytes(static_cast<size_t>(k), static_cast<uint8_t>(k)));
  const TBytes checksum = Checksum;  // the block below updates Checksum while it is read
  FeedPadding(checksum);
}

TBytes THashMD2::GetResult() { return State; }

QEL_HASH_BLOCK_RUNS(THashMD5)
QEL_HASH_BLOCK_RUNS(THashMD2)
