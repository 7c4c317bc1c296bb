#include "core/QelRegExprScan.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qelrx {

void TByteScan::Build(const TByteBits& ASet) {
  count = 0;
  std::fill(std::begin(loLow), std::end(loLow), uint8_t(0));
  std::fill(std::begin(loHigh), std::end(loHigh), uint8_t(0));
  for (uint32_t c = 0; c < 256; ++c) {
    table[c] = ASet.Test(c) ? 1 : 0;
    if (!table[c]) continue;
    if (count < 3) few[count] = uint8_t(c);
    ++count;
    (c < 128 ? loLow : loHigh)[c & 15] |= uint8_t(1u << ((c >> 4) & 7));
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) int32_t ScanNibblesAvx2(const TByteScan& s, const uint8_t* t, int32_t i, int32_t AEnd) {
  const __m256i lo0 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s.loLow)));
  const __m256i lo1 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s.loHigh)));
  const __m256i bits = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                                        1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i nib = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  for (; i <= AEnd - 32; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    const __m256i lo = _mm256_and_si256(x, nib);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(x, 4), nib);
    const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(lo0, lo), _mm256_shuffle_epi8(lo1, lo), x);
    const __m256i hit = _mm256_and_si256(row, _mm256_shuffle_epi8(bits, hi));
    const unsigned miss = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, zero)));
    if (miss != 0xFFFFFFFFu) return i + __builtin_ctz(~miss);
  }
  return i;
}
#endif

// Two or more bytes: 16 places at a time are tested for the literal's first and
// last byte together, and only those pass to a full compare.
int32_t FindBytes(const uint8_t* t, int32_t AFrom, int32_t AEnd, const uint8_t* ALit, int32_t ALen) {
  if (ALen <= 0 || AEnd - AFrom < ALen) return ALen <= 0 ? AFrom : -1;
  if (ALen == 1) {
    const void* f = std::memchr(t + AFrom, ALit[0], size_t(AEnd - AFrom));
    return f ? int32_t(static_cast<const uint8_t*>(f) - t) : -1;
  }
  const int32_t last = AEnd - ALen;  // the last place the literal can start
  int32_t i = AFrom;
#ifdef __SSE2__
  const __m128i first = _mm_set1_epi8(char(ALit[0])), tail = _mm_set1_epi8(char(ALit[ALen - 1]));
  for (; i <= last - 15; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + ALen - 1));
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, tail))));
    while (mask) {
      const int32_t p = i + __builtin_ctz(mask);
      if (std::memcmp(t + p + 1, ALit + 1, size_t(ALen - 2)) == 0) return p;
      mask &= mask - 1;
    }
  }
#endif
  for (; i <= last; ++i)
    if (t[i] == ALit[0] && t[i + ALen - 1] == ALit[ALen - 1] && std::memcmp(t + i + 1, ALit + 1, size_t(ALen - 2)) == 0)
      return i;
  return -1;
}

bool HasAvx2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

int32_t TByteScan::Next(const uint8_t* t, int32_t AFrom, int32_t AEnd) const {
  if (AFrom >= AEnd) return AEnd;
  if (count == 1) {
    const void* f = std::memchr(t + AFrom, few[0], size_t(AEnd - AFrom));
    return f ? int32_t(static_cast<const uint8_t*>(f) - t) : AEnd;
  }
  int32_t i = AFrom;
  if (count == 2 || count == 3) {
    const uint8_t c0 = few[0], c1 = few[1], c2 = count == 3 ? few[2] : few[1];
#ifdef __SSE2__
    const __m128i v0 = _mm_set1_epi8(char(c0)), v1 = _mm_set1_epi8(char(c1)), v2 = _mm_set1_epi8(char(c2));
    for (; i <= AEnd - 16; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v0), _mm_cmpeq_epi8(x, v1)), _mm_cmpeq_epi8(x, v2));
      const int mask = _mm_movemask_epi8(hit);
      if (mask) return i + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; i < AEnd; ++i)
      if (t[i] == c0 || t[i] == c1 || t[i] == c2) return i;
    return AEnd;
  }
  if (count == 0) return AEnd;
#if defined(__x86_64__)
  if (HasAvx2() && count < 256) {
    i = ScanNibblesAvx2(*this, t, i, AEnd);
    if (i <= AEnd - 32) return i;  // found inside a whole block
  }
#endif
  for (; i < AEnd; ++i)
    if (table[t[i]]) return i;
  return AEnd;
}

