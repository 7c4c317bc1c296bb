/*
 * Finds out which SHA and vector instructions can be used, and holds the kernels for SHA-1,
 * SHA-256, SHA-512 and Whirlpool built on them, plus the SHA-2 round constants. Detection runs
 * once and is cached, while a switch and an upper limit, both atomic, are read at each query and
 * can change at run time. The kernels check nothing themselves: a caller must query first, or an
 * unsupported instruction faults. Outside x86 the queries report no support and the kernels are
 * empty.
 */
#include "hash/QelHashCpu.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#define QEL_HASH_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

bool DetectSha() {
#ifdef QEL_HASH_X86
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  // Taken now because the leaf 7 query below overwrites c. The kernels need SSSE3 for the byte
  // shuffles and SSE4.1 for the blends and the extract.
  const bool ssse3 = (c & bit_SSSE3) != 0, sse41 = (c & bit_SSE4_1) != 0;
  // __cpuid_count does not check that a leaf exists, so the highest one is compared first.
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid_count(7, 0, a, b, c, d);
  const bool sha = (b & (1u << 29)) != 0;
  return ssse3 && sse41 && sha;
#else
  return false;
#endif
}

THashVectorLevel DetectVectorLevel() {
#ifdef QEL_HASH_X86
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return THashVectorLevel::None;
  // The system must save the vector registers: OSXSAVE, then XCR0's state bits.
  if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return THashVectorLevel::None;
  unsigned lo = 0, hi = 0;
  // xgetbv faults unless OSXSAVE is set, so this must stay below the check above.
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  // Bits 1 and 2 say that the system saves the XMM and YMM registers; both must be set.
  if ((lo & 6u) != 6u || __get_cpuid_max(0, nullptr) < 7) return THashVectorLevel::None;
  __cpuid_count(7, 0, a, b, c, d);
  // BMI and BMI2 belong to the level because code chosen by it is compiled with them, the SHA-512
  // kernels here as well as the Keccak permutation of SHA-3.
  if ((b & bit_AVX2) == 0 || (b & bit_BMI) == 0 || (b & bit_BMI2) == 0) return THashVectorLevel::None;
  // AVX-512 needs three more state bits from the system: lo = 0x07 stops at Avx2, lo = 0xE7 allows
  // Avx512.
  const bool avx512 = (b & bit_AVX512F) != 0 && (b & bit_AVX512VL) != 0 && (lo & 0xE0u) == 0xE0u;
  return avx512 ? THashVectorLevel::Avx512 : THashVectorLevel::Avx2;
#else
  return THashVectorLevel::None;
#endif
}

// Looks at the processor bits alone; the system's support for the registers is established by
// HashCpuHasByteShuffles, which asks for the Avx512 level first.
bool DetectByteShuffles() {
#ifdef QEL_HASH_X86
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(7, 0, a, b, c, d);
  return (b & bit_AVX512BW) != 0 && (c & bit_AVX512VBMI) != 0;
#else
  return false;
#endif
}

std::atomic<bool> gAllowed{true};
// Starts at the highest level, so nothing is capped until a caller lowers it.
std::atomic<THashVectorLevel> gVectorLimit{THashVectorLevel::Avx512};

}  // namespace

bool HashCpuHasShaExtensions() {
  // A function-local static is initialized once, even when several threads arrive together.
  static const bool has = DetectSha();
  return has;
}

// Relaxed order is enough, as the flag publishes no other data. A run of blocks that has already
// made its query finishes on the path it chose.
void HashSetCpuExtensionsAllowed(bool AAllowed) { gAllowed.store(AAllowed, std::memory_order_relaxed); }

bool HashUsesShaExtensions() { return gAllowed.load(std::memory_order_relaxed) && HashCpuHasShaExtensions(); }

THashVectorLevel HashCpuVectorLevel() {
  static const THashVectorLevel level = DetectVectorLevel();
  return level;
}

// Describes the processor only: neither the switch nor the level limit enters into it.
bool HashCpuHasByteShuffles() {
  static const bool has = HashCpuVectorLevel() == THashVectorLevel::Avx512 && DetectByteShuffles();
  return has;
}

