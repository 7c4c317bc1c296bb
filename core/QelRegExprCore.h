#pragma once
// The regular-expression engine, written once over the character unit.
// TRegExprA (bytes) and TRegExprW (UTF-16 code units) are thin instantiations
// of TRegExprCore; see core/QelRegExprA.h and core/QelRegExprW.h.
//
// The engine never throws: every failure is recorded on the object
// (ErrorFree, ErrorText, ErrorPosition) and the operation reports false or an
// empty result. Matching uses an explicit backtracking stack and a step
// budget, so long texts cannot exhaust the call stack and pathological
// expressions end with error code 1016 instead of running without end; one
// attempt also ends there after 3 million choice points made behind the
// furthest place it reached (runaway backtracking), below PCRE2's default
// match limit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct TRegExprTraitsA {
  using UnitT = uint8_t;
  using StrT = std::string;
  static constexpr bool Wide = false;
};

struct TRegExprTraitsW {
  using UnitT = char16_t;
  using StrT = std::u16string;
  static constexpr bool Wide = true;
};

// Recorded when a search exceeds its step budget or backtracking memory.
constexpr int32_t RegExprErrLimitExceeded = 1016;

template <class Traits>
class TRegExprCore {
 public:
  using UnitT = typename Traits::UnitT;
  using StrT = typename Traits::StrT;
  using TOtherCaseFunc = std::function<UnitT(UnitT)>;

  TRegExprCore();
  virtual ~TRegExprCore();
  TRegExprCore(const TRegExprCore&) = delete;
  TRegExprCore& operator=(const TRegExprCore&) = delete;

  // Expression and program.
  void SetExpression(const StrT& AExpression);
  StrT Expression() const;
  void Compile();

  // Searching and substitution. Positions are 1-based and count units.
  // The text is searched in place: a named string must stay alive and
  // unchanged while FindNext, Substitute and the match positions use it,
  // until the next Exec; a temporary is taken over by the engine.
  bool Exec(const StrT& AInput);
  bool Exec(StrT&& AInput);
  bool FindNext();
  int32_t GetMatchPos(int32_t AIndex) const;
  int32_t GetMatchLen(int32_t AIndex) const;
  StrT Substitute(const StrT& ATemplate);
  // One attempt at the first unit that succeeds only when the match ends at
  // the end of the input, backtracking into later alternatives as needed.
  bool ExecWhole(const StrT& AInput);
  bool ExecWhole(StrT&& AInput);

  // Settings.
  void SetModifier(int32_t AIndex, bool AValue);
  void SetLinePairedSeparator(const StrT& AValue);
  StrT LinePairedSeparator() const;
  const StrT& SpaceCharList() const;
  void SetSpaceCharList(const StrT& AValue);
  const StrT& WordCharList() const;
  void SetWordCharList(const StrT& AValue);
  const StrT& LineSeparatorList() const;
  void SetLineSeparatorList(const StrT& AValue);
  const TOtherCaseFunc& OtherCaseFunc() const;
  void SetOtherCaseFunc(TOtherCaseFunc AFunc);
  int32_t ErrorLanguage() const { return fErrorLanguage; }
  void SetErrorLanguage(int32_t AValue) { fErrorLanguage = AValue; }
  // Bounds for one search: interpreter steps and backtracking entries.
  void SetMatchLimits(int64_t AMaxSteps, int64_t AMaxBacktrackEntries);

  // Results.
  bool ErrorFree() const { return fErrorFree; }
  const std::string& ErrorText() const { return fErrorText; }
  int32_t ErrorPosition() const { return fErrorPosition; }

  virtual void Error(int32_t ACode);
  virtual StrT ErrorMsg(int32_t ACode);

  static UnitT OtherCase(UnitT AChar);

 protected:
  bool GetModifierImpl(int32_t AIndex);
  // Search shortcuts (required literal, first literal, anchoring, first
  // character set) must never change a result; tests switch them off.
  void SetUseSearchHints(bool AValue);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
  bool fErrorFree = true;
  std::string fErrorText;
  int32_t fErrorPosition = 0;
  int32_t fErrorLanguage = 0;
};

extern template class TRegExprCore<TRegExprTraitsA>;
extern template class TRegExprCore<TRegExprTraitsW>;

// UTF-8 <-> UTF-16 at the engines' string boundary. Bytes that are not valid
// UTF-8 travel as U+DC80..U+DCFF and come back as the same bytes, so a text
// passes through the UTF-16 engine unchanged.
std::u16string RegExprUtf8ToUtf16(std::string_view AText);
std::string RegExprUtf16ToUtf8(std::u16string_view AText);
