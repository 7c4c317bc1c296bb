#include "hash/QelHashCpu.h"

#include <atomic>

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
  const bool ssse3 = (c & bit_SSSE3) != 0, sse41 = (c & bit_SSE4_1) != 0;
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid_count(7, 0, a, b, c, d);
  const bool sha = (b & (1u << 29)) != 0;
  return ssse3 && sse41 && sha;
#else
  return false;
#endif
}

std::atomic<bool> gAllowed{true};

}  // namespace

bool HashCpuHasShaExtensions() {
  static const bool has = DetectSha();
  return has;
}

void HashSetCpuExtensionsAllowed(bool AAllowed) { gAllowed.store(AAllowed, std::memory_order_relaxed); }

bool HashUsesShaExtensions() { return gAllowed.load(std::memory_order_relaxed) && HashCpuHasShaExtensions(); }

#ifdef QEL_HASH_X86

#define QEL_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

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

// Four SHA-1 rounds of function group F on message words M (already
// scheduled); E is the running "e" input, P the state before the last step.
template <int F>
QEL_SHA_TARGET inline void Sha1Four(__m128i& ABCD, __m128i& P, __m128i E) {
  P = ABCD;
  ABCD = _mm_sha1rnds4_epu32(ABCD, E, F);
}

}  // namespace

QEL_SHA_TARGET void Sha1CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks) {
  const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(AState[4]), 0, 0, 0);
  for (; ABlocks > 0; --ABlocks, AData += 64) {
    const __m128i abcdSave = abcd, eSave = e0;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + 16 * i)), mask);
    __m128i prev;
    Sha1Four<0>(abcd, prev, _mm_add_epi32(e0, m[0]));
// Group G (1..19): its message words, then four rounds.
#define QEL_SHA1_GROUP(G)                                                                                      \
  if ((G) >= 4)                                                                                                \
    m[(G) % 4] = _mm_sha1msg2_epu32(                                                                           \
        _mm_xor_si128(_mm_sha1msg1_epu32(m[(G) % 4], m[((G) + 1) % 4]), m[((G) + 2) % 4]), m[((G) + 3) % 4]); \
  Sha1Four<(G) / 5>(abcd, prev, _mm_sha1nexte_epu32(prev, m[(G) % 4]));
    QEL_SHA1_GROUP(1) QEL_SHA1_GROUP(2) QEL_SHA1_GROUP(3) QEL_SHA1_GROUP(4) QEL_SHA1_GROUP(5)
    QEL_SHA1_GROUP(6) QEL_SHA1_GROUP(7) QEL_SHA1_GROUP(8) QEL_SHA1_GROUP(9) QEL_SHA1_GROUP(10)
    QEL_SHA1_GROUP(11) QEL_SHA1_GROUP(12) QEL_SHA1_GROUP(13) QEL_SHA1_GROUP(14) QEL_SHA1_GROUP(15)
    QEL_SHA1_GROUP(16) QEL_SHA1_GROUP(17) QEL_SHA1_GROUP(18) QEL_SHA1_GROUP(19)
#undef QEL_SHA1_GROUP
    e0 = _mm_sha1nexte_epu32(prev, eSave);
    abcd = _mm_add_epi32(abcd, abcdSave);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), _mm_shuffle_epi32(abcd, 0x1B));
  AState[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

QEL_SHA_TARGET void Sha256CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks) {
  const __m128i mask = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  // The instructions keep the state as ABEF and CDGH.
  __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState)), 0xB1);      // CDAB
  __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState + 4)), 0x1B);  // EFGH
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
        const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(m[g % 4], m[(g + 1) % 4]),
                                        _mm_alignr_epi8(m[(g + 3) % 4], m[(g + 2) % 4], 4));
        m[g % 4] = _mm_sha256msg2_epu32(t, m[(g + 3) % 4]);
      }
      const __m128i w = _mm_add_epi32(m[g % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256K + 4 * g)));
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

#else

void Sha1CompressShaExt(uint32_t*, const uint8_t*, size_t) {}
void Sha256CompressShaExt(uint32_t*, const uint8_t*, size_t) {}

#endif