void HashSetVectorLevelLimit(THashVectorLevel ALimit) { gVectorLimit.store(ALimit, std::memory_order_relaxed); }

THashVectorLevel HashVectorLevel() {
  if (!gAllowed.load(std::memory_order_relaxed)) return THashVectorLevel::None;
  // Taking the minimum relies on the enumerators rising from None through Avx2 to Avx512. An
  // Avx512 processor limited to Avx2 yields Avx2, and raising the limit never exceeds what was
  // detected.
  return std::min(HashCpuVectorLevel(), gVectorLimit.load(std::memory_order_relaxed));
}

// The round constants of SHA-224/256 and SHA-384/512, for every path.
alignas(16) const uint32_t Sha256K[64] = {
  0x428A2F98u, 0x71374491u, 0xB5C0FBCFu, 0xE9B5DBA5u, 0x3956C25Bu, 0x59F111F1u, 0x923F82A4u, 0xAB1C5ED5u,
  0xD807AA98u, 0x12835B01u, 0x243185BEu, 0x550C7DC3u, 0x72BE5D74u, 0x80DEB1FEu, 0x9BDC06A7u, 0xC19BF174u,
  0xE49B69C1u, 0xEFBE4786u, 0x0FC19DC6u, 0x240CA1CCu, 0x2DE92C6Fu, 0x4A7484AAu, 0x5CB0A9DCu, 0x76F988DAu,
  0x983E5152u, 0xA831C66Du, 0xB00327C8u, 0xBF597FC7u, 0xC6E00BF3u, 0xD5A79147u, 0x06CA6351u, 0x14292967u,
  0x27B70A85u, 0x2E1B2138u, 0x4D2C6DFCu, 0x53380D13u, 0x650A7354u, 0x766A0ABBu, 0x81C2C92Eu, 0x92722C85u,
  0xA2BFE8A1u, 0xA81A664Bu, 0xC24B8B70u, 0xC76C51A3u, 0xD192E819u, 0xD6990624u, 0xF40E3585u, 0x106AA070u,
  0x19A4C116u, 0x1E376C08u, 0x2748774Cu, 0x34B0BCB5u, 0x391C0CB3u, 0x4ED8AA4Au, 0x5B9CCA4Fu, 0x682E6FF3u,
  0x748F82EEu, 0x78A5636Fu, 0x84C87814u, 0x8CC70208u, 0x90BEFFFAu, 0xA4506CEBu, 0xBEF9A3F7u, 0xC67178F2u,
};

// A namespace-scope const has internal linkage by default, so other files reach this table only if
// an extern declaration precedes the definition.
alignas(16) const uint64_t Sha512K[80] = {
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

#ifdef QEL_HASH_X86

// Enables the instructions for the marked functions alone, so the rest of the file still runs on
// processors without them.
#define QEL_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// Four SHA-1 rounds of function group F on message words M (already
// scheduled); E is the running "e" input, P the state before the last step.
template <int F>
QEL_SHA_TARGET inline void Sha1Four(__m128i& ABCD, __m128i& P, __m128i E) {
  // The next group derives its e from the a held here, before the four rounds replace it.
  P = ABCD;
  ABCD = _mm_sha1rnds4_epu32(ABCD, E, F);
}

}  // namespace

QEL_SHA_TARGET void Sha1CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks) {
  // Reverses all 16 bytes, which fixes the byte order of each word and also puts the first word in
  // the top lane, where the SHA-1 instructions expect it.
  const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState)), 0x1B);
  // Only the top lane carries e; the zeros below keep the addition to the first message words from
  // disturbing the other three.
  __m128i e0 = _mm_set_epi32(static_cast<int>(AState[4]), 0, 0, 0);
  for (; ABlocks > 0; --ABlocks, AData += 64) {
    const __m128i abcdSave = abcd, eSave = e0;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + 16 * i)), mask);
    __m128i prev;
    // The first group of a block adds e directly, since e0 already holds its true value. Later
    // groups get it from prev through sha1nexte, which also applies the rotation by 30.
    Sha1Four<0>(abcd, prev, _mm_add_epi32(e0, m[0]));
