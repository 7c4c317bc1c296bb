// Prints every match of a pattern in a file on a line of its own, as
// "pcre2grep -o" does: the process that bench/regex.sh times beside it. The
// byte engine searches blocks of about 256 KB of whole lines, each block one
// text, with "^" and "$" at line starts and ends and "." not matching a line
// break, so a match never spans lines, as with a grep tool. One block buffer
// is reused: touching fresh memory for a whole file costs more than a search.
// With --lines each line is a text of its own instead, searched from a
// string that holds it, as the file list's name filters and cell matches use
// the engine. bench/tool_regex_pcre2.cpp does the same with PCRE2.
// Usage: tool_regex [--lines] PATTERN FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  const int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[2]);
    return 2;
  }
  std::vector<char> buf(size_t(1) << 18);
  std::string block, line;
  size_t have = 0;  // bytes in buf, from a line start
  for (bool eof = false; !eof;) {
    if (have == buf.size()) buf.resize(buf.size() * 2);  // a line longer than the buffer
    const ssize_t n = read(fd, buf.data() + have, buf.size() - have);
    if (n < 0) {
      std::perror(argv[2]);
      return 2;
    }
    eof = n == 0;
    have += size_t(n);
    size_t cut = have;  // the block ends after the last line break, or at the end of the file
    if (!eof) {
      while (cut > 0 && buf[cut - 1] != '\n') --cut;
      if (cut == 0) continue;
    }
    auto printMatches = [&](const std::string& AText) {
      for (bool ok = rx.Exec(AText); ok; ok = rx.FindNext()) {
        std::fwrite(AText.data() + rx.GetMatchPos(0) - 1, 1, size_t(rx.GetMatchLen(0)), stdout);
        std::fputc('\n', stdout);
      }
    };
    if (lines) {
      for (size_t at = 0; at < cut;) {
        const char* end = static_cast<const char*>(std::memchr(buf.data() + at, '\n', cut - at));
        const size_t stop = end ? size_t(end - buf.data()) : cut;
        line.assign(buf.data() + at, stop - at);
        printMatches(line);
        at = stop + 1;
      }
    } else {
      block.assign(buf.data(), cut);
      printMatches(block);
    }
    std::memmove(buf.data(), buf.data() + cut, have - cut);
    have -= cut;
  }
  close(fd);
  if (!rx.ErrorFree()) {
    std::fprintf(stderr, "search: %s\n", rx.ErrorText().c_str());
    return 3;
  }
  return 0;
}
