#pragma once
// Bytes this process has read through read-type system calls so far (all
// threads, holes of sparse files included): how much of a file a reader
// really looked at, measured from outside the reader.
#include <cstdint>
#include <fstream>
#include <string>

inline int64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}