// Group G (1..19): its message words, then four rounds.
#define QEL_SHA1_GROUP(G)                                                                                      \
  if ((G) >= 4)                                                                                                \
    m[(G) % 4] = _mm_sha1msg2_epu32(                                                                           \
        _mm_xor_si128(_mm_sha1msg1_epu32(m[(G) % 4], m[((G) + 1) % 4]), m[((G) + 2) % 4]), m[((G) + 3) % 4]); \
  Sha1Four<(G) / 5>(abcd, prev, _mm_sha1nexte_epu32(prev, m[(G) % 4]));
    // With the group above, these 19 make 80 rounds. Groups 1 to 3 use the loaded words, and from
    // group 4 on each replaces the oldest vector of the schedule. G / 5 selects the round
    // function, so group 5 switches to the second one at round 20. The new e is passed by value
    // and thus computed before Sha1Four overwrites prev.
    QEL_SHA1_GROUP(1) QEL_SHA1_GROUP(2) QEL_SHA1_GROUP(3) QEL_SHA1_GROUP(4) QEL_SHA1_GROUP(5)
    QEL_SHA1_GROUP(6) QEL_SHA1_GROUP(7) QEL_SHA1_GROUP(8) QEL_SHA1_GROUP(9) QEL_SHA1_GROUP(10)
    QEL_SHA1_GROUP(11) QEL_SHA1_GROUP(12) QEL_SHA1_GROUP(13) QEL_SHA1_GROUP(14) QEL_SHA1_GROUP(15)
    QEL_SHA1_GROUP(16) QEL_SHA1_GROUP(17) QEL_SHA1_GROUP(18) QEL_SHA1_GROUP(19)
#undef QEL_SHA1_GROUP
    e0 = _mm_sha1nexte_epu32(prev, eSave);
    // Adds the state from before the block; for e the sha1nexte above has already done so with
    // eSave.
    abcd = _mm_add_epi32(abcd, abcdSave);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), _mm_shuffle_epi32(abcd, 0x1B));
  AState[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

QEL_SHA_TARGET void Sha256CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks) {
  // Swaps the bytes inside each word but keeps the word order, unlike the SHA-1 mask.
  const __m128i mask = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  // The instructions keep the state as ABEF and CDGH.
  __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState)), 0xB1);      // CDAB
  __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState + 4)), 0x1B);  // EFGH
  // The lane names in these notes run from high to low. The shift joins the low half of CDAB to
  // the high half of EFGH; the blend below takes the two halves left over.
  __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);                                                            // ABEF
  s1 = _mm_blend_epi16(s1, tmp, 0xF0);                                                                 // CDGH
  for (; ABlocks > 0; --ABlocks, AData += 64) {
    const __m128i s0Save = s0, s1Save = s1;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + 16 * i)), mask);
#pragma GCC unroll 16
    for (int g = 0; g < 16; ++g) {
      if (g >= 4) {
        // Builds four schedule words at once. For g = 4 the msg1 step combines words 0 to 4, and
        // the alignr supplies words 9 to 12, the ones seven rounds back; msg2 then adds the part
        // that depends on words 14 to 17, the last two of which it produces itself.
        const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(m[g % 4], m[(g + 1) % 4]),
                                        _mm_alignr_epi8(m[(g + 3) % 4], m[(g + 2) % 4], 4));
        m[g % 4] = _mm_sha256msg2_epu32(t, m[(g + 3) % 4]);
      }
      // The aligned load depends on Sha256K's 16-byte alignment, and each step of four words keeps
      // to it.
      const __m128i w = _mm_add_epi32(m[g % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256K + 4 * g)));
      // Each instruction does two rounds with the low two words of w and returns the new ABEF,
      // while the old ABEF becomes CDGH. The second call therefore swaps the registers and takes
      // the upper two words, after which s0 and s1 have their roles back.
      s1 = _mm_sha256rnds2_epu32(s1, s0, w);
      s0 = _mm_sha256rnds2_epu32(s0, s1, _mm_shuffle_epi32(w, 0x0E));
    }
    s0 = _mm_add_epi32(s0, s0Save);
    s1 = _mm_add_epi32(s1, s1Save);
  }
  tmp = _mm_shuffle_epi32(s0, 0x1B);  // FEBA
  s1 = _mm_shuffle_epi32(s1, 0xB1);   // DCHG
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), _mm_blend_epi16(tmp, s1, 0xF0));  // DCBA
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AState + 4), _mm_alignr_epi8(s1, tmp, 8));  // HGFE
}

