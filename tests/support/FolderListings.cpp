// Counts the folder listings of the whole binary through the linker's
// --wrap=getdents64: the cost of a walk as work done, not as time taken.
#include "tests/support/FolderListings.h"

#include <dirent.h>

#include <atomic>

namespace {
std::atomic<long> gListings{0};
}

extern "C" ssize_t __real_getdents64(int fd, void* buffer, size_t length);
extern "C" ssize_t __wrap_getdents64(int fd, void* buffer, size_t length) {
  gListings.fetch_add(1, std::memory_order_relaxed);
  return __real_getdents64(fd, buffer, length);
}

namespace testutil {
long FolderListings() { return gListings.load(std::memory_order_relaxed); }
}  // namespace testutil
