// The reading both regular expression tools share, so that they time the
// same work: a file in blocks of about 256 KB of whole lines, each block one
// text, or with ALines each line a text of its own, copied into a string as
// the file list's name filters and cell matches do. One buffer is reused:
// touching fresh memory for a whole file costs more than a search.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Hands every text of APath to AText, which returns false to stop. False
// when the file cannot be read (the reason printed).
template <class TOnText>
bool ForEachText(const char* APath, bool ALines, TOnText&& AText) {
  const int fd = open(APath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(APath);
    return false;
  }
  std::vector<char> buf(size_t(1) << 18);
  std::string block, line;
  size_t have = 0;  // bytes in buf, from a line start
  bool go = true;
  for (bool eof = false; !eof && go;) {
    if (have == buf.size()) buf.resize(buf.size() * 2);  // a line longer than the buffer
    const ssize_t n = read(fd, buf.data() + have, buf.size() - have);
    if (n < 0) {
      std::perror(APath);
      close(fd);
      return false;
    }
    eof = n == 0;
    have += size_t(n);
    size_t cut = have;  // the block ends after the last line break, or at the end of the file
    if (!eof) {
      while (cut > 0 && buf[cut - 1] != '\n') --cut;
      if (cut == 0) continue;
    }
    if (ALines) {
      for (size_t at = 0; at < cut && go;) {
        const char* end = static_cast<const char*>(std::memchr(buf.data() + at, '\n', cut - at));
        const size_t stop = end ? size_t(end - buf.data()) : cut;
        line.assign(buf.data() + at, stop - at);
        go = AText(line);
        at = stop + 1;
      }
    } else {
      block.assign(buf.data(), cut);
      go = AText(block);
    }
    std::memmove(buf.data(), buf.data() + cut, have - cut);
    have -= cut;
  }
  close(fd);
  return true;
}
