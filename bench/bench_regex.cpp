// The byte engine beside PCRE2 (without and with its JIT) and std::regex, on
// the same patterns over a 10 MB text. std::regex recurses per character and
// overflows the stack on long texts, so it gets a 64 KB slice (see each run's
// label). The last pattern runs over a short text instead, where every engine
// ends its search without giving up.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <random>
#include <regex>
#include <string>

#include "core/QelRegExprA.h"

namespace {

const std::string& Text() {
  static const std::string text = [] {
    static const char* const words[] = {"alpha", "beta", "gamma", "delta", "colour", "picker", "screen", "window",
                                        "value", "hex", "tintlet", "settings", "2024", "0xFF", "Mode", "release"};
    std::mt19937 rng(42);
    std::string t;
    t.reserve(10u << 20);
    int col = 0;
    while (t.size() < (10u << 20)) {
      const char* w = words[rng() % 16];
      t += w;
      col += int(std::char_traits<char>::length(w));
      if (rng() % 97 == 0) t += " see www.example.com/path";
      if (col > 70) {
        t += '\n';
        col = 0;
      } else {
        t += ' ';
      }
    }
    t += "needle-at-the-end";
    return t;
  }();
  return text;
}

// Backtracking that every engine finishes: (\w+\s?)+$ tries every split of
// the letters before it fails at the '!', from every start.
const std::string& ShortText() {
  static const std::string text = std::string(17, 'a') + "!";
  return text;
}

struct Pattern {
  const char* name;
  const char* expr;
  bool shortText = false;
};
const Pattern kPatterns[] = {
    {"literal", "needle-at-the-end"},
    {"alternation", "delta|gamma|picker"},
    {"classes", "[A-Z][a-z]+ [0-9]+"},
    {"anchored_lines", "(?m)^screen [a-z]+$"},
    {"backref", "\\b(\\w+) \\1\\b"},
    {"url", "www\\.[a-z]+\\.[a-z]+/[a-z]*"},
    {"pathological", "(\\w+\\s?)+$"},  // nested repetition, no match
    {"pathological_short", "(\\w+\\s?)+$", true},
};
// Our engine gives up after this many choice points behind the furthest place
// one attempt reached; PCRE2 counts its match calls (with the JIT, its own
// steps) against the same number: the same figure, not the same thing.
constexpr uint32_t kChoiceLimit = 3'000'000;

const std::string& TextOf(const Pattern& p) { return p.shortText ? ShortText() : Text(); }

const char* PcreForm(const Pattern& p) {
  // PCRE2 spells the multi-line flag as an option.
  return std::string(p.name) == "anchored_lines" ? "^screen [a-z]+$" : p.expr;
}

void BM_TRegExprA(benchmark::State& state) {
  const Pattern& p = kPatterns[state.range(0)];
  const std::string& text = TextOf(p);
  int64_t matches = 0;
  std::string label = p.name;
  // Compiled once, as PCRE2's pattern is below.
  TRegExprA rx;
  rx.SetExpression(p.expr);
  rx.Compile();
  for (auto _ : state) {
    matches = 0;
    for (bool ok = rx.Exec(text); ok; ok = rx.FindNext()) ++matches;
    if (!rx.ErrorFree()) label = std::string(p.name) + " (gave up: bound reached)";
  }
  state.SetLabel(label);
  state.counters["matches"] = double(matches);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RunPCRE2(benchmark::State& state, bool jit) {
  const Pattern& p = kPatterns[state.range(0)];
  const std::string& text = TextOf(p);
  int err;
  PCRE2_SIZE errOff;
  const uint32_t opts = std::string(p.name) == "anchored_lines" ? PCRE2_MULTILINE : 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(PcreForm(p)), PCRE2_ZERO_TERMINATED, opts, &err, &errOff, nullptr);
  // pcre2_match takes the JIT code when there is some, as pcre2grep does.
  if (jit && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
    state.SkipWithError("PCRE2 built without its JIT");
    pcre2_code_free(code);
    return;
  }
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  // The same bound on backtracking as ours, so a search that gives up does so
  // after as many choice points on both sides.
  pcre2_match_context* mc = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(mc, kChoiceLimit);
  int64_t matches = 0;
  std::string label = p.name;
  for (auto _ : state) {
    matches = 0;
    PCRE2_SIZE start = 0;
    for (;;) {
      int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, md, mc);
      if (rc < 0) {
        if (rc != PCRE2_ERROR_NOMATCH) label = std::string(p.name) + " (gave up: match limit)";
        break;
      }
      ++matches;
      const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
      start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
      if (start > text.size()) break;
    }
  }
  state.SetLabel(label);
  state.counters["matches"] = double(matches);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  pcre2_match_context_free(mc);
  pcre2_match_data_free(md);
  pcre2_code_free(code);
}

void BM_PCRE2(benchmark::State& state) { RunPCRE2(state, false); }
void BM_PCRE2JIT(benchmark::State& state) { RunPCRE2(state, true); }

void BM_StdRegex(benchmark::State& state) {
  const Pattern& p = kPatterns[state.range(0)];
  const std::string text = Text().substr(Text().size() - (64u << 10));
  std::string label = std::string(p.name) + " (64 KB slice)";
  std::regex::flag_type f = std::regex::ECMAScript;
  std::string expr = PcreForm(p);
  if (std::string(p.name) == "anchored_lines") f |= std::regex::multiline;
  if (std::string(p.name) == "backref") expr = "\\b([A-Za-z0-9]+) \\1\\b";
  if (std::string(p.name).rfind("pathological", 0) == 0) {
    state.SkipWithError("std::regex: exponential backtracking, left out");
    return;
  }
  std::regex re(expr, f);
  int64_t matches = 0;
  for (auto _ : state) {
    matches = std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
  }
  state.SetLabel(label);
  state.counters["matches"] = double(matches);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

constexpr int kCount = int(sizeof(kPatterns) / sizeof(kPatterns[0]));

}  // namespace

BENCHMARK(BM_TRegExprA)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PCRE2)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PCRE2JIT)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdRegex)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond);
