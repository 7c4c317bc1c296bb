#include "core/QelRegExprCore.h"

#include "core/QelRegExprAnalysis.h"
#include "core/QelRegExprProgram.h"
#include "core/QelRegExprScan.h"
#include "core/QelTextCodecs.h"

#include <string.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

using namespace qelrx;

namespace {

constexpr uint8_t kMagic = 216;
constexpr int kMaxLoopLevel = 10;
constexpr int32_t kBraceInfinity = 2147483646;
constexpr int32_t kRepeatInfinity = 2147483647;
constexpr int32_t kMaxInputLen = 0x7FFFFFF0;

constexpr uint32_t kModI = 1, kModR = 2, kModS = 4, kModG = 8, kModM = 16, kModX = 32;
constexpr uint32_t kDefaultModifiers = kModR | kModS | kModG;

// Compile flags.
constexpr int kHasWidth = 1, kSimple = 2, kStarStart = 4;

bool IsXSpace(uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigitUnit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsMeta(uint32_t c) {
  switch (c) {
    case '^': case '$': case '.': case '[': case '(': case ')': case '|':
    case '?': case '+': case '*': case '\\': case '{':
      return true;
    default:
      return false;
  }
}
int HexValue(uint32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}
uint32_t ModifierBit(uint32_t c) {
  switch (c) {
    case 'i': case 'I': return kModI;
    case 'r': case 'R': return kModR;
    case 's': case 'S': return kModS;
    case 'g': case 'G': return kModG;
    case 'm': case 'M': return kModM;
    case 'x': case 'X': return kModX;
    default: return 0;
  }
}

template <class UnitT>
bool ParseModifierLetters(const UnitT* ALetters, size_t ALen, uint32_t& AModifiers) {
  bool off = false;
  for (size_t i = 0; i < ALen; ++i) {
    uint32_t c = ALetters[i];
    if (c == '-') {
      off = true;
      continue;
    }
    uint32_t bit = ModifierBit(c);
    if (bit == 0) return false;
    if (off)
      AModifiers &= ~bit;
    else
      AModifiers |= bit;
  }
  return true;
}

// Message catalogue (UTF-8), English and German.
const char* MessageOf(int32_t ACode, bool AGerman) {
  struct Msg {
    int32_t code;
    const char* en;
    const char* de;
  };
  static const Msg kMessages[] = {
      {0, "No Errors", "Keine Fehler"},
      {100, "Null Argument", "Null Argument"},
      {101, "Regular Expression Too Big", "Regulärer Ausdruck ist zu lang"},
      {102, "Too Many Brackets ()", "Zu viele Klammern"},
      {103, "Unmatched Bracket ()", "Fehlende Klammer ()"},
      {104, "Unmatched Bracket ()", "Fehlende Klammer ()"},
      {105, "Junk On End", "Fehlerhaftes Ende des regulären Ausdrucks"},
      {106, "*+ Operand Could Be Empty", "*+ Operant kann leer sein"},
      {107, "Nested *?+", "Verschachteltes *?+"},
      {108, "Bad Hex Digit", "Falsche HEX Zahl"},
      {109, "Invalid [] Range", "Invalide Menge []"},
      {110, "Trailing \\", "Abschließendes \\"},
      {111, "No Hex Code After \\x", "Kein HEX Code nach \\x"},
      {112, "Hex Code After \\x Too Big", "HEX Code nach \\x zu groß"},
      {113, "Unmatched []", "Fehlende Klammer []"},
      {114, "Internal Urp", "Internal Urp"},
      {115, "Meta Character ?+*{ without reference", "Metazeichen ?+*{ ohne Bezug"},
      {116, "Trailing \\", "Abschließendes \\"},
      {119, "RarseAtom Internal Disaster", "RarseAtom Internal Disaster"},
      {122, "Braces Argument Too Big", "Quantor {} zu groß"},
      {124, "Brace Min Param Greater then Max", "Min-Quantor größer als Max-Quantor"},
      {125, "Unclosed (?#Comment)", "Ungeschlossener (?#Kommentar)"},
      {127, "Urecognized Modifier", "Unbekannter Modifikator"},
      {128, "LinePairedSeparator must countain two different chars or no chars at all",
       "LinePairedSeparator muss zwei verschiedene oder kein Char enthalten"},
      // Our own code: a search that ran out of its step or backtracking budget.
      {RegExprErrLimitExceeded, "Match Limit Exceeded", "Suchgrenze überschritten"},
  };
  for (const Msg& m : kMessages)
    if (m.code == ACode) return AGerman ? m.de : m.en;
  return AGerman ? "Unbekannter Fehler" : "Unknown Error";
}

template <class StrT>
StrT FromUtf8(const std::string& s) {
  if constexpr (std::is_same_v<StrT, std::string>)
    return s;
  else
    return RegExprUtf8ToUtf16(s);
}

template <class StrT>
std::string ToUtf8(const StrT& s) {
  if constexpr (std::is_same_v<StrT, std::string>)
    return s;
  else
    return RegExprUtf16ToUtf8(s);
}

}  // namespace

// ---------------------------------------------------------------------------
// UTF-8 <-> UTF-16

std::u16string RegExprUtf8ToUtf16(std::string_view AText) {
  std::u16string out;
  out.reserve(AText.size());
  const auto* s = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(char16_t(b));
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t cp = 0, minCp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1; cp = b & 0x1F; minCp = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2; cp = b & 0x0F; minCp = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3; cp = b & 0x07; minCp = 0x10000;
    }
    bool ok = extra > 0 && i + size_t(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (t & 0x3F);
    }
    if (ok && (cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(char16_t(0xDC00 + b));  // b >= 0x80 here
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += size_t(extra) + 1;
  }
  return out;
}

std::string RegExprUtf16ToUtf8(std::u16string_view AText) {
  std::string out;
  out.reserve(AText.size());
  const size_t n = AText.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = AText[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(AText[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xDC80 && c <= 0xDCFF) {
      out.push_back(char(c - 0xDC00));  // an escaped byte comes back as itself
      continue;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    qeltext::AppendUTF8(out, c);
  }
  return out;
}


// ---------------------------------------------------------------------------
// Engine state

template <class Traits>
struct TRegExprCore<Traits>::TImpl {
  static constexpr bool Wide = Traits::Wide;
  using Bits = TUnitBits<UnitT>;
  using Range = std::pair<uint32_t, uint32_t>;

  struct TProgram {
    uint8_t magic = kMagic;
    uint32_t modifiers = 0;
    std::vector<TNode> nodes;
    int32_t start = -1;
    std::vector<UnitT> pool;                 // literal characters
    std::vector<Bits> sets;                  // A engine classes
    std::vector<std::vector<Range>> lists;   // W engine classes (sorted ranges)
    int32_t loopCount = 0;                   // "*" / "+" loops over non-simple atoms
    // Search hints.
    UnitT firstLiteral = 0;
    bool anchored = false;
    int32_t reqStart = -1;
    int32_t reqLen = 0;
    int32_t firstLen = 0;       // length of the literal run that starts every match
    bool lineStart = false;     // every match starts at a line start
    TUnitBits<uint8_t> firstChars;  // byte engine only
    uint64_t firstCharsVersion = ~uint64_t(0);
    TByteScan firstScan;
    // When the first node takes exactly one unit: the units that can follow.
    bool hasSecond = false;
    TUnitBits<uint8_t> secondChars;
    uint8_t firstEdge = 0;  // rxWordEdge / rxNotWordEdge when the match starts with one
    // Byte engine: what each choice allows (see QelRegExprAnalysis.h) and
    // the first units of a match.
    TByteAnalysis analysis;
    TPrefixScan prefixScan;
    // Where an attempt begins: the first node past a top that has one
    // alternative; afterEdge, past a leading word edge too, for places
    // already tested for that edge.
    int32_t runStart = -1;
    int32_t afterEdge = -1;
    // Where the required literal was last found in the input of epoch
    // reqEpoch: later searches from before that place need no new scan.
    int32_t reqAt = -1;
    uint64_t reqEpoch = ~uint64_t(0);
  };

  struct TFrag {
    int32_t first = -1;
    int32_t tail = -1;
    int flags = 0;
  };

  enum : int32_t {
    btChoice,
    btChoiceLoop,
    btGroupBoth,
    btRepeat,
    btRepeatAux,
    btLoopGreedy,
    btLoopLazy,
    btGroupStart,
    btGroupEnd,
    btLoopPos,
    btLoopEnter,
    btLoopIter,
    btLevel,
  };
  struct TBt {
    int32_t kind;
    int32_t a;
    int32_t b;
    int32_t c;
  };

  // Backtracking entries: a first segment that grows as usual, then
  // fixed-size chunks, so deep searches never copy what they stored.
  class TBtStack {
   public:
    static constexpr size_t kChunk = size_t(1) << 16;
    bool empty() const { return n == 0; }
    size_t size() const { return n; }
    void clear() { n = 0; }
    __attribute__((always_inline)) TBt& back() { return n <= kChunk ? front[n - 1] : At(n - 1); }
    void pop_back() { --n; }
    __attribute__((always_inline)) void push_back(const TBt& e) {
      if (__builtin_expect(n < front.size(), 1)) {
        front[n++] = e;
        return;
      }
      PushSlow(e);
    }
    // Gives back the memory of a deep search, keeping a little for the next.
    void Trim() {
      if (chunks.size() > 4) chunks.resize(4);
    }

    TBt& At(size_t i) { return i < kChunk ? front[i] : chunks[i / kChunk - 1][i % kChunk]; }

    __attribute__((noinline)) void PushSlow(const TBt& e) {
      if (n < kChunk) {
        front.push_back(e);  // n == front.size() here
      } else {
        if (n == (chunks.size() + 1) * kChunk) chunks.push_back(std::unique_ptr<TBt[]>(new TBt[kChunk]));  // left unfilled
        At(n) = e;
      }
      ++n;
    }

   private:
    std::vector<TBt> front;
    std::vector<std::unique_ptr<TBt[]>> chunks;
    size_t n = 0;
  };

  explicit TImpl(TRegExprCore* AOwner) : owner(AOwner) {}

  TRegExprCore* owner;

  // Settings.
  uint32_t modifiers = kDefaultModifiers;
  StrT spaceList;
  StrT wordList;
  StrT sepList;
  bool pairSet = false;
  UnitT pair1 = 0, pair2 = 0;
  TOtherCaseFunc otherCase;
  int64_t maxSteps = 250'000'000;
  int64_t maxBacktrack = 16'000'000;
  bool useHints = true;

  // Compiled state.
  bool hasExpr = false;
  std::vector<UnitT> expr;  // NUL-terminated
  std::unique_ptr<TProgram> prog;
  bool programValid = false;

  // Compilation state.
  bool compiling = false;
  size_t parsePos = 0;
  int32_t nextGroup = 1;
  uint32_t compMods = 0;
  TProgram* cp = nullptr;

  // Input and match state. The subject is scanned in place: `in` views the
  // caller's text, or `owned` when Exec was handed a temporary; in[inputLen]
  // is a NUL either way (the end of a string, or the NUL that ends the text).
  bool hasInput = false;
  StrT owned;
  const UnitT* in = nullptr;
  int32_t inputLen = 0;
  uint64_t inputEpoch = 0;
  bool loopPosDirty = true;  // loopPos holds values a search left behind
  int32_t gStart[kGroupCount];
  int32_t gEnd[kGroupCount];
  int32_t counter[kMaxLoopLevel + 1] = {};
  int32_t iterPos[kMaxLoopLevel + 1] = {};
  int32_t level = 0;
  std::vector<int32_t> loopPos;
  TBtStack bt;
  int64_t steps = 0;
  int64_t choices = 0;     // choice points the current attempt made behind farChoice
  int32_t farChoice = -1;  // the furthest place it made one
  bool aborted = false;
  bool wholeMode = false;
  int32_t matchEnd = 0;

  // Character sets built from the lists, refreshed when a list changes.
  uint64_t listVersion = 0;
  uint64_t builtVersion = ~uint64_t(0);
  Bits wordBits, spaceBits, sepBits;
  TByteScan sepScan;  // separators and the pair's units (byte engine)

  void ClearGroups() {
    for (int i = 0; i < kGroupCount; ++i) gStart[i] = gEnd[i] = -1;
  }

  UnitT OC(UnitT c) const { return otherCase ? otherCase(c) : c; }

  void RefreshListBits() {
    if (builtVersion == listVersion) return;
    wordBits.Clear();
    spaceBits.Clear();
    sepBits.Clear();
    for (UnitT c : wordList) wordBits.Set(c);
    for (UnitT c : spaceList) spaceBits.Set(c);
    for (UnitT c : sepList) sepBits.Set(c);
    if constexpr (!Wide) {
      TUnitBits<uint8_t> seps;
      for (UnitT c : sepList) seps.Set(c);
      if (pairSet) {
        seps.Set(pair1);
        seps.Set(pair2);
      }
      sepScan.Build(seps);
    }
    builtVersion = listVersion;
  }

  void DiscardProgram() {
    prog.reset();
    programValid = false;
  }

  // ------------------------------------------------------------------ compiler

  bool AtEnd() const { return parsePos + 1 >= expr.size(); }
  uint32_t Cur() const { return expr[parsePos]; }
  uint32_t At(size_t i) const { return i < expr.size() ? expr[i] : 0; }

  bool Fail(int32_t ACode) {
    owner->Error(ACode);
    return false;
  }

  int32_t NewNode(uint8_t op) {
    cp->nodes.push_back(TNode{});
    cp->nodes.back().op = op;
    return int32_t(cp->nodes.size() - 1);
  }
  TNode& N(int32_t i) { return cp->nodes[size_t(i)]; }

  TFrag Single(uint8_t op, int flags) {
    int32_t n = NewNode(op);
    return TFrag{n, n, flags};
  }

  bool CompileProgram() {
    compMods = modifiers;
    prog.reset();
    auto p = std::make_unique<TProgram>();
    p->modifiers = modifiers;
    cp = p.get();
    bool ok;
    if (!hasExpr) {
      ok = Fail(100);
    } else {
      compiling = true;
      parsePos = 0;
      nextGroup = 1;
      TFrag top;
      ok = CompileAlternatives(false, top);
      if (ok) {
        p->start = top.first;
        ComputeHints(top.flags);
        SkipNoOps(*p);
        const TNode& t0 = p->nodes[size_t(p->start)];
        p->runStart = t0.role == roleNone && t0.next >= 0 && p->nodes[size_t(t0.next)].op != rxAlternative && t0.opnd >= 0
                          ? t0.opnd
                          : p->start;
      }
    }
    compiling = false;
    cp = nullptr;
    if (ok) prog = std::move(p);
    programValid = ok;
    return ok;
  }

  bool CompileAlternatives(bool AGroup, TFrag& AOut) {
    const uint32_t savedMods = compMods;
    int32_t groupNo = 0;
    int32_t first = -1;
    if (AGroup) {
      if (nextGroup >= kGroupCount) return Fail(102);
      groupNo = nextGroup++;
      first = NewNode(uint8_t(rxGroupStart + groupNo));
    }
    int flags = kHasWidth;
    std::vector<std::pair<int32_t, int32_t>> alts;  // alternative node, tail of its chain
    for (;;) {
      TFrag br;
      if (!CompileSequence(br)) return false;
      if (!alts.empty())
        N(alts.back().first).next = br.first;
      else if (first >= 0)
        N(first).next = br.first;
      else
        first = br.first;
      alts.emplace_back(br.first, br.tail);
      if (!(br.flags & kHasWidth)) flags &= ~kHasWidth;
      flags |= br.flags & kStarStart;
      if (AtEnd() || Cur() != '|') break;
      ++parsePos;
    }
    int32_t ender = NewNode(AGroup ? uint8_t(rxGroupEnd + groupNo) : uint8_t(rxEnd));
    N(alts.back().first).next = ender;
    for (auto& a : alts) N(a.second).next = ender;
    if (AGroup) {
      if (AtEnd() || Cur() != ')') return Fail(103);
      ++parsePos;
    } else if (!AtEnd()) {
      return Fail(Cur() == ')' ? 104 : 105);
    }
    compMods = savedMods;
    AOut = TFrag{first, ender, flags};
    return true;
  }

  // The frag's first node is the rxAlternative, its tail the end of the
  // alternative's own chain.
  bool CompileSequence(TFrag& AOut) {
    int32_t alt = NewNode(rxAlternative);
    int flags = 0;
    int32_t tail = -1;
    while (!AtEnd() && Cur() != '|' && Cur() != ')') {
      TFrag piece;
      if (!CompileQuantified(piece)) return false;
      flags |= piece.flags & kHasWidth;
      if (tail < 0) {
        flags |= piece.flags & kStarStart;
        N(alt).opnd = piece.first;
      } else {
        N(tail).next = piece.first;
      }
      tail = piece.tail;
    }
    if (tail < 0) {
      tail = NewNode(rxEmpty);
      N(alt).opnd = tail;
    }
    AOut = TFrag{alt, tail, flags};
    return true;
  }

  TFrag CountedLoop(const TFrag& AAtom, int32_t AMin, int32_t AMax, bool ALazy, int AFlags) {
    int32_t ls = NewNode(rxLoopStart);
    int32_t lp = NewNode(ALazy ? rxLoopLazy : rxLoop);
    N(ls).opnd = AAtom.first;
    N(ls).next = lp;
    N(lp).min = AMin;
    N(lp).max = AMax;
    N(lp).opnd = AAtom.first;
    N(AAtom.tail).next = lp;
    return TFrag{ls, lp, AFlags};
  }

  TFrag Counted(uint8_t AOp, const TFrag& AAtom, int32_t AMin, int32_t AMax, int AFlags) {
    int32_t n = NewNode(AOp);
    N(n).opnd = AAtom.first;
    N(n).min = AMin;
    N(n).max = AMax;
    return TFrag{n, n, AFlags};
  }

  bool CompileQuantified(TFrag& AOut) {
    TFrag atom;
    if (!CompileAtom(atom)) return false;
    if (AtEnd()) {
      AOut = atom;
      return true;
    }
    const uint32_t op = Cur();
    if (op != '*' && op != '+' && op != '?' && op != '{') {
      AOut = atom;
      return true;
    }
    if (!(atom.flags & kHasWidth) && op != '?') return Fail(106);
    int32_t mn = 0, mx = 0;
    if (op == '{') {
      size_t q = parsePos + 1;
      const size_t d1 = q;
      while (IsDigitUnit(At(q))) ++q;
      const size_t n1 = q - d1;
      size_t d2 = 0, n2 = 0;
      bool comma = false, isQuant = n1 > 0;
      if (isQuant) {
        if (At(q) == '}') {
          ++q;
        } else if (At(q) == ',') {
          comma = true;
          ++q;
          d2 = q;
          while (IsDigitUnit(At(q))) ++q;
          n2 = q - d2;
          if (At(q) == '}')
            ++q;
          else
            isQuant = false;
        } else {
          isQuant = false;
        }
      }
      if (!isQuant) {  // the "{" is read as a literal by the next atom
        AOut = atom;
        return true;
      }
      parsePos = q;
      if (n1 > 8 || n2 > 8) return Fail(122);
      auto num = [this](size_t from, size_t n) {
        int32_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v * 10 + int32_t(expr[from + i] - '0');
        return v;
      };
      mn = num(d1, n1);
      mx = !comma ? mn : (n2 > 0 ? num(d2, n2) : kBraceInfinity);
      if (mn > mx) return Fail(124);
    } else {
      ++parsePos;
    }
    bool lazy = false;
    if (!AtEnd() && Cur() == '?') {
      lazy = true;
      ++parsePos;
    }
    if (!(compMods & kModG)) lazy = true;
    const bool simple = atom.flags & kSimple;

    switch (op) {
      case '*':
        if (simple) {
          AOut = Counted(lazy ? rxStarLazy : rxStar, atom, 0, 0, kStarStart);
        } else if (lazy) {
          AOut = CountedLoop(atom, 0, kBraceInfinity, true, kStarStart);
        } else {
          const int32_t k = cp->loopCount++;
          int32_t alt1 = NewNode(rxAlternative);
          int32_t jb = NewNode(rxJumpBack);
          int32_t alt2 = NewNode(rxAlternative);
          int32_t e = NewNode(rxEmpty);
          N(alt1).opnd = atom.first;
          N(alt1).next = alt2;
          N(alt1).role = roleStarHead;
          N(alt1).loopId = k;
          N(atom.tail).next = jb;
          N(jb).next = alt1;
          N(jb).role = roleStarBack;
          N(jb).loopId = k;
          N(alt2).opnd = e;
          N(alt2).next = e;
          N(alt2).loopId = k;
          AOut = TFrag{alt1, e, kStarStart};
        }
        break;
      case '+':
        if (simple) {
          AOut = Counted(lazy ? rxPlusLazy : rxPlus, atom, 0, 0, kHasWidth | kStarStart);
        } else if (lazy) {
          AOut = CountedLoop(atom, 1, kBraceInfinity, true, kHasWidth | kStarStart);
        } else {
          const int32_t k = cp->loopCount++;
          int32_t altA = NewNode(rxAlternative);
          int32_t jb = NewNode(rxJumpBack);
          int32_t altB = NewNode(rxAlternative);
          int32_t e = NewNode(rxEmpty);
          N(atom.tail).next = altA;
          N(altA).opnd = jb;
          N(altA).next = altB;
          N(altA).role = rolePlusChoice;
          N(altA).loopId = k;
          N(jb).next = atom.first;
          N(altB).opnd = e;
          N(altB).next = e;
          N(altB).role = rolePlusExit;
          N(altB).loopId = k;
          AOut = TFrag{atom.first, e, kHasWidth | kStarStart};
        }
        break;
      case '?':
        if (!lazy) {
          int32_t alt1 = NewNode(rxAlternative);
          int32_t alt2 = NewNode(rxAlternative);
          int32_t e = NewNode(rxEmpty);
          N(alt1).opnd = atom.first;
          N(alt1).next = alt2;
          N(alt2).opnd = e;
          N(alt2).next = e;
          N(atom.tail).next = e;
          AOut = TFrag{alt1, e, 0};
        } else if (simple) {
          AOut = Counted(rxCountLazy, atom, 0, 1, 0);
        } else {
          AOut = CountedLoop(atom, 0, 1, true, 0);
        }
        break;
      default: {  // '{'
        const int flags = (mn > 0 ? kHasWidth : 0) | (mx > 0 ? kStarStart : 0);
        if (simple)
          AOut = Counted(lazy ? rxCountLazy : rxCount, atom, mn, mx, flags);
        else
          AOut = CountedLoop(atom, mn, mx, lazy, flags);
        break;
      }
    }
    if (!AtEnd()) {
      const uint32_t c = Cur();
      if (c == '*' || c == '+' || c == '?' || c == '{') return Fail(107);
    }
    return true;
  }

  bool LineAnchorsOn() const { return (compMods & kModM) && (!sepList.empty() || pairSet); }

  bool CompileAtom(TFrag& AOut) {
    if (AtEnd()) return Fail(114);
    const uint32_t c = Cur();
    if (c == ')' || c == '|') return Fail(114);
    if ((compMods & kModX) && (c == '#' || IsXSpace(c))) {
      if (c == '#') {
        while (!AtEnd() && Cur() != '\r' && Cur() != '\n') ++parsePos;
        while (!AtEnd() && (Cur() == '\r' || Cur() == '\n')) ++parsePos;
      } else {
        while (!AtEnd() && IsXSpace(Cur())) ++parsePos;
      }
      AOut = Single(rxSkip, 0);
      return true;
    }
    ++parsePos;
    switch (c) {
      case '^':
        AOut = Single(LineAnchorsOn() ? rxLineStart : rxTextStart, 0);
        return true;
      case '$':
        AOut = Single(LineAnchorsOn() ? rxLineEnd : rxTextEnd, 0);
        return true;
      case '.':
        if (compMods & kModS)
          AOut = Single(rxAnyChar, kHasWidth | kSimple);
        else
          AOut = Single(rxAnyInLine, kHasWidth);
        return true;
      case '*':
      case '+':
      case '?':
        return Fail(115);
      case '(':
        if (!AtEnd() && Cur() == '?' && At(parsePos + 1) == '#') {
          parsePos += 2;
          while (!AtEnd() && Cur() != ')') ++parsePos;
          if (AtEnd()) return Fail(125);
          ++parsePos;
          AOut = Single(rxSkip, 0);
          return true;
        }
        if (!AtEnd() && Cur() == '?') {
          ++parsePos;
          const size_t from = parsePos;
          while (!AtEnd() && Cur() != ')') ++parsePos;
          if (AtEnd()) return Fail(127);
          if (!ParseModifierLetters(expr.data() + from, parsePos - from, compMods)) return Fail(127);
          ++parsePos;
          AOut = Single(rxSkip, 0);
          return true;
        }
        {
          TFrag g;
          if (!CompileAlternatives(true, g)) return false;
          AOut = TFrag{g.first, g.tail, g.flags & (kHasWidth | kStarStart)};
        }
        return true;
      case '[':
        return CompileClass(AOut);
      case '\\':
        return CompileEscape(AOut);
      default:
        --parsePos;
        return CompileLiteralRun(AOut);
    }
  }

  size_t RunLength(size_t from) const {
    size_t n = 0;
    while (from + n + 1 < expr.size() && !IsMeta(expr[from + n])) ++n;
    return n;
  }

  bool CompileLiteralRun(TFrag& AOut) {
    const size_t start = parsePos;
    size_t len = RunLength(start);
    if (len == 0) {
      if (Cur() != '{') return Fail(119);
      len = RunLength(start + 1) + 1;
    }
    const uint32_t ender = At(start + len);
    if (len > 1 && (ender == '*' || ender == '+' || ender == '?' || ender == '{')) --len;
    const int flags = kHasWidth | (len == 1 ? kSimple : 0);
    const bool x = compMods & kModX;
    int32_t n = NewNode((compMods & kModI) ? rxLiteralNoCase : rxLiteral);
    const size_t poolStart = cp->pool.size();
    while (len > 0 && !(x && Cur() == '#')) {
      if (!(x && IsXSpace(Cur()))) cp->pool.push_back(UnitT(Cur()));
      ++parsePos;
      --len;
    }
    N(n).arg = int32_t(poolStart);
    N(n).len = int32_t(cp->pool.size() - poolStart);
    AOut = TFrag{n, n, flags};
    return true;
  }

  // Reads the escape letter already consumed as AChar; "\x" reads on.
  bool DecodeEscape(uint32_t AChar, uint32_t& AOut) {
    switch (AChar) {
      case 'a': AOut = 7; return true;
      case 'e': AOut = 27; return true;
      case 'f': AOut = 12; return true;
      case 'n': AOut = 10; return true;
      case 'r': AOut = 13; return true;
      case 't': AOut = 9; return true;
      case 'x': {
        const uint32_t limit = Wide ? 4096 : 16;
        uint32_t v = 0;
        if (!AtEnd() && Cur() == '{') {
          ++parsePos;
          for (;;) {
            if (AtEnd()) return Fail(111);
            const uint32_t ch = Cur();
            if (ch == '}') {
              ++parsePos;
              break;
            }
            const int d = HexValue(ch);
            if (d < 0) return Fail(108);
            if (v >= limit) return Fail(112);
            v = v * 16 + uint32_t(d);
            ++parsePos;
          }
        } else {
          for (int k = 0; k < 2; ++k) {
            if (AtEnd()) return Fail(111);
            const int d = HexValue(Cur());
            if (d < 0) return Fail(108);
            v = v * 16 + uint32_t(d);
            ++parsePos;
          }
        }
        AOut = v;
        return true;
      }
      default:
        AOut = AChar;
        return true;
    }
  }

  TFrag LiteralChar(uint32_t AChar) {
    int32_t n = NewNode((compMods & kModI) ? rxLiteralNoCase : rxLiteral);
    N(n).arg = int32_t(cp->pool.size());
    if (AChar != 0) cp->pool.push_back(UnitT(AChar));  // an escaped NUL is an empty literal
    N(n).len = AChar != 0 ? 1 : 0;
    return TFrag{n, n, kHasWidth | kSimple};
  }

  bool CompileEscape(TFrag& AOut) {
    if (AtEnd()) return Fail(116);
    const uint32_t e = Cur();
    ++parsePos;
    switch (e) {
      case 'd': AOut = Single(rxDigit, kHasWidth | kSimple); return true;
      case 'D': AOut = Single(rxNonDigit, kHasWidth | kSimple); return true;
      case 'w': case 'W': case 's': case 'S':
        if constexpr (Wide) {
          const uint8_t op = e == 'w' ? rxWordChar : e == 'W' ? rxNonWordChar : e == 's' ? rxSpaceChar : rxNonSpaceChar;
          AOut = Single(op, kHasWidth | kSimple);
        } else {
          std::vector<Range> members;
          for (UnitT c : (e == 'w' || e == 'W') ? wordList : spaceList) members.emplace_back(c, c);
          AOut = FinishClass(members, e == 'W' || e == 'S');
        }
        return true;
      case 'b': AOut = Single(rxWordEdge, 0); return true;
      case 'B': AOut = Single(rxNotWordEdge, 0); return true;
      case 'A': AOut = Single(rxTextStart, 0); return true;
      case 'Z': AOut = Single(rxTextEnd, 0); return true;
      default:
        break;
    }
    if (e >= '1' && e <= '9') {
      AOut = Single((compMods & kModI) ? rxBackRefNoCase : rxBackRef, kHasWidth | kSimple);
      N(AOut.first).arg = int32_t(e - '0');
      return true;
    }
    uint32_t v;
    if (!DecodeEscape(e, v)) return false;
    AOut = LiteralChar(v);
    return true;
  }

  bool AddRange(std::vector<Range>& AMembers, uint32_t ALo, uint32_t AHi) {
    if (compMods & kModR) {
      // Cyrillic а-я, А-Я and а-Я (cp1251 codes in the byte engine).
      const uint32_t lowA = Wide ? 0x430 : 0xE0, lowZ = Wide ? 0x44F : 0xFF, lowYo = Wide ? 0x451 : 0xB8;
      const uint32_t upA = Wide ? 0x410 : 0xC0, upZ = Wide ? 0x42F : 0xDF, upYo = Wide ? 0x401 : 0xA8;
      const bool lower = ALo == lowA && AHi == lowZ;
      const bool upper = ALo == upA && AHi == upZ;
      const bool both = ALo == lowA && AHi == upZ;
      if (lower || both) {
        AMembers.emplace_back(lowA, lowZ);
        AMembers.emplace_back(lowYo, lowYo);
      }
      if (upper || both) {
        AMembers.emplace_back(upA, upZ);
        AMembers.emplace_back(upYo, upYo);
      }
      if (lower || upper || both) return true;
    }
    if (ALo > AHi) return Fail(109);
    AMembers.emplace_back(ALo, AHi);
    return true;
  }

  TFrag FinishClass(const std::vector<Range>& AMembers, bool ANegate) {
    if constexpr (Wide) {
      std::vector<Range> r;
      for (const Range& m : AMembers) {
        Range x = m;
        if (x.first == 0) x.first = 1;  // NUL never matches: it is the end of the input
        if (x.first <= x.second) r.push_back(x);
      }
      std::sort(r.begin(), r.end());
      std::vector<Range> merged;
      for (const Range& x : r) {
        if (!merged.empty() && x.first <= merged.back().second + 1)
          merged.back().second = std::max(merged.back().second, x.second);
        else
          merged.push_back(x);
      }
      const bool nc = compMods & kModI;
      const uint8_t op = ANegate ? (nc ? rxNotInListNoCase : rxNotInList) : (nc ? rxInListNoCase : rxInList);
      TFrag f = Single(op, kHasWidth | kSimple);
      N(f.first).arg = int32_t(cp->lists.size());
      cp->lists.push_back(std::move(merged));
      return f;
    } else {
      Bits b;
      for (const Range& m : AMembers)
        for (uint32_t c = m.first; c <= m.second && c < 256; ++c) b.Set(c);
      if (compMods & kModI) {
        Bits withCase = b;
        for (uint32_t c = 0; c < 256; ++c)
          if (b.Test(c)) withCase.Set(OC(UnitT(c)));
        b = withCase;
      }
      uint8_t op;
      if (b.Count() <= 3) {
        op = ANegate ? rxNotInTriple : rxInTriple;
      } else {
        op = rxInSet;
        if (ANegate)
          for (auto& w : b.w) w = ~w;
      }
      TFrag f = Single(op, kHasWidth | kSimple);
      N(f.first).arg = int32_t(cp->sets.size());
      cp->sets.push_back(b);
      return f;
    }
  }

  bool IsClassEscape(uint32_t c) const {
    return c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W';
  }

  bool CompileClass(TFrag& AOut) {
    bool negate = false;
    if (!AtEnd() && Cur() == '^') {
      negate = true;
      ++parsePos;
    }
    std::vector<Range> members;
    bool haveSingle = false;
    uint32_t single = 0;
    if (!AtEnd() && Cur() == ']') {
      members.emplace_back(']', ']');
      haveSingle = true;
      single = ']';
      ++parsePos;
    }
    while (!AtEnd() && Cur() != ']') {
      const uint32_t c = Cur();
      if (c == '-' && haveSingle && parsePos + 2 < expr.size() && At(parsePos + 1) != ']') {
        ++parsePos;
        uint32_t hi;
        if (Cur() == '\\') {
          if (parsePos + 2 >= expr.size()) return Fail(110);
          const uint32_t e = At(parsePos + 1);
          if (IsClassEscape(e)) {  // "-" is a member, the escape the next item
            members.emplace_back('-', '-');
            haveSingle = false;
            continue;
          }
          parsePos += 2;
          if (!DecodeEscape(e, hi)) return false;
        } else {
          hi = Cur();
          ++parsePos;
        }
        if (!AddRange(members, single, hi)) return false;
        haveSingle = false;
        continue;
      }
      if (c == '\\') {
        ++parsePos;
        if (AtEnd()) return Fail(110);
        const uint32_t e = Cur();
        ++parsePos;
        if (e == 'd') {
          members.emplace_back('0', '9');
          haveSingle = false;
        } else if (e == 's' || e == 'w') {
          for (UnitT ch : e == 's' ? spaceList : wordList) members.emplace_back(ch, ch);
          haveSingle = false;
        } else {
          uint32_t v;
          if (!DecodeEscape(e, v)) return false;
          members.emplace_back(v, v);
          haveSingle = true;
          single = v;
        }
        continue;
      }
      members.emplace_back(c, c);
      haveSingle = true;
      single = c;
      ++parsePos;
    }
    if (AtEnd()) return Fail(113);
    ++parsePos;
    AOut = FinishClass(members, negate);
    return true;
  }

  // ------------------------------------------------------------ search hints

  void ComputeHints(int ATopFlags) {
    TProgram& p = *cp;
    p.firstLiteral = 0;
    p.anchored = false;
    p.reqStart = -1;
    p.reqLen = 0;
    const TNode& top = p.nodes[size_t(p.start)];
    p.firstLen = 0;
    p.lineStart = false;
    if (top.next >= 0 && p.nodes[size_t(top.next)].op == rxEnd) {
      const TNode& first = p.nodes[size_t(top.opnd)];
      if (first.op == rxLiteral && first.len > 0) {
        p.firstLiteral = p.pool[size_t(first.arg)];
        p.firstLen = first.len;
      } else if (first.op == rxTextStart) {
        p.anchored = true;
      } else if (first.op == rxLineStart) {
        p.lineStart = true;
      }
      if (ATopFlags & kStarStart) {
        size_t guard = 0;
        for (int32_t n = top.opnd; n >= 0 && guard <= p.nodes.size(); n = p.nodes[size_t(n)].next, ++guard) {
          const TNode& x = p.nodes[size_t(n)];
          if (x.op == rxLiteral && x.len > 0 && x.len >= p.reqLen) {
            p.reqStart = x.arg;
            p.reqLen = x.len;
          }
        }
      }
    }
  }

  // Lets the interpreter step over nodes that do nothing: an empty node, a
  // comment or modifier group, a plain jump, and the alternative that heads
  // a group without "|". An alternative's own successor stays, since it
  // tells whether there is a next alternative to try.
  static void SkipNoOps(TProgram& p) {
    auto idle = [&p](int32_t n) {
      if (n < 0 || size_t(n) >= p.nodes.size()) return false;
      const TNode& x = p.nodes[size_t(n)];
      if (x.op == rxEmpty || x.op == rxSkip || (x.op == rxJumpBack && x.role == roleNone)) return x.next >= 0;
      return x.op == rxAlternative && x.role == roleNone && x.next >= 0 && size_t(x.next) < p.nodes.size() &&
             p.nodes[size_t(x.next)].op != rxAlternative && x.opnd >= 0;
    };
    auto resolve = [&](int32_t n) {
      for (int hops = 0; hops < 64 && idle(n); ++hops) {
        const TNode& x = p.nodes[size_t(n)];
        n = x.op == rxAlternative ? x.opnd : x.next;
      }
      return n;
    };
    for (TNode& x : p.nodes) {
      if (x.op == rxAlternative)
        x.opnd = resolve(x.opnd);
      else
        x.next = resolve(x.next);
    }
  }

  // Characters at which a match can begin (byte engine only).
  void WalkFirst(TProgram& p, int32_t n, std::vector<bool>& seen) { WalkFirst(p, n, seen, p.firstChars); }
  void WalkFirst(TProgram& p, int32_t n, std::vector<bool>& seen, TUnitBits<uint8_t>& s) {
    while (n >= 0) {
      if (seen[size_t(n)]) return;
      seen[size_t(n)] = true;
      const TNode& x = p.nodes[size_t(n)];
      switch (x.op) {
        case rxEnd: case rxAnyChar: case rxAnyInLine: case rxBackRef: case rxBackRefNoCase:
          s.SetAll();
          return;
        case rxTextStart: case rxLineStart: case rxEmpty: case rxSkip: case rxJumpBack:
        case rxWordEdge: case rxNotWordEdge:
          n = x.next;
          continue;
        case rxTextEnd:
          s.Set(0);
          if (modifiers & kModM)
            for (UnitT c : sepList) s.Set(c);
          return;
        case rxLineEnd:
          // A line end can stand before any separator and before the first
          // unit of the pair, whatever the object's m modifier says now.
          s.Set(0);
          for (UnitT c : sepList) s.Set(c);
          if (pairSet) s.Set(pair1);
          return;
        case rxAlternative:
          if (x.next >= 0 && p.nodes[size_t(x.next)].op == rxAlternative) {
            for (int32_t a = n; a >= 0 && p.nodes[size_t(a)].op == rxAlternative; a = p.nodes[size_t(a)].next) {
              WalkFirst(p, p.nodes[size_t(a)].opnd, seen, s);
              if (p.nodes[size_t(a)].next < 0) break;
            }
            return;
          }
          n = x.opnd;
          continue;
        case rxLiteral:
          s.Set(x.len > 0 ? p.pool[size_t(x.arg)] : 0);
          return;
        case rxLiteralNoCase: {
          const UnitT c = x.len > 0 ? p.pool[size_t(x.arg)] : 0;
          s.Set(c);
          s.Set(OC(c));
          return;
        }
        case rxDigit:
          for (uint32_t c = '0'; c <= '9'; ++c) s.Set(c);
          return;
        case rxNonDigit:
          for (uint32_t c = 0; c < 256; ++c)
            if (!IsDigitUnit(c)) s.Set(c);
          return;
        case rxInTriple: case rxInSet:
          for (uint32_t c = 0; c < 256; ++c)
            if (p.sets[size_t(x.arg)].Test(c)) s.Set(c);
          return;
        case rxNotInTriple:
          for (uint32_t c = 0; c < 256; ++c)
            if (!p.sets[size_t(x.arg)].Test(c)) s.Set(c);
          return;
        case rxStar: case rxStarLazy:
          WalkFirst(p, x.opnd, seen, s);
          n = x.next;
          continue;
        case rxPlus: case rxPlusLazy:
          WalkFirst(p, x.opnd, seen, s);
          return;
        case rxCount: case rxCountLazy:
          WalkFirst(p, x.opnd, seen, s);
          if (x.min > 0) return;
          n = x.next;
          continue;
        case rxLoopStart:
          WalkFirst(p, x.next, seen, s);
          return;
        case rxLoop: case rxLoopLazy:
          WalkFirst(p, x.opnd, seen, s);
          if (x.min == 0) WalkFirst(p, x.next, seen, s);
          return;
        default:
          if (x.op > rxGroupStart && x.op < rxGroupEnd + kGroupCount && x.op != rxGroupEnd) {
            n = x.next;
            continue;
          }
          owner->Error(1001);
          s.SetAll();
          return;
      }
    }
  }

  // ------------------------------------------------------------- searching

  bool EnsureProgram() {
    RefreshListBits();
    if (prog && prog->modifiers != modifiers) DiscardProgram();
    if (!prog) {
      if (!hasExpr) {
        owner->Error(1003);
        return false;
      }
      CompileProgram();
    }
    if (!prog) return false;
    if (prog->magic != kMagic) {
      owner->Error(1004);
      return false;
    }
    if constexpr (!Wide) {
      if (prog->firstCharsVersion != listVersion) {
        prog->firstChars.Clear();
        std::vector<bool> seen(prog->nodes.size(), false);
        WalkFirst(*prog, prog->start, seen);
        prog->firstScan.Build(prog->firstChars);
        prog->hasSecond = false;
        prog->firstEdge = 0;
        const TNode& top = prog->nodes[size_t(prog->start)];
        if (top.next >= 0 && prog->nodes[size_t(top.next)].op == rxEnd && top.opnd >= 0) {
          const TNode& first = prog->nodes[size_t(top.opnd)];
          if (first.op == rxWordEdge || first.op == rxNotWordEdge) prog->firstEdge = first.op;
          if (IsSimpleMatcher(first.op) && first.next >= 0) {
            std::vector<bool> seen2(prog->nodes.size(), false);
            prog->secondChars.Clear();
            WalkFirst(*prog, first.next, seen2, prog->secondChars);
            prog->hasSecond = prog->secondChars.Count() < 256;
          }
        }
        Analyse(*prog);
        prog->firstCharsVersion = listVersion;
      }
    }
    return true;
  }

  // Byte engine only: annotates the program so that the interpreter skips
  // choices that cannot succeed. Without search hints nothing is skipped.
  void Analyse(TProgram& p) {
    if constexpr (!Wide) {
      TByteEnv env;
      env.lineEnd.Set(0);
      for (UnitT c : sepList) env.lineEnd.Set(c);
      if (pairSet) env.lineEnd.Set(pair1);
      for (uint32_t c = 0; c < 256; ++c) env.otherCase[c] = OC(UnitT(c));
      if (useHints)
        AnalyseByteProgram(p.nodes, p.start, p.pool, p.sets, env, p.analysis);
      else
        ClearByteAnalysis(p.nodes, p.analysis);
      // A leading word edge before units that are all word units (or none
      // is) also tells which unit can stand before a match.
      TByteBits chars = p.firstChars, before;
      chars.w[0] &= ~uint64_t(1);
      bool allWord = true, noWord = true;
      for (uint32_t c = 1; c < 256; ++c)
        if (chars.Test(c)) (wordBits.Test(c) ? noWord : allWord) = false;
      const bool edge = p.firstEdge == rxWordEdge, notEdge = p.firstEdge == rxNotWordEdge;
      // Places where the unit before must be outside the word units, which
      // the text start counts as, or inside them.
      const bool outside = (edge && allWord) || (notEdge && noWord && !allWord);
      const bool inside = (edge && noWord && !allWord) || (notEdge && allWord && !noWord);
      for (uint32_t c = 0; c < 256; ++c)
        if (wordBits.Test(c) == inside) before.Set(c);
      p.prefixScan.Build(p.analysis.prefixWays, (outside || inside) && !p.firstChars.Test(0) ? &before : nullptr, outside);
      p.afterEdge = p.runStart;
      if (p.firstEdge != 0 && p.runStart >= 0 && p.nodes[size_t(p.runStart)].op == p.firstEdge &&
          p.nodes[size_t(p.runStart)].next >= 0)
        p.afterEdge = p.nodes[size_t(p.runStart)].next;
    }
  }

  // Views AText; the engine stops at its first NUL, as before.
  void StoreInput(const StrT& AText) {
    ClearGroups();
    ++inputEpoch;
    const UnitT* d = reinterpret_cast<const UnitT*>(AText.data());
    size_t n = AText.size();
    if constexpr (!Wide) {
      if (const void* z = std::memchr(d, 0, n)) n = size_t(static_cast<const UnitT*>(z) - d);
    } else {
      for (size_t i = 0; i < n; ++i)
        if (d[i] == 0) {
          n = i;
          break;
        }
    }
    if (n > size_t(kMaxInputLen)) {  // positions are 32-bit
      hasInput = false;
      in = nullptr;
      inputLen = 0;
      return;
    }
    in = d;
    inputLen = int32_t(n);
    hasInput = true;
  }

  void TakeInput(StrT&& AText) {
    owned = std::move(AText);
    StoreInput(owned);
  }

  void ViewInput(const StrT& AText) {
    StrT().swap(owned);
    StoreInput(AText);
  }

  // First occurrence of ALit (ALen units) at or after AFrom, or -1.
  int32_t FindLiteral(int32_t AFrom, const UnitT* ALit, int32_t ALen) const {
    if (AFrom < 0 || inputLen - AFrom < ALen) return -1;
    if constexpr (!Wide) {
      return FindBytes(reinterpret_cast<const uint8_t*>(in), AFrom, inputLen, ALit, ALen);
    } else {
      const UnitT c = ALit[0];
      for (int32_t p = AFrom; p + ALen <= inputLen; ++p) {
        if (in[p] != c) continue;
        int32_t i = 1;
        while (i < ALen && in[p + i] == ALit[i]) ++i;
        if (i == ALen) return p;
      }
      return -1;
    }
  }

  bool ContainsRequired(int32_t AFrom) {
    TProgram& p = *prog;
    if (p.reqEpoch == inputEpoch && p.reqAt >= AFrom) return true;
    p.reqAt = FindLiteral(AFrom, p.pool.data() + p.reqStart, p.reqLen);
    p.reqEpoch = inputEpoch;
    return p.reqAt >= 0;
  }

  bool SearchFrom(int32_t AOffset, bool AWhole) {
    ClearGroups();
    if (!EnsureProgram()) return false;
    if (!hasInput) {
      owner->Error(1005);
      return false;
    }
    if (AOffset < 1) {
      owner->Error(1006);
      return false;
    }
    if (AOffset > inputLen + 1) return false;
    const int32_t cand = AOffset - 1;
    steps = 0;
    aborted = false;
    wholeMode = AWhole;
    level = 0;
    // A search leaves loopPos as it found it (see TryAt), so it is filled
    // only for a new program or after a search that gave up.
    if (loopPosDirty || loopPos.size() != size_t(prog->loopCount)) {
      loopPos.assign(size_t(prog->loopCount), -1);
      loopPosDirty = false;
    }
    const bool hints = useHints;
    if (hints && prog->reqLen > 0 && !ContainsRequired(cand)) return false;
    if (AWhole || (hints && prog->anchored)) return TryAt(cand);
    const UnitT* t = in;
    if (hints && prog->firstLiteral != 0) {
      const TNode& top = prog->nodes[size_t(prog->start)];
      const TNode& first = prog->nodes[size_t(top.opnd)];
      const UnitT* run = prog->pool.data() + first.arg;
      for (int32_t p = cand; p < inputLen; ++p) {
        p = FindLiteral(p, run, prog->firstLen);
        if (p < 0) return false;
        if (TryAt(p)) return true;
        if (aborted) return false;
      }
      return false;
    }
    if (hints && prog->lineStart) {
      // Only line starts can begin a match: hop from line end to line end.
      for (int32_t p = cand; p <= inputLen; ++p) {
        if (!LineStartAt(p)) {
          if constexpr (!Wide) {
            p = sepScan.Next(reinterpret_cast<const uint8_t*>(t), p, inputLen);
          } else {
            while (p < inputLen && !IsSep(t[p]) && !(pairSet && (t[p] == pair1 || t[p] == pair2))) ++p;
          }
          if (p >= inputLen) return false;
          continue;  // p + 1 is the next place a line can start
        }
        if constexpr (!Wide) {
          if (!prog->firstChars.Test(t[p])) continue;
        }
        if (TryAt(p)) return true;
        if (aborted) return false;
      }
      return false;
    }
    if constexpr (!Wide) {
      if (hints) {
        const TProgram& pr = *prog;
        const uint8_t* b = reinterpret_cast<const uint8_t*>(t);
        const bool prefix = pr.prefixScan.len > 0;
        TPrefixScan::TCursor cursor;
        for (int32_t p = cand; p <= inputLen; ++p) {
          p = prefix ? pr.prefixScan.Next(b, p, inputLen, cursor) : pr.firstScan.Next(b, p, inputLen);
          if (p == inputLen && !pr.firstChars.Test(0)) return false;
          // Cheap tests of the second unit and a leading word edge weed
          // out most candidates before a run is set up.
          if (pr.hasSecond && p < inputLen && !pr.secondChars.Test(b[p + 1])) continue;
          // The leading word edge, tested here, need not be tested again.
          if (pr.firstEdge != 0 && WordEdgeAt(p) != (pr.firstEdge == rxWordEdge)) continue;
          if (TryAt(p, pr.afterEdge)) return true;
          if (aborted) return false;
        }
        return false;
      }
    }
    for (int32_t p = cand; p <= inputLen; ++p) {
      if (TryAt(p)) return true;
      if (aborted) return false;
    }
    return false;
  }

  bool TryAt(int32_t APos) { return TryAt(APos, prog->runStart); }
  bool TryAt(int32_t APos, int32_t AStart) {
    choices = 0;
    farChoice = -1;
    bool ok = Run(APos, AStart);
    if (ok) {
      // Undo what the match left in loopPos, newest first, so the next
      // search starts from the same state without refilling it.
      for (size_t i = bt.size(); i-- > 0;) {
        const TBt& e = bt.At(i);
        if (e.kind == btLoopPos) loopPos[size_t(e.a)] = e.b;
        else if (e.kind == btChoiceLoop) loopPos[size_t(prog->nodes[size_t(e.a)].loopId)] = e.c;
      }
    }
    bt.clear();
    bt.Trim();
    if (ok) {
      gStart[0] = APos;
      gEnd[0] = matchEnd;
      return true;
    }
    // A failed run has undone every change through backtracking; one that
    // gave up has not.
    if (aborted) {
      ClearGroups();
      loopPosDirty = true;
      owner->Error(RegExprErrLimitExceeded);
    }
    return false;
  }

  // Runaway patterns: one attempt may make at most this many choice points
  // behind the furthest place it has made one, which only backtracking does;
  // a pass that moves forward through a long text costs nothing here. Each such
  // choice also costs PCRE2 a match call, and the bound is well below its
  // default match limit (10 million); the step budget still bounds the
  // whole search.
  static constexpr int64_t kMaxChoices = 3'000'000;

  __attribute__((always_inline)) void Push(int32_t kind, int32_t a, int32_t b = 0, int32_t c = 0) {
    if (int64_t(bt.size()) >= maxBacktrack) {
      aborted = true;
      return;
    }
    const bool choice = kind == btChoice || kind == btChoiceLoop || kind == btRepeat || kind == btLoopGreedy ||
                        kind == btLoopLazy;
    if (choice) {  // b is the choice's text position for every choice kind
      if (b >= farChoice) {
        farChoice = b;
      } else if (++choices > kMaxChoices) {
        aborted = true;
        return;
      }
    }
    bt.push_back(TBt{kind, a, b, c});
  }

  bool IsSep(UnitT c) const { return sepBits.Test(c); }
  bool IsWord(UnitT c) const { return wordBits.Test(c); }

  bool InList(int32_t AList, uint32_t c) const {
    const std::vector<Range>& r = prog->lists[size_t(AList)];
    auto it = std::upper_bound(r.begin(), r.end(), Range(c, 0xFFFFFFFFu));
    if (it == r.begin()) return false;
    --it;
    return c >= it->first && c <= it->second;
  }

  // Does the simple node AOp match the unit c (c is not the end)?
  bool MatchOne(const TNode& x, UnitT c) const {
    switch (x.op) {
      case rxAnyChar: return true;
      case rxDigit: return IsDigitUnit(c);
      case rxNonDigit: return !IsDigitUnit(c);
      default: break;
    }
    if constexpr (Wide) {
      switch (x.op) {
        case rxWordChar: return IsWord(c);
        case rxNonWordChar: return !IsWord(c);
        case rxSpaceChar: return spaceBits.Test(c);
        case rxNonSpaceChar: return !spaceBits.Test(c);
        case rxInList: return InList(x.arg, c);
        case rxNotInList: return !InList(x.arg, c);
        case rxInListNoCase: return InList(x.arg, c) || InList(x.arg, OC(c));
        case rxNotInListNoCase: return !(InList(x.arg, c) || InList(x.arg, OC(c)));
        default: return false;
      }
    } else {
      switch (x.op) {
        case rxInTriple: case rxInSet: return prog->sets[size_t(x.arg)].Test(c);
        case rxNotInTriple: return !prog->sets[size_t(x.arg)].Test(c);
        default: return false;
      }
    }
  }

  bool IsSimpleMatcher(uint8_t op) const {
    switch (op) {
      case rxAnyChar: case rxDigit: case rxNonDigit: return true;
      case rxWordChar: case rxNonWordChar: case rxSpaceChar: case rxNonSpaceChar:
      case rxInList: case rxNotInList: case rxInListNoCase: case rxNotInListNoCase:
        return Wide;
      case rxInTriple: case rxNotInTriple: case rxInSet:
        return !Wide;
      default: return false;
    }
  }

  // Length of a group's text, -1 when the group did not take part.
  int32_t GroupLen(int32_t g) const {
    if (gStart[g] < 0 || gEnd[g] < 0) return -1;
    return std::max(0, gEnd[g] - gStart[g]);
  }

  bool SameText(int32_t AGroup, int32_t APos, int32_t ALen, bool ANoCase) const {
    const UnitT* t = in;
    const UnitT* g = t + gStart[AGroup];
    for (int32_t i = 0; i < ALen; ++i) {
      const UnitT tc = t[APos + i];
      if (tc != g[i] && !(ANoCase && tc == OC(g[i]))) return false;
    }
    return true;
  }

  int32_t CountRepeats(const TNode& x, int32_t APos, int32_t AMax, int32_t ARep) {
    const UnitT* t = in;
    const int32_t left = inputLen - APos;
    const int32_t limit = std::min(AMax, left);
    int32_t n = 0;
    switch (x.op) {
      case rxAnyChar:
        n = limit;
        break;
      case rxLiteral: case rxLiteralNoCase: {
        const UnitT c = x.len > 0 ? prog->pool[size_t(x.arg)] : 0;
        if (c == 0) break;
        const UnitT o = x.op == rxLiteralNoCase ? OC(c) : c;
        while (n < limit && (t[APos + n] == c || t[APos + n] == o)) ++n;
        break;
      }
      case rxBackRef: case rxBackRefNoCase:
        if (ARep < 0) break;
        if (ARep == 0) {
          n = limit;
          break;
        }
        while (n < AMax && int64_t(APos) + int64_t(n + 1) * ARep <= inputLen &&
               SameText(x.arg, APos + n * ARep, ARep, x.op == rxBackRefNoCase)) {
          ++n;
          steps += ARep;
        }
        break;
      default:
        if (!IsSimpleMatcher(x.op)) {
          owner->Error(1000);
          return 0;
        }
        if constexpr (!Wide) {
          if (x.op == rxInSet || x.op == rxInTriple || x.op == rxNotInTriple) {
            const Bits& b = prog->sets[size_t(x.arg)];
            const bool member = x.op != rxNotInTriple;
            while (n < limit && b.Test(t[APos + n]) == member) ++n;
            break;
          }
        }
        while (n < limit && MatchOne(x, t[APos + n])) ++n;
        break;
    }
    steps += n;
    return n;
  }

  // Finds the next repeat count to try, from AK on in the repeat's direction;
  // leaves a choice for the counts after it.
  bool NextRepeat(int32_t ANode, int32_t AStart, int32_t AK, int32_t ACount, int32_t ARep,
                  int32_t& ANodeOut, int32_t& APosOut) {
    const TNode& x = prog->nodes[size_t(ANode)];
    const bool lazy = x.op == rxStarLazy || x.op == rxPlusLazy || x.op == rxCountLazy;
    const int32_t mn = (x.op == rxStar || x.op == rxStarLazy) ? 0 : (x.op == rxPlus || x.op == rxPlusLazy) ? 1 : x.min;
    // The unit a following literal needs, looking past group marks and
    // empty nodes, which take no text.
    int hint = -1;
    for (int32_t nn = x.next, guard = 0; nn >= 0 && guard < 32; ++guard) {
      const TNode& nx = prog->nodes[size_t(nn)];
      if (nx.op == rxLiteral) {
        hint = nx.len > 0 ? int(prog->pool[size_t(nx.arg)]) : 0;
        break;
      }
      const bool mark = (nx.op > rxGroupStart && nx.op < rxGroupStart + kGroupCount) ||
                        (nx.op > rxGroupEnd && nx.op < rxGroupEnd + kGroupCount) || nx.op == rxEmpty || nx.op == rxSkip;
      if (!mark) break;
      nn = nx.next;
    }
    const UnitT* t = in;
    // The byte engine knows every unit the successor can start with.
    const TByteBits* follow = nullptr;
    if constexpr (!Wide) {
      if (x.followSet >= 0) {
        follow = &prog->analysis.sets[size_t(x.followSet)];
        hint = -1;
      }
    }
    int32_t k = AK;
    while (lazy ? k <= ACount : k >= mn) {
      ++steps;
      const int32_t p = AStart + (ARep > 0 ? k * ARep : 0);
      if ((hint < 0 || t[p] == UnitT(hint)) && (!follow || follow->Test(t[p]))) {
        const bool more = ARep > 0 && (lazy ? k < ACount : k > mn);
        if (more) {
          Push(btRepeatAux, ACount, ARep);
          Push(btRepeat, ANode, AStart, lazy ? k + 1 : k - 1);
        }
        APosOut = p;
        ANodeOut = x.next;
        return true;
      }
      if (ARep == 0) break;  // every count ends at the same place
      k += lazy ? 1 : -1;
    }
    return false;
  }

  void LoopBody(int32_t ALevel, int32_t APos, int32_t ABody, int32_t& ANode) {
    Push(btLoopIter, ALevel, counter[ALevel], iterPos[ALevel]);
    ++counter[ALevel];
    iterPos[ALevel] = APos;
    ANode = ABody;
  }

  void LoopContinue(int32_t ALevel, int32_t ANext, int32_t& ANode) {
    Push(btLevel, level);
    level = ALevel - 1;
    ANode = ANext;
  }

  bool Backtrack(int32_t& ANode, int32_t& APos) {
    while (!bt.empty()) {
      if (++steps > maxSteps) {
        aborted = true;
        return false;
      }
      const TBt e = bt.back();
      bt.pop_back();
      switch (e.kind) {
        case btGroupStart: gStart[e.a] = e.b; break;
        case btGroupEnd: gEnd[e.a] = e.b; break;
        case btGroupBoth:
          gStart[e.a] = e.b;
          gEnd[e.a] = e.c;
          break;
        case btLoopPos: loopPos[size_t(e.a)] = e.b; break;
        case btLoopEnter:
          level = e.a;
          counter[e.a + 1] = e.b;
          iterPos[e.a + 1] = e.c;
          break;
        case btLoopIter:
          counter[e.a] = e.b;
          iterPos[e.a] = e.c;
          break;
        case btLevel: level = e.a; break;
        case btChoice:
          ANode = e.a;
          APos = e.b;
          return true;
        case btChoiceLoop:
          loopPos[size_t(prog->nodes[size_t(e.a)].loopId)] = e.c;
          ANode = e.a;
          APos = e.b;
          return true;
        case btLoopGreedy:
          APos = e.b;
          LoopContinue(level, prog->nodes[size_t(e.a)].next, ANode);
          return true;
        case btLoopLazy:
          APos = e.b;
          LoopBody(level, APos, prog->nodes[size_t(e.a)].opnd, ANode);
          return true;
        case btRepeat: {
          const TBt aux = bt.back();
          bt.pop_back();
          if (NextRepeat(e.a, e.b, e.c, aux.a, aux.b, ANode, APos)) return true;
          break;
        }
        default: break;
      }
    }
    return false;
  }

  bool LineStartAt(int32_t APos) const {
    if (APos == 0) return true;
    const UnitT* t = in;
    const UnitT c = t[APos - 1];
    if (pairSet) {
      if (c == pair2 && APos >= 2 && t[APos - 2] == pair1) return true;
      if (c == pair1 && t[APos] == pair2) return false;
    }
    return IsSep(c);
  }

  bool LineEndAt(int32_t APos) const {
    if (APos >= inputLen) return true;
    const UnitT* t = in;
    const UnitT c = t[APos];
    if (pairSet) {
      if (c == pair1 && t[APos + 1] == pair2) return true;
      if (c == pair2 && APos > 0 && t[APos - 1] == pair1) return false;
    }
    return IsSep(c);
  }

  __attribute__((always_inline)) bool WordEdgeAt(int32_t APos) const {
    const UnitT* t = in;
    const bool before = APos > 0 && IsWord(t[APos - 1]);
    const bool after = APos < inputLen && IsWord(t[APos]);
    return before != after;
  }

  // Runs the program from APos; explicit backtracking, no recursion.
  // The step count lives in st while the loop runs and goes back to steps
  // around every call that counts steps itself.
  bool Run(int32_t APos, int32_t AStart) {
    bt.clear();
    const TNode* nodes = prog->nodes.data();
    const UnitT* t = in;
    const int32_t end = inputLen;
    const int64_t stepLimit = maxSteps;
    int32_t node = AStart;
    int32_t pos = APos;
    int64_t st = steps;
    for (;;) {
      if (++st > stepLimit) aborted = true;
      if (aborted) {
        steps = st;
        return false;
      }
      bool ok = true;
      if (node < 0) {
        owner->Error(1002);
        ok = false;
      } else {
        const TNode& n = nodes[node];
        switch (n.op) {
          case rxEnd:
            if (wholeMode && pos != end) {
              ok = false;
              break;
            }
            matchEnd = pos;
            steps = st;
            return true;
          case rxTextStart: ok = pos == 0; node = n.next; break;
          case rxTextEnd: ok = pos == end; node = n.next; break;
          case rxLineStart: ok = LineStartAt(pos); node = n.next; break;
          case rxLineEnd: ok = LineEndAt(pos); node = n.next; break;
          case rxWordEdge: ok = WordEdgeAt(pos); node = n.next; break;
          case rxNotWordEdge: ok = !WordEdgeAt(pos); node = n.next; break;
          case rxAnyInLine:
            ok = pos < end && !IsSep(t[pos]) && !(pairSet && t[pos] == pair1 && t[pos + 1] == pair2);
            ++pos;
            node = n.next;
            break;
          case rxLiteral: {
            const int32_t len = n.len;
            if (len == 0) {
              ok = pos == end;
            } else if (end - pos < len) {
              ok = false;
            } else {
              const UnitT* lit = prog->pool.data() + n.arg;
              for (int32_t i = 0; i < len; ++i)
                if (t[pos + i] != lit[i]) {
                  ok = false;
                  break;
                }
              pos += len;
              st += len >> 3;
            }
            node = n.next;
            break;
          }
          case rxLiteralNoCase: {
            const int32_t len = n.len;
            if (len == 0) {
              ok = pos == end;
            } else if (end - pos < len) {
              ok = false;
            } else {
              const UnitT* lit = prog->pool.data() + n.arg;
              for (int32_t i = 0; i < len; ++i)
                if (t[pos + i] != lit[i] && t[pos + i] != OC(lit[i])) {
                  ok = false;
                  break;
                }
              pos += len;
              st += len >> 3;
            }
            node = n.next;
            break;
          }
          case rxBackRef:
          case rxBackRefNoCase: {
            const int32_t len = GroupLen(n.arg);
            ok = len >= 0 && end - pos >= len && SameText(n.arg, pos, len, n.op == rxBackRefNoCase);
            pos += std::max(len, 0);
            st += std::max(len, 0) >> 3;
            node = n.next;
            break;
          }
          case rxEmpty:
          case rxSkip:
            node = n.next;
            break;
          case rxInSet:
          case rxInTriple:
          case rxNotInTriple:
            if constexpr (Wide) {
              owner->Error(1001);  // never compiled for this engine
              ok = false;
            } else {
              ok = pos < end && prog->sets[size_t(n.arg)].Test(t[pos]) == (n.op != rxNotInTriple);
              ++pos;
              node = n.next;
            }
            break;
          case rxJumpBack:
            if (n.role == roleStarBack && pos == loopPos[size_t(n.loopId)]) {
              ok = false;  // an iteration that consumed nothing ends the loop
              break;
            }
            node = n.next;
            break;
          case rxAlternative: {
            if (n.next < 0) {
              owner->Error(1002);
              ok = false;
              break;
            }
            if (n.altTable >= 0) {
              // Only the alternatives that can start with this unit.
              const TAltTable& tab = prog->analysis.altTables[size_t(n.altTable)];
              uint64_t m = tab.mask[uint8_t(t[pos])] >> n.altIndex;
              if (m == 0) {
                ok = false;
                break;
              }
              const int32_t j = n.altIndex + __builtin_ctzll(m);
              m &= m - 1;
              if (m) Push(btChoice, tab.nodes[size_t(n.altIndex + __builtin_ctzll(m))], pos);
              node = nodes[tab.nodes[size_t(j)]].opnd;
              break;
            }
            if (n.role == rolePlusChoice && loopPos[size_t(n.loopId)] == pos) {
              node = n.next;  // the last iteration was empty: leave the loop
              break;
            }
            if (n.exitSet >= 0) {
              const uint8_t c = uint8_t(t[pos]);
              if (!prog->analysis.sets[size_t(n.followSet)].Test(c)) {
                node = n.next;  // no iteration can start here
                break;
              }
              if (!prog->analysis.sets[size_t(n.exitSet)].Test(c)) {
                // Leaving cannot succeed here: iterate without a choice.
                Push(btLoopPos, n.loopId, loopPos[size_t(n.loopId)]);
                loopPos[size_t(n.loopId)] = pos;
                node = n.opnd;
                break;
              }
            }
            if (n.role == roleStarHead || n.role == rolePlusChoice) {
              // One entry both resumes the exit branch and restores the
              // position at which the loop's current iteration started.
              Push(btChoiceLoop, n.next, pos, loopPos[size_t(n.loopId)]);
              loopPos[size_t(n.loopId)] = pos;
            } else {
              if (nodes[n.next].op == rxAlternative) Push(btChoice, n.next, pos);
              if (n.role == rolePlusExit) {
                Push(btLoopPos, n.loopId, loopPos[size_t(n.loopId)]);
                loopPos[size_t(n.loopId)] = -1;
              }
            }
            node = n.opnd;
            break;
          }
          case rxStar: case rxStarLazy: case rxPlus: case rxPlusLazy: case rxCount: case rxCountLazy: {
            const bool star = n.op == rxStar || n.op == rxStarLazy;
            const bool plus = n.op == rxPlus || n.op == rxPlusLazy;
            const bool lazy = n.op == rxStarLazy || n.op == rxPlusLazy || n.op == rxCountLazy;
            const int32_t mn = star ? 0 : plus ? 1 : n.min;
            const int32_t mx = (star || plus) ? kRepeatInfinity : n.max;
            if (n.opnd < 0) {
              owner->Error(1002);
              ok = false;
              break;
            }
            const TNode& o = nodes[n.opnd];
            int32_t rep = 1;
            if (o.op == rxBackRef || o.op == rxBackRefNoCase) rep = GroupLen(o.arg);
            int32_t count;
            if constexpr (!Wide) {
              if (o.op == rxInSet || o.op == rxInTriple || o.op == rxNotInTriple) {
                // The common case without a call: a run of class members.
                const Bits& b = prog->sets[size_t(o.arg)];
                const bool member = o.op != rxNotInTriple;
                const int32_t limit = std::min(mx, end - pos);
                count = 0;
                while (count < limit && b.Test(t[pos + count]) == member) ++count;
                st += count;
              } else {
                steps = st;
                count = CountRepeats(o, pos, mx, rep);
                st = steps;
              }
            } else {
              steps = st;
              count = CountRepeats(o, pos, mx, rep);
              st = steps;
            }
            if (count < mn) {
              ok = false;
              break;
            }
            if (n.possessive) {  // nothing it took can start what follows
              ++st;
              pos += count;
              ok = prog->analysis.sets[size_t(n.followSet)].Test(t[pos]);
              node = n.next;
              break;
            }
            steps = st;
            ok = NextRepeat(node, pos, lazy ? mn : count, count, rep, node, pos);
            st = steps;
            break;
          }
          case rxLoopStart: {
            const int32_t L = level + 1;
            if (L > kMaxLoopLevel) {
              owner->Error(1014);
              ok = false;
              break;
            }
            Push(btLoopEnter, level, counter[L], iterPos[L]);
            level = L;
            counter[L] = 0;
            iterPos[L] = -1;
            node = n.next;
            break;
          }
          case rxLoop:
          case rxLoopLazy: {
            const int32_t L = level;
            if (L == 0) {
              owner->Error(1015);
              ok = false;
              break;
            }
            const int32_t c = counter[L];
            const int32_t self = node;
            if (iterPos[L] == pos) {
              LoopContinue(L, n.next, node);  // an empty iteration ends the loop
            } else if (c < n.min) {
              LoopBody(L, pos, n.opnd, node);
            } else if (n.op == rxLoop) {
              if (c < n.max) {
                Push(btLoopGreedy, self, pos);
                LoopBody(L, pos, n.opnd, node);
              } else {
                LoopContinue(L, n.next, node);
              }
            } else {
              if (c < n.max) Push(btLoopLazy, self, pos);
              LoopContinue(L, n.next, node);
            }
            break;
          }
          default:
            if (n.op > rxGroupStart && n.op < rxGroupStart + kGroupCount) {
              const int32_t g = n.op - rxGroupStart;
              Push(btGroupStart, g, gStart[g]);
              gStart[g] = pos;
              node = n.next;
            } else if (n.op > rxGroupEnd && n.op < rxGroupEnd + kGroupCount) {
              const int32_t g = n.op - rxGroupEnd;
              if (!bt.empty() && bt.back().kind == btGroupStart && bt.back().a == g) {
                // nothing to resume in between: one entry restores both ends
                bt.back().kind = btGroupBoth;
                bt.back().c = gEnd[g];
              } else {
                Push(btGroupEnd, g, gEnd[g]);
              }
              gEnd[g] = pos;
              node = n.next;
            } else if (IsSimpleMatcher(n.op)) {
              ok = pos < end && MatchOne(n, t[pos]);
              ++pos;
              node = n.next;
            } else {
              owner->Error(1001);
              ok = false;
            }
            break;
        }
      }
      if (!ok) {
        steps = st;
        if (!Backtrack(node, pos)) return false;
        st = steps;
      }
    }
  }
};

// ---------------------------------------------------------------------------
// Public operations

template <class Traits>
TRegExprCore<Traits>::TRegExprCore() : fImpl(std::make_unique<TImpl>(this)) {
  TImpl& m = *fImpl;
  m.ClearGroups();
  if constexpr (Traits::Wide) {
    m.spaceList = u" \t\n\r\f";
    m.wordList = u"0123456789a\u00E4bcdefghijklmno\u00F6pqrs\u00DFtu\u00FCvwxyzA\u00C4BCDEFGHIJKLMNO\u00D6PQRSTU\u00DCVWXYZ_";
    m.sepList = u"\r\n\v\f\u2028\u2029\u0085";
  } else {
    m.spaceList = " \t\n\r\f";
    m.wordList = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    m.sepList = "\r\n";
  }
  m.otherCase = &TRegExprCore::OtherCase;
  StrT pair;
  pair.push_back(typename StrT::value_type('\r'));
  pair.push_back(typename StrT::value_type('\n'));
  SetLinePairedSeparator(pair);
}

template <class Traits>
TRegExprCore<Traits>::~TRegExprCore() = default;

template <class Traits>
typename TRegExprCore<Traits>::UnitT TRegExprCore<Traits>::OtherCase(UnitT AChar) {
  // Only ASCII letters have another case: a lone byte of a UTF-8 text has none.
  if (AChar >= 'a' && AChar <= 'z') return UnitT(AChar - 32);
  if (AChar >= 'A' && AChar <= 'Z') return UnitT(AChar + 32);
  return AChar;
}

template <class Traits>
void TRegExprCore<Traits>::SetExpression(const StrT& AExpression) {
  TImpl& m = *fImpl;
  size_t n = 0;
  while (n < AExpression.size() && AExpression[n] != 0) ++n;
  bool same = m.hasExpr ? (n + 1 == m.expr.size() && std::equal(m.expr.begin(), m.expr.begin() + long(n), AExpression.begin(),
                                                                   [](UnitT a, typename StrT::value_type b) { return a == UnitT(b); }))
                        : n == 0;
  if (same && m.programValid) return;
  m.programValid = false;
  m.prog.reset();
  m.expr.clear();
  m.hasExpr = n > 0;
  if (m.hasExpr) {
    m.expr.resize(n + 1);
    for (size_t i = 0; i < n; ++i) m.expr[i] = UnitT(AExpression[i]);
    m.expr[n] = 0;
  }
}

template <class Traits>
typename TRegExprCore<Traits>::StrT TRegExprCore<Traits>::Expression() const {
  const TImpl& m = *fImpl;
  StrT s;
  if (m.hasExpr)
    for (size_t i = 0; i + 1 < m.expr.size(); ++i) s.push_back(typename StrT::value_type(m.expr[i]));
  return s;
}

template <class Traits>
void TRegExprCore<Traits>::Compile() {
  TImpl& m = *fImpl;
  if (!m.hasExpr) {
    Error(1003);
    return;
  }
  m.CompileProgram();
}

template <class Traits>
bool TRegExprCore<Traits>::Exec(const StrT& AInput) {
  TImpl& m = *fImpl;
  m.ViewInput(AInput);
  return m.SearchFrom(1, false);
}

template <class Traits>
bool TRegExprCore<Traits>::Exec(StrT&& AInput) {
  TImpl& m = *fImpl;
  m.TakeInput(std::move(AInput));
  return m.SearchFrom(1, false);
}

template <class Traits>
bool TRegExprCore<Traits>::ExecWhole(const StrT& AInput) {
  TImpl& m = *fImpl;
  m.ViewInput(AInput);
  return m.SearchFrom(1, true);
}

template <class Traits>
bool TRegExprCore<Traits>::ExecWhole(StrT&& AInput) {
  TImpl& m = *fImpl;
  m.TakeInput(std::move(AInput));
  return m.SearchFrom(1, true);
}

template <class Traits>
bool TRegExprCore<Traits>::FindNext() {
  TImpl& m = *fImpl;
  if (m.gStart[0] < 0 || m.gEnd[0] < 0) {
    Error(1007);
    return false;
  }
  int32_t offset = m.gEnd[0] + 1;
  if (m.gEnd[0] == m.gStart[0]) ++offset;
  return m.SearchFrom(offset, false);
}

template <class Traits>
int32_t TRegExprCore<Traits>::GetMatchPos(int32_t AIndex) const {
  const TImpl& m = *fImpl;
  if (AIndex < 0 || AIndex >= kGroupCount || !m.hasInput) return -1;
  if (m.gStart[AIndex] < 0 || m.gEnd[AIndex] < 0) return -1;
  return m.gStart[AIndex] + 1;
}

template <class Traits>
int32_t TRegExprCore<Traits>::GetMatchLen(int32_t AIndex) const {
  const TImpl& m = *fImpl;
  if (AIndex < 0 || AIndex >= kGroupCount || !m.hasInput) return -1;
  if (m.gStart[AIndex] < 0 || m.gEnd[AIndex] < 0) return -1;
  return std::max(0, m.gEnd[AIndex] - m.gStart[AIndex]);
}

template <class Traits>
typename TRegExprCore<Traits>::StrT TRegExprCore<Traits>::Substitute(const StrT& ATemplate) {
  TImpl& m = *fImpl;
  StrT out;
  if (!m.EnsureProgram()) return out;
  if (!m.hasInput) {
    Error(1005);
    return out;
  }
  const size_t n = ATemplate.size();
  size_t i = 0;
  while (i < n) {
    const uint32_t c = uint32_t(UnitT(ATemplate[i]));
    if (c == '$') {
      size_t j = i + 1;
      const bool brace = j < n && ATemplate[j] == '{';
      if (brace) ++j;
      int64_t g = -1;
      if (j < n && ATemplate[j] == '&') {
        g = 0;
        ++j;
      } else if (j < n && IsDigitUnit(uint32_t(UnitT(ATemplate[j])))) {
        g = 0;
        while (j < n && IsDigitUnit(uint32_t(UnitT(ATemplate[j])))) {
          if (g < 1000000) g = g * 10 + (ATemplate[j] - '0');
          ++j;
        }
      }
      if (g >= 0 && brace) {
        if (j < n && ATemplate[j] == '}')
          ++j;
        else
          g = -1;
      }
      if (g < 0) {  // no reference: an ordinary "$"
        out.push_back(ATemplate[i]);
        ++i;
        continue;
      }
      if (g < kGroupCount && m.gStart[g] >= 0 && m.gEnd[g] > m.gStart[g])
        for (int32_t p = m.gStart[g]; p < m.gEnd[g]; ++p) out.push_back(typename StrT::value_type(m.in[size_t(p)]));
      i = j;
      continue;
    }
    if (c == '\\' && i + 1 < n) {
      out.push_back(ATemplate[i + 1]);
      i += 2;
      continue;
    }
    out.push_back(ATemplate[i]);
    ++i;
  }
  return out;
}

template <class Traits>
void TRegExprCore<Traits>::SetModifier(int32_t AIndex, bool AValue) {
  if (AIndex < 1 || AIndex > 6) {
    Error(1013);
    return;
  }
  const uint32_t bit = uint32_t(1) << (AIndex - 1);
  if (AValue)
    fImpl->modifiers |= bit;
  else
    fImpl->modifiers &= ~bit;
}

template <class Traits>
bool TRegExprCore<Traits>::GetModifierImpl(int32_t AIndex) {
  if (AIndex < 1 || AIndex > 6) {
    Error(1013);
    return false;
  }
  return (fImpl->modifiers >> (AIndex - 1)) & 1u;
}

template <class Traits>
void TRegExprCore<Traits>::SetLinePairedSeparator(const StrT& AValue) {
  TImpl& m = *fImpl;
  if (AValue.size() == 2 && AValue[0] != AValue[1]) {
    const UnitT a = UnitT(AValue[0]), b = UnitT(AValue[1]);
    if (!m.pairSet || a != m.pair1 || b != m.pair2) {
      m.pairSet = true;
      m.pair1 = a;
      m.pair2 = b;
      m.DiscardProgram();
      ++m.listVersion;
    }
  } else if (AValue.empty()) {
    if (m.pairSet) {
      m.pairSet = false;
      m.pair1 = m.pair2 = 0;
      m.DiscardProgram();
      ++m.listVersion;
    }
  } else {
    Error(128);
  }
}

template <class Traits>
typename TRegExprCore<Traits>::StrT TRegExprCore<Traits>::LinePairedSeparator() const {
  StrT s;
  if (fImpl->pairSet) {
    s.push_back(typename StrT::value_type(fImpl->pair1));
    s.push_back(typename StrT::value_type(fImpl->pair2));
  }
  return s;
}

template <class Traits>
const typename TRegExprCore<Traits>::StrT& TRegExprCore<Traits>::SpaceCharList() const { return fImpl->spaceList; }
template <class Traits>
void TRegExprCore<Traits>::SetSpaceCharList(const StrT& AValue) {
  fImpl->spaceList = AValue;
  ++fImpl->listVersion;
}
template <class Traits>
const typename TRegExprCore<Traits>::StrT& TRegExprCore<Traits>::WordCharList() const { return fImpl->wordList; }
template <class Traits>
void TRegExprCore<Traits>::SetWordCharList(const StrT& AValue) {
  fImpl->wordList = AValue;
  ++fImpl->listVersion;
}
template <class Traits>
const typename TRegExprCore<Traits>::StrT& TRegExprCore<Traits>::LineSeparatorList() const { return fImpl->sepList; }
template <class Traits>
void TRegExprCore<Traits>::SetLineSeparatorList(const StrT& AValue) {
  fImpl->sepList = AValue;
  ++fImpl->listVersion;
}
template <class Traits>
const typename TRegExprCore<Traits>::TOtherCaseFunc& TRegExprCore<Traits>::OtherCaseFunc() const { return fImpl->otherCase; }
template <class Traits>
void TRegExprCore<Traits>::SetOtherCaseFunc(TOtherCaseFunc AFunc) {
  fImpl->otherCase = std::move(AFunc);
  ++fImpl->listVersion;
}

template <class Traits>
void TRegExprCore<Traits>::SetMatchLimits(int64_t AMaxSteps, int64_t AMaxBacktrackEntries) {
  fImpl->maxSteps = std::max<int64_t>(1, AMaxSteps);
  fImpl->maxBacktrack = std::max<int64_t>(1, AMaxBacktrackEntries);
}

template <class Traits>
void TRegExprCore<Traits>::SetUseSearchHints(bool AValue) {
  fImpl->useHints = AValue;
  ++fImpl->listVersion;  // the byte engine's analysis follows the hints
}

template <class Traits>
void TRegExprCore<Traits>::Error(int32_t ACode) {
  fErrorFree = false;
  fErrorText = ToUtf8(ErrorMsg(ACode));
  fErrorPosition = fImpl->compiling ? int32_t(fImpl->parsePos) : 0;
}

template <class Traits>
typename TRegExprCore<Traits>::StrT TRegExprCore<Traits>::ErrorMsg(int32_t ACode) {
  return FromUtf8<StrT>(MessageOf(ACode, fErrorLanguage == 1));
}

template class TRegExprCore<TRegExprTraitsA>;
template class TRegExprCore<TRegExprTraitsW>;
