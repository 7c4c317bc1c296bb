#include "core/QelRegExprAnalysis.h"

namespace qelrx {

namespace {

class TWalker {
 public:
  TWalker(const std::vector<TNode>& ANodes, const std::vector<uint8_t>& APool, const std::vector<TByteBits>& ASets,
          const TByteEnv& AEnv)
      : nodes(ANodes), pool(APool), sets(ASets), env(AEnv), stamp(ANodes.size(), 0) {}

  // The start set of node n into AOut (added to it); false when the budget
  // ran out, leaving AOut incomplete.
  bool StartSet(int32_t n, TByteBits& AOut) {
    ++round;
    return Walk(n, AOut);
  }

  // The units a single-unit step matches; false for nodes that are none.
  bool UnitSet(const TNode& x, TByteBits& AOut) const {
    switch (x.op) {
      case rxAnyChar:
        AOut.SetAll();
        return true;
      case rxDigit:
        for (uint32_t c = '0'; c <= '9'; ++c) AOut.Set(c);
        return true;
      case rxNonDigit:
        for (uint32_t c = 0; c < 256; ++c)
          if (c < '0' || c > '9') AOut.Set(c);
        return true;
      case rxInTriple: case rxInSet:
        AOut.Or(sets[size_t(x.arg)]);
        return true;
      case rxNotInTriple:
        for (uint32_t c = 0; c < 256; ++c)
          if (!sets[size_t(x.arg)].Test(c)) AOut.Set(c);
        return true;
      case rxLiteral: case rxLiteralNoCase: {
        if (x.len <= 0) return false;
        const uint8_t c = pool[size_t(x.arg)];
        AOut.Set(c);
        if (x.op == rxLiteralNoCase) AOut.Set(env.otherCase[c]);
        return true;
      }
      default:
        return false;
    }
  }

  const std::vector<TNode>& nodes;
  const std::vector<uint8_t>& pool;
  const std::vector<TByteBits>& sets;
  const TByteEnv& env;

 private:
  // Mirrors the interpreter: each node either takes a unit (its set ends the
  // walk), passes on without one, or offers several ways (their union).
  bool Walk(int32_t n, TByteBits& s) {
    while (n >= 0) {
      if (size_t(n) >= nodes.size()) {
        s.SetAll();
        return true;
      }
      if (stamp[size_t(n)] == round) return true;  // a way back to a node already counted
      stamp[size_t(n)] = round;
      if (++visits > kBudget) return false;
      const TNode& x = nodes[size_t(n)];
      if (UnitSet(x, s)) return true;
      switch (x.op) {
        case rxLiteral: case rxLiteralNoCase:  // without characters: only at the end
        case rxTextEnd:
          s.Set(0);
          return true;
        case rxLineEnd:
          s.Or(env.lineEnd);
          return true;
        case rxTextStart: case rxLineStart: case rxWordEdge: case rxNotWordEdge:
        case rxEmpty: case rxSkip: case rxJumpBack: case rxLoopStart:
          n = x.next;
          continue;
        case rxAlternative:
          if (x.next >= 0 && size_t(x.next) < nodes.size() && nodes[size_t(x.next)].op == rxAlternative) {
            if (!Walk(x.opnd, s)) return false;
            n = x.next;  // the next alternative of the chain
          } else {
            n = x.opnd;
          }
          continue;
        case rxStar: case rxStarLazy: case rxLoop: case rxLoopLazy:
          if (!Walk(x.opnd, s)) return false;
          n = x.next;
          continue;
        case rxCount: case rxCountLazy:
          if (!Walk(x.opnd, s)) return false;
          if (x.min > 0) return true;
          n = x.next;
          continue;
        case rxPlus: case rxPlusLazy:
          n = x.opnd;
          continue;
        default:
          if (IsGroupMark(x.op)) {
            n = x.next;
            continue;
          }
          s.SetAll();  // the end, back-references, anything else: no filter
          return true;
      }
    }
    s.SetAll();  // a missing successor ends the attempt with an error
    return true;
  }

