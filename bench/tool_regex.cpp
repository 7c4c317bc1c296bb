// Prints every match of a pattern in a file on a line of its own, as
// "pcre2grep -o" does: the process that bench/regex.sh times beside it. The
// byte engine searches blocks of about 256 KB of whole lines, each block one
// text, with "^" and "$" at line starts and ends and "." not matching a line
// break, so a match never spans lines, as with a grep tool. With --lines each
// line is a text of its own instead (bench/TextBlocks.h reads for both).
// bench/tool_regex_pcre2.cpp does the same with PCRE2.
// Usage: tool_regex [--lines] PATTERN FILE
#include <cstdio>
#include <cstring>
#include <string>

#include "TextBlocks.h"
#include "core/QelRegExprA.h"

int main(int argc, char** argv) {
  const bool lines = argc == 4 && std::strcmp(argv[1], "--lines") == 0;
  if (lines) ++argv, --argc;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [--lines] PATTERN FILE\n", argv[0]);
    return 2;
  }
  TRegExprA rx;
  rx.SetModifier(5, true);   // m: line anchors
  rx.SetModifier(3, false);  // s off: "." stops at a line break
  rx.SetExpression(argv[1]);
  rx.Compile();
  if (!rx.ErrorFree()) {
    std::fprintf(stderr, "pattern: %s at %d\n", rx.ErrorText().c_str(), rx.ErrorPosition());
    return 2;
  }
  auto printMatches = [&](const std::string& AText) {
    for (bool ok = rx.Exec(AText); ok; ok = rx.FindNext()) {
      std::fwrite(AText.data() + rx.GetMatchPos(0) - 1, 1, size_t(rx.GetMatchLen(0)), stdout);
      std::fputc('\n', stdout);
    }
    return true;
  };
  if (!ForEachText(argv[2], lines, printMatches)) return 2;
  if (!rx.ErrorFree()) {
    std::fprintf(stderr, "search: %s\n", rx.ErrorText().c_str());
    return 3;
  }
  return 0;
}
