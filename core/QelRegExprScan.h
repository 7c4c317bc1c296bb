#pragma once
// Inside the byte engine: block scans for the places where a match can
// begin. Not for use outside the engine.

#include <array>
#include <cstdint>
#include <vector>

#include "core/QelRegExprProgram.h"

namespace qelrx {

bool HasAvx2();

// Finds the next byte of a set: memchr for one byte, a 16-byte compare for
// two or three, a nibble-table lookup 32 bytes at a time on AVX2 processors,
// else a table walk.
struct TByteScan {
  std::array<uint8_t, 256> table{};
  int count = 0;
  uint8_t few[3] = {};
  alignas(16) uint8_t loLow[16] = {};   // members with high nibble 0-7, bit per high nibble
  alignas(16) uint8_t loHigh[16] = {};  // members with high nibble 8-15

  void Build(const TByteBits& ASet);

  // First position in [AFrom, AEnd) holding a member, or AEnd.
  int32_t Next(const uint8_t* t, int32_t AFrom, int32_t AEnd) const;
};

// Places where the first units of a match can stand, for matches that
// always begin with single-unit steps (literal characters, classes),
// possibly after a word edge: each way a match can begin (an alternative)
// gets one of eight buckets, and a place passes when every unit is in its
// position's set of some bucket (and the unit before it in the set a leading
// word edge asks for), tested by high and low nibble 32 places at a time on
// AVX2 processors. A filter: a place that passes may still not match.
struct TPrefixScan {
  static constexpr int kMaxLen = 3;
  int len = 0;    // units tested from the place on; 0: no filter
  int first = 0;  // -1 when the unit before the place is tested too
  bool startOk = false;  // with first -1: the text start passes that test
  alignas(16) uint8_t lo[kMaxLen + 1][16] = {};  // per tested unit from `first` on
  alignas(16) uint8_t hi[kMaxLen + 1][16] = {};

  // AWays: per alternative, the unit sets of its first steps (at least one
  // each); ABefore: the units that may stand before a match, or null.
  // Leaves len 0 where the filter would not pay.
  void Build(const std::vector<std::vector<TByteBits>>& AWays, const TByteBits* ABefore, bool AStartOk);

  // The places of one 32-unit block that passed, kept between calls of one
  // search so that the places after the first are not tested again.
  struct TCursor {
    int32_t base = -64;
    uint32_t mask = 0;
  };

  // First place in [AFrom, AEnd) that passes, or AEnd. t[AEnd] must be
  // readable; ACursor starts new for each text.
  int32_t Next(const uint8_t* t, int32_t AFrom, int32_t AEnd, TCursor& ACursor) const {
    const uint32_t d = uint32_t(AFrom) - uint32_t(ACursor.base);  // no signed overflow at the length limit
    if (d < 32) {
      const uint32_t m = ACursor.mask & (~uint32_t(0) << d);
      if (m) return ACursor.base + __builtin_ctz(m);
      AFrom = ACursor.base + 32;
    }
    return NextBlock(t, AFrom, AEnd, ACursor);
  }

 private:
  int32_t NextBlock(const uint8_t* t, int32_t AFrom, int32_t AEnd, TCursor& ACursor) const;
  bool Passes(const uint8_t* t, int32_t p, int32_t AEnd) const;
};

// First occurrence of ALit (ALen >= 1 bytes) in t[AFrom, AEnd), or -1.
int32_t FindBytes(const uint8_t* t, int32_t AFrom, int32_t AEnd, const uint8_t* ALit, int32_t ALen);

}  // namespace qelrx
