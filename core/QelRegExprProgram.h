#pragma once
// Inside the regular-expression engine: the compiled program's nodes, shared
// by the compiler and interpreter (QelRegExprCore.cpp), the analysis that
// lets the byte engine skip hopeless choices (QelRegExprAnalysis.cpp) and the
// block scans (QelRegExprScan.cpp). Not for use outside the engine.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qelrx {

// Node codes of a compiled program.
enum : uint8_t {
  rxEnd = 0,
  rxTextStart = 1,
  rxTextEnd = 2,
  rxAnyChar = 3,
  rxInList = 4,
  rxNotInList = 5,
  rxAlternative = 6,
  rxJumpBack = 7,
  rxLiteral = 8,
  rxEmpty = 9,
  rxStar = 10,
  rxPlus = 11,
  rxDigit = 12,
  rxNonDigit = 13,
  rxWordChar = 14,
  rxNonWordChar = 15,
  rxSpaceChar = 16,
  rxNonSpaceChar = 17,
  rxCount = 18,
  rxSkip = 19,
  rxLiteralNoCase = 20,
  rxInListNoCase = 21,
  rxNotInListNoCase = 22,
  rxLoopStart = 23,
  rxLoop = 24,
  rxInTriple = 25,
  rxNotInTriple = 26,
  rxInSet = 27,
  rxBackRef = 28,
  rxBackRefNoCase = 29,
  rxStarLazy = 30,
  rxPlusLazy = 31,
  rxCountLazy = 32,
  rxLoopLazy = 33,
  rxLineStart = 34,
  rxLineEnd = 35,
  rxAnyInLine = 36,
  rxWordEdge = 37,
  rxNotWordEdge = 38,
  rxGroupStart = 39,  // + group number 1..14
  rxGroupEnd = 54,    // + group number 1..14
};

constexpr int kGroupCount = 15;

inline bool IsGroupMark(uint8_t op) {
  return (op > rxGroupStart && op < rxGroupStart + kGroupCount) || (op > rxGroupEnd && op < rxGroupEnd + kGroupCount);
}

// Roles that let the interpreter end a "*" / "+" loop whose iteration
// consumed nothing (a back-reference to an empty group, an escaped NUL).
enum : uint8_t {
  roleNone = 0,
  roleStarHead,    // alternative that starts a star iteration
  roleStarBack,    // jump back at the end of a star iteration
  rolePlusChoice,  // alternative after a plus iteration
  rolePlusExit,    // alternative that leaves a plus loop
};

struct TNode {
  uint8_t op = 0;
  uint8_t role = roleNone;
  // Byte engine analysis (QelRegExprAnalysis): a greedy repeat that never
  // gives back what it took, because what follows cannot start with it.
  bool possessive = false;
  int32_t next = -1;  // successor, -1 = none
  int32_t opnd = -1;  // alternative's first node, repeated node, loop body
  int32_t arg = 0;    // literal offset, class index, group number
  int32_t len = 0;    // literal length
  int32_t min = 0;
  int32_t max = 0;
  int32_t loopId = -1;
  // Byte engine analysis, -1 when none: for a repeat the units at which its
  // successor can succeed; for a loop's head the units that can begin
  // another iteration (followSet) and those at which leaving can succeed
  // (exitSet); for an alternative of a chain, its table and place in it.
  int32_t followSet = -1;
  int32_t exitSet = -1;
  int32_t altTable = -1;
  int32_t altIndex = 0;
};

// Membership bits over every value of the unit type.
template <class UnitT>
struct TUnitBits {
  static constexpr size_t kWords = sizeof(UnitT) == 1 ? 4 : 1024;
  std::array<uint64_t, kWords> w{};
  bool Test(uint32_t c) const { return c < kWords * 64 && ((w[c >> 6] >> (c & 63)) & 1u); }
  void Set(uint32_t c) {
    if (c < kWords * 64) w[c >> 6] |= uint64_t(1) << (c & 63);
  }
  void SetAll() { w.fill(~uint64_t(0)); }
  void Clear() { w.fill(0); }
  int Count() const {
    int n = 0;
    for (uint64_t x : w) n += __builtin_popcountll(x);
    return n;
  }
  bool All() const {
    for (uint64_t x : w)
      if (x != ~uint64_t(0)) return false;
    return true;
  }
  void Or(const TUnitBits& o) {
    for (size_t i = 0; i < kWords; ++i) w[i] |= o.w[i];
  }
  bool Meets(const TUnitBits& o) const {
    for (size_t i = 0; i < kWords; ++i)
      if (w[i] & o.w[i]) return true;
    return false;
  }
};

using TByteBits = TUnitBits<uint8_t>;

}  // namespace qelrx
