// The peer of tool_regex: PCRE2 (without its JIT with --no-jit) doing the
// same work the same way. Every match of a pattern in a file printed on a
// line of its own; blocks of about 256 KB of whole lines searched as one text
// with "^" and "$" at line starts and ends, or with --lines each line a text
// of its own, copied into a string first as tool_regex does.
// Usage: tool_regex_pcre2 [--no-jit] [--lines] PATTERN FILE
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "TextBlocks.h"

int main(int argc, char** argv) {
  bool jit = true, lines = false;
  int a = 1;
  for (; a < argc && argv[a][0] == '-' && argv[a][1] == '-'; ++a) {
    if (std::strcmp(argv[a], "--no-jit") == 0) jit = false;
    else if (std::strcmp(argv[a], "--lines") == 0) lines = true;
    else break;
  }
  if (argc - a != 2) {
    std::fprintf(stderr, "usage: %s [--no-jit] [--lines] PATTERN FILE\n", argv[0]);
    return 2;
  }
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(argv[a]), PCRE2_ZERO_TERMINATED, PCRE2_MULTILINE,
                                   &error, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    std::fprintf(stderr, "pattern: %s at %zu\n", reinterpret_cast<char*>(text), size_t(offset));
    return 2;
  }
  if (jit && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) jit = false;
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  auto match = [&](const std::string& s, PCRE2_SIZE from, uint32_t options) {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(s.data());
    return jit ? pcre2_jit_match(code, subject, s.size(), from, options, md, nullptr)
               : pcre2_match(code, subject, s.size(), from, options, md, nullptr);
  };
  int failed = 0;
  // Every match, an empty one followed by a try that may not be empty at the
  // same place, as pcre2grep and our engine go on.
  auto printMatches = [&](const std::string& s) {
    PCRE2_SIZE from = 0;
    uint32_t options = 0;
    while (from <= s.size()) {
      const int rc = match(s, from, options);
      if (rc == PCRE2_ERROR_NOMATCH) {
        if (options == 0) return;
        options = 0;
        ++from;
        continue;
      }
      if (rc < 0) {
        failed = rc;
        return;
      }
      const PCRE2_SIZE* v = pcre2_get_ovector_pointer(md);
      std::fwrite(s.data() + v[0], 1, v[1] - v[0], stdout);
      std::fputc('\n', stdout);
      options = v[1] == v[0] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
      from = v[1];
    }
  };
  const bool read = ForEachText(argv[a + 1], lines, [&](const std::string& s) {
    printMatches(s);
    return failed == 0;
  });
  if (!read) return 2;
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  if (failed) {
    std::fprintf(stderr, "search: error %d\n", failed);
    return 3;
  }
  return 0;
}