  static constexpr int64_t kBudget = int64_t(1) << 16;  // node visits per program
  std::vector<uint32_t> stamp;
  uint32_t round = 0;
  int64_t visits = 0;
};

bool IsRepeat(uint8_t op) {
  return op == rxStar || op == rxPlus || op == rxCount || op == rxStarLazy || op == rxPlusLazy || op == rxCountLazy;
}

// The unit sets of the first single-unit steps from node n, at most
// TPrefixScan's length.
std::vector<TByteBits> PrefixOf(const TWalker& w, int32_t n) {
  std::vector<TByteBits> out;
  const std::vector<TNode>& nodes = w.nodes;
  while (n >= 0 && size_t(n) < nodes.size() && out.size() < 3) {
    const TNode& x = nodes[size_t(n)];
    if (x.op == rxLiteral || x.op == rxLiteralNoCase) {
      if (x.len <= 0) break;
      for (int32_t i = 0; i < x.len && out.size() < 3; ++i) {
        TByteBits b;
        const uint8_t c = w.pool[size_t(x.arg + i)];
        b.Set(c);
        if (x.op == rxLiteralNoCase) b.Set(w.env.otherCase[c]);
        out.push_back(b);
      }
      n = x.next;
      continue;
    }
    TByteBits b;
    if (w.UnitSet(x, b)) {
      out.push_back(b);
      n = x.next;
      continue;
    }
    if (IsGroupMark(x.op) || x.op == rxSkip || x.op == rxWordEdge || x.op == rxNotWordEdge) {
      n = x.next;
      continue;
    }
    if (x.op == rxAlternative && (x.next < 0 || nodes[size_t(x.next)].op != rxAlternative)) {
      n = x.opnd;
      continue;
    }
    // A repeat that takes at least one unit: that unit, then nothing known.
    const bool atLeastOne = x.op == rxPlus || x.op == rxPlusLazy || ((x.op == rxCount || x.op == rxCountLazy) && x.min > 0);
    if (atLeastOne && x.opnd >= 0 && w.UnitSet(nodes[size_t(x.opnd)], b)) out.push_back(b);
    break;
  }
  return out;
}

}  // namespace

void ClearByteAnalysis(std::vector<TNode>& ANodes, TByteAnalysis& AOut) {
  AOut.sets.clear();
  AOut.altTables.clear();
  AOut.prefixWays.clear();
  for (TNode& x : ANodes) {
    x.possessive = false;
    x.followSet = x.exitSet = x.altTable = -1;
    x.altIndex = 0;
  }
}

void AnalyseByteProgram(std::vector<TNode>& ANodes, int32_t AStart, const std::vector<uint8_t>& APool,
                        const std::vector<TByteBits>& ASets, const TByteEnv& AEnv, TByteAnalysis& AOut) {
  ClearByteAnalysis(ANodes, AOut);
  TWalker w(ANodes, APool, ASets, AEnv);
  auto addSet = [&AOut](const TByteBits& b) {
    AOut.sets.push_back(b);
    return int32_t(AOut.sets.size() - 1);
  };
  std::vector<bool> chained(ANodes.size(), false);  // the later alternatives of a chain
  for (const TNode& x : ANodes)
    if (x.op == rxAlternative && x.next >= 0 && size_t(x.next) < ANodes.size() && ANodes[size_t(x.next)].op == rxAlternative)
      chained[size_t(x.next)] = true;

  for (size_t i = 0; i < ANodes.size(); ++i) {
    TNode& x = ANodes[i];
    if (IsRepeat(x.op)) {
      TByteBits follow;
      if (!w.StartSet(x.next, follow)) return;
      if (follow.All()) continue;
      x.followSet = addSet(follow);
      const bool greedy = x.op == rxStar || x.op == rxPlus || x.op == rxCount;
      TByteBits own;
      if (greedy && x.opnd >= 0 && w.UnitSet(ANodes[size_t(x.opnd)], own)) {
        own.w[0] &= ~uint64_t(1);  // a counted unit is never the end
        x.possessive = !own.Meets(follow);
      }
    } else if (x.op == rxAlternative && (x.role == roleStarHead || x.role == rolePlusChoice)) {
      TByteBits body, exit;
      if (!w.StartSet(x.opnd, body) || !w.StartSet(x.next, exit)) return;
      if (body.All() && exit.All()) continue;
      x.followSet = addSet(body);
      x.exitSet = addSet(exit);
    } else if (x.op == rxAlternative && !chained[i] && x.next >= 0 && ANodes[size_t(x.next)].op == rxAlternative) {
      std::vector<int32_t> members;
      bool plain = true;
      for (int32_t m = int32_t(i); m >= 0 && size_t(m) < ANodes.size() && ANodes[size_t(m)].op == rxAlternative;
           m = ANodes[size_t(m)].next) {
        members.push_back(m);
        plain = plain && ANodes[size_t(m)].role == roleNone;
      }
      if (!plain || members.size() > 64) continue;
      TAltTable t;
      for (size_t j = 0; j < members.size(); ++j) {
        TByteBits s;
        if (!w.StartSet(ANodes[size_t(members[j])].opnd, s)) return;
        for (uint32_t c = 0; c < 256; ++c)
          if (s.Test(c)) t.mask[c] |= uint64_t(1) << j;
      }
      t.nodes = members;
      AOut.altTables.push_back(std::move(t));
      for (size_t j = 0; j < members.size(); ++j) {
        ANodes[size_t(members[j])].altTable = int32_t(AOut.altTables.size() - 1);
        ANodes[size_t(members[j])].altIndex = int32_t(j);
      }
    }
  }

  // The ways a match can begin: the top-level alternatives, or the one.
  if (AStart < 0 || size_t(AStart) >= ANodes.size()) return;
  const TNode& top = ANodes[size_t(AStart)];
  std::vector<int32_t> ways;
  if (top.op == rxAlternative && top.next >= 0 && ANodes[size_t(top.next)].op == rxAlternative) {
    for (int32_t m = AStart; m >= 0 && ANodes[size_t(m)].op == rxAlternative; m = ANodes[size_t(m)].next) {
      ways.push_back(ANodes[size_t(m)].opnd);
      if (ways.size() > 64) return;
    }
  } else {
    ways.push_back(AStart);
  }
  for (int32_t n : ways) {
    std::vector<TByteBits> p = PrefixOf(w, n);
    if (p.empty()) {
      AOut.prefixWays.clear();
      return;
    }
    AOut.prefixWays.push_back(std::move(p));
  }
}

}  // namespace qelrx