// ---- SHA-512 on AVX2 and BMI2, with or without AVX-512VL ----

#define QEL_SHA512_TARGET __attribute__((target("avx2,bmi,bmi2")))
#define QEL_SHA512_VL 0
// The same source is included twice under different targets; separate namespace names keep the two
// Compress functions apart.
#define QEL_SHA512_NS sha512avx2
#include "hash/QelHashSha512Vec.inc"
#undef QEL_SHA512_NS
#undef QEL_SHA512_VL
#undef QEL_SHA512_TARGET

// DetectVectorLevel tests both AVX-512 features named here before it reports Avx512.
#define QEL_SHA512_TARGET __attribute__((target("avx2,bmi,bmi2,avx512f,avx512vl")))
#define QEL_SHA512_VL 1
#define QEL_SHA512_NS sha512avx512
#include "hash/QelHashSha512Vec.inc"
#undef QEL_SHA512_NS
#undef QEL_SHA512_VL
#undef QEL_SHA512_TARGET

void Sha512CompressAvx2(uint64_t* AState, const uint8_t* AData, size_t ABlocks) {
  sha512avx2::Compress(AState, AData, ABlocks);
}

// Whirlpool with its 8 x 8 byte state in one register, a row per 64-bit
// lane and a column per byte: the S-box is two two-register byte shuffles,
// the column shift one byte shuffle, and each row's multiplication by the
// circulant (1, 1, 4, 1, 8, 5, 2, 9) rotations of the row's multiples.
#define QEL_WP_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

// The masked forms: GCC 12 warns of the plain ones' undefined source.
template <int N>
QEL_WP_TARGET inline __m512i WpRotlBy(__m512i AX) {
  // The mask selects all eight lanes, so this equals the plain rotation. N is a template argument
  // because the instruction takes its count as a constant.
  return _mm512_maskz_rol_epi64(0xFF, AX, N);
}

QEL_WP_TARGET inline __m512i WpDouble(__m512i AX) {
  const __m512i poly = _mm512_set1_epi8(0x1D);  // x^8 = x^4 + x^3 + x^2 + 1
  // Adding a byte to itself shifts it left and drops the top bit; bytes that had that bit set are
  // reduced with the polynomial. 0x40 becomes 0x80, and 0x80 becomes 0x1D.
  return _mm512_xor_si512(_mm512_add_epi8(AX, AX), _mm512_maskz_mov_epi8(_mm512_movepi8_mask(AX), poly));
}

// Column j moves down j rows: row i takes column j from row i - j.
alignas(64) constexpr std::array<uint8_t, 64> kWpColumnShift = [] {
  // The & 7 wraps rows above the first: row 0, column 1 comes from row 7, index 57.
  std::array<uint8_t, 64> a{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) a[static_cast<size_t>(8 * i + j)] = static_cast<uint8_t>(8 * ((i - j) & 7) + j);
  return a;
}();

alignas(64) constexpr std::array<uint8_t, 64> kWpWordSwap = [] {
  std::array<uint8_t, 64> a{};
  // Reverses the bytes of each 64-bit word: index 0 takes 7, index 8 takes 15.
  for (size_t i = 0; i < 64; ++i) a[i] = static_cast<uint8_t>((i & ~size_t{7}) + 7 - (i & 7));
  return a;
}();

// Pi is the column shift, S0 to S3 the 256 S-box entries in order, 64 in each. They are loaded
// once per call and shared by all rounds.
struct TWpTables {
  __m512i Pi, S0, S1, S2, S3;
};