void TPrefixScan::Build(const std::vector<std::vector<TByteBits>>& AWays, const TByteBits* ABefore, bool AStartOk) {
  len = 0;
  first = 0;
  startOk = false;
  for (auto& row : lo) std::fill(std::begin(row), std::end(row), uint8_t(0));
  for (auto& row : hi) std::fill(std::begin(row), std::end(row), uint8_t(0));
  if (AWays.empty() || !HasAvx2()) return;
  int n = kMaxLen;
  for (const auto& w : AWays) n = std::min(n, int(w.size()));
  const int from = ABefore ? -1 : 0;
  if (n < 1 || n - from < 2) return;
  auto add = [this](int k, uint32_t c, uint8_t bucket) {
    lo[k][c & 15] |= bucket;
    hi[k][c >> 4] |= bucket;
  };
  if (ABefore)
    for (uint32_t c = 0; c < 256; ++c)
      if (ABefore->Test(c)) add(0, c, 0xFF);
  for (size_t a = 0; a < AWays.size(); ++a) {
    const uint8_t bucket = uint8_t(1u << (a % 8));
    for (int j = 0; j < n; ++j)
      for (uint32_t c = 0; c < 256; ++c)
        if (AWays[a][size_t(j)].Test(c)) add(j - from, c, bucket);
  }
  len = n;
  first = from;
  startOk = AStartOk;
}

bool TPrefixScan::Passes(const uint8_t* t, int32_t p, int32_t AEnd) const {
  if (AEnd - p < len) return false;
  uint8_t m = 0xFF;
  for (int k = 0; k < len - first; ++k) {
    const int32_t at = p + first + k;
    if (at < 0) {
      if (!startOk) return false;
      continue;
    }
    m &= uint8_t(lo[k][t[at] & 15] & hi[k][t[at] >> 4]);
  }
  return m != 0;
}

#if defined(__x86_64__)
// N units from t + i + F on, F being 0 or -1. Returns the first block at or
// after i with a place that passes, and its places in AMask (bit k: i + k).
template <int N, int F>
__attribute__((target("avx2"))) int32_t ScanPrefixAvx2(const TPrefixScan& s, const uint8_t* t, int32_t i, int32_t AEnd,
                                                       uint32_t& AMask) {
  __m256i lo[N], hi[N];
  for (int k = 0; k < N; ++k) {
    lo[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s.lo[k])));
    hi[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s.hi[k])));
  }
  const __m256i nib = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  for (; i <= AEnd - (32 + N + F - 1); i += 32) {
    __m256i m = _mm256_set1_epi8(-1);
    for (int k = 0; k < N; ++k) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + F + k));
      const __m256i l = _mm256_shuffle_epi8(lo[k], _mm256_and_si256(x, nib));
      const __m256i h = _mm256_shuffle_epi8(hi[k], _mm256_and_si256(_mm256_srli_epi16(x, 4), nib));
      m = _mm256_and_si256(m, _mm256_and_si256(l, h));
    }
    const unsigned miss = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(m, zero)));
    if (miss != 0xFFFFFFFFu) {
      AMask = ~miss;
      return i;
    }
  }
  AMask = 0;
  return i;
}
#endif

int32_t TPrefixScan::NextBlock(const uint8_t* t, int32_t AFrom, int32_t AEnd, TCursor& ACursor) const {
  int32_t i = AFrom;
  if (i == 0 && first < 0) {  // the vector loop reads the unit before each place
    if (Passes(t, 0, AEnd)) return 0;
    i = 1;
  }
#if defined(__x86_64__)
  const int n = len - first;
  uint32_t mask = 0;
  if (first == 0 && n == 2)
    i = ScanPrefixAvx2<2, 0>(*this, t, i, AEnd, mask);
  else if (first == 0 && n == 3)
    i = ScanPrefixAvx2<3, 0>(*this, t, i, AEnd, mask);
  else if (first < 0 && n == 2)
    i = ScanPrefixAvx2<2, -1>(*this, t, i, AEnd, mask);
  else if (first < 0 && n == 3)
    i = ScanPrefixAvx2<3, -1>(*this, t, i, AEnd, mask);
  else if (first < 0 && n == 4)
    i = ScanPrefixAvx2<4, -1>(*this, t, i, AEnd, mask);
  if (mask) {
    ACursor.base = i;
    ACursor.mask = mask;
    return i + __builtin_ctz(mask);
  }
#endif
  for (; i < AEnd; ++i)
    if (Passes(t, i, AEnd)) return i;
  return AEnd;
}

}  // namespace qelrx
