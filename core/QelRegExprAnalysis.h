#pragma once
// Inside the byte engine: what a compiled program allows at each choice, so
// that the interpreter skips choices that cannot succeed. For a node, its
// "start set" holds the units at a place from which the rest of the program
// can succeed, unit 0 standing for the end of the text; a choice whose start
// set lacks the unit at hand is never taken, and a repeat whose own units
// are all outside its successor's start set never gives any back. None of
// this changes a result: it only leaves out attempts that would fail. Not
// for use outside the engine.

#include <array>
#include <cstdint>
#include <vector>

#include "core/QelRegExprProgram.h"

namespace qelrx {

// What the program's nodes depend on besides the program.
struct TByteEnv {
  TByteBits lineEnd;                 // units before which a line can end (and 0)
  std::array<uint8_t, 256> otherCase{};
};

// Alternatives of one chain: per unit, a bit for each alternative whose
// start set holds it.
struct TAltTable {
  std::array<uint64_t, 256> mask{};
  std::vector<int32_t> nodes;  // the alternatives in order
};

struct TByteAnalysis {
  std::vector<TByteBits> sets;  // indexed by TNode::followSet and exitSet
  std::vector<TAltTable> altTables;
  // Per way a match can begin, the unit sets of its first single-unit steps
  // (see TPrefixScan); empty when some way begins with none.
  std::vector<std::vector<TByteBits>> prefixWays;
};

// Fills AOut and annotates the nodes (possessive, followSet, exitSet,
// altTable, altIndex); every annotation is cleared first. Programs too large
// to analyse in bounded time are left partly or wholly unannotated.
void AnalyseByteProgram(std::vector<TNode>& ANodes, int32_t AStart, const std::vector<uint8_t>& APool,
                        const std::vector<TByteBits>& ASets, const TByteEnv& AEnv, TByteAnalysis& AOut);
void ClearByteAnalysis(std::vector<TNode>& ANodes, TByteAnalysis& AOut);

}  // namespace qelrx