QEL_WP_TARGET inline __m512i WpRound(__m512i AX, const TWpTables& AT) {
  const __m512i p = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, AT.Pi, AX);
  // The shuffle uses only the low seven index bits, so each byte is looked up in both halves and
  // its top bit picks the result below. Byte 0x85 takes entry 5 of the upper half, which is entry
  // 133.
  const __m512i lo = _mm512_permutex2var_epi8(AT.S0, p, AT.S1);
  const __m512i hi = _mm512_permutex2var_epi8(AT.S2, p, AT.S3);
  const __m512i x1 = _mm512_mask_blend_epi8(_mm512_movepi8_mask(p), lo, hi);
  const __m512i x2 = WpDouble(x1), x4 = WpDouble(x2), x8 = WpDouble(x4);
  // 0x96 is the truth table of a three-way xor. The rotation by 8k bits carries the k-th circulant
  // factor, with 5 formed as 4 xor 1 and 9 as 8 xor 1.
  __m512i r = _mm512_ternarylogic_epi64(x1, WpRotlBy<8>(x1), WpRotlBy<16>(x4), 0x96);
  r = _mm512_ternarylogic_epi64(r, WpRotlBy<24>(x1), WpRotlBy<32>(x8), 0x96);
  r = _mm512_ternarylogic_epi64(r, WpRotlBy<40>(_mm512_xor_si512(x4, x1)), WpRotlBy<48>(x2), 0x96);
  return _mm512_xor_si512(r, WpRotlBy<56>(_mm512_xor_si512(x8, x1)));
}

}  // namespace

QEL_WP_TARGET void WhirlpoolCompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlocks,
                                           const uint8_t* ASBox) {
  // ASBox must supply 256 bytes, at any alignment; the shift table uses an aligned load and relies
  // on its alignas(64).
  const TWpTables t{_mm512_load_si512(kWpColumnShift.data()), _mm512_loadu_si512(ASBox), _mm512_loadu_si512(ASBox + 64),
                    _mm512_loadu_si512(ASBox + 128), _mm512_loadu_si512(ASBox + 192)};
  // The state words are rows read big-endian: byte-swapped into columns.
  const __m512i swap = _mm512_load_si512(kWpWordSwap.data());
  // This shuffle works within 16-byte lanes and reads the low four index bits, which suffices
  // because the swap never leaves its own 8-byte word.
  __m512i h = _mm512_shuffle_epi8(_mm512_loadu_si512(AState), swap);
  for (size_t b = 0; b < ABlocks; ++b, AData += 64) {
    const __m512i m = _mm512_loadu_si512(AData);
    // The chaining value is the first round key, already mixed into the message here.
    __m512i k = h, s = _mm512_xor_si512(m, h);
    for (int r = 0; r < 10; ++r) {
      // The round constant: the S-box's next eight bytes as the first row.
      k = _mm512_xor_si512(WpRound(k, t), _mm512_maskz_loadu_epi8(0xFF, ASBox + 8 * r));
      // Uses the key just advanced above, so the two updates cannot trade places.
      s = _mm512_xor_si512(WpRound(s, t), k);
    }
    // Xors the old chaining value, the cipher output and the message block into the next chaining
    // value.
    h = _mm512_ternarylogic_epi64(h, s, m, 0x96);
  }
  // The swap is its own inverse, so the same table restores the word order.
  _mm512_storeu_si512(AState, _mm512_shuffle_epi8(h, swap));
}

void Sha512CompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlocks) {
  sha512avx512::Compress(AState, AData, ABlocks);
}

#else

// These stubs let callers link on other processors. The queries answer false or None there, so a
// caller that asks first takes its portable path; a direct call would leave AState unchanged.
void Sha1CompressShaExt(uint32_t*, const uint8_t*, size_t) {}
void Sha256CompressShaExt(uint32_t*, const uint8_t*, size_t) {}
void Sha512CompressAvx2(uint64_t*, const uint8_t*, size_t) {}
void Sha512CompressAvx512(uint64_t*, const uint8_t*, size_t) {}
void WhirlpoolCompressAvx512(uint64_t*, const uint8_t*, size_t, const uint8_t*) {}

#endif
