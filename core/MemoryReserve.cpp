#include "core/MemoryReserve.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<void*> gReserve{nullptr};
std::size_t gBytes = 0;
std::atomic<bool> gInstalled{false}, gSpent{false};
std::atomic<uint64_t> gShortages{0};
std::new_handler gPrevious = nullptr;
std::thread::id gOwner;

// Runs inside operator new, which tries again when it returns. Other
// threads (the file list's readers) catch the shortage themselves; the
// reserve is for the GUI thread, whose allocations the toolkit makes.
void GiveBackReserve() {
  if (std::this_thread::get_id() == gOwner) {
    if (void* p = gReserve.exchange(nullptr)) {
      std::free(p);
      gSpent = true;
      ++gShortages;
      return;
    }
  }
  throw std::bad_alloc();
}

}  // namespace

bool InstallMemoryReserve(std::size_t ABytes) {
  if (gInstalled) return !gSpent;
  gBytes = ABytes;
  gOwner = std::this_thread::get_id();
  // Taken from malloc, not operator new: it is the allocator's own room.
  void* p = std::malloc(ABytes);
  gReserve = p;
  gSpent = p == nullptr;
  gPrevious = std::set_new_handler(GiveBackReserve);
  gInstalled = true;
  return p != nullptr;
}

void RemoveMemoryReserve() {
  if (!gInstalled) return;
  std::set_new_handler(gPrevious);
  std::free(gReserve.exchange(nullptr));
  gInstalled = false;
  gSpent = false;
}

bool MemoryReserveInstalled() { return gInstalled; }

bool MemoryReserveSpent() { return gSpent; }

bool RestoreMemoryReserve() {
  if (!gInstalled || !gSpent) return true;
  void* p = std::malloc(gBytes);
  if (!p) return false;
  gReserve = p;
  gSpent = false;
  return true;
}

uint64_t MemoryShortages() { return gShortages; }
