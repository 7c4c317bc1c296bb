#include "core/MemoryReserve.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

namespace {

// The reserve is held in pieces, given back one per refusal: a refusal the
// first piece does not cover (a large request, or memory still short when
// the allocation is tried again) takes the next, and the program keeps the
// rest for the next one.
constexpr std::size_t kPieces = 16;
std::atomic<void*> gPieces[kPieces];
// Kept back from the start for the last resort's saves.
std::atomic<void*> gSaveRoom{nullptr};
std::size_t gPieceBytes = 0;
std::atomic<bool> gInstalled{false};
std::atomic<uint64_t> gShortages{0};
std::new_handler gPrevious = nullptr;
std::terminate_handler gPreviousEnd = nullptr;
std::atomic<void (*)()> gLastResort{nullptr};
std::thread::id gOwner;
thread_local int tExpected = 0;

std::size_t PiecesHeld() {
  std::size_t n = 0;
  for (const auto& p : gPieces) n += p.load() != nullptr;
  return n;
}

// Runs inside operator new, which tries again when it returns. Other
// threads (the file list's readers) catch the shortage themselves; the
// reserve is for the GUI thread, whose allocations the toolkit makes.
void GiveBackReserve() {
  if (tExpected == 0 && std::this_thread::get_id() == gOwner) {
    const bool whole = PiecesHeld() == kPieces;
    for (auto& piece : gPieces)
      if (void* p = piece.exchange(nullptr)) {
        std::free(p);
        if (whole) ++gShortages;
        return;
      }
  }
  throw std::bad_alloc();
}

bool EndingForMemory() {
  const std::exception_ptr e = std::current_exception();
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
  }
  return false;
}

// std::bad_alloc met no handler (a C frame of the toolkit, a noexcept one):
// the process ends, but not before the saves.
[[noreturn]] void EndAfterLastResort() {
  if (EndingForMemory()) RunMemoryLastResort();
  if (gPreviousEnd) gPreviousEnd();
  std::abort();
}

}  // namespace

bool InstallMemoryReserve(std::size_t ABytes) {
  if (gInstalled) return !MemoryReserveSpent();
  gPieceBytes = ABytes / kPieces;
  gOwner = std::this_thread::get_id();
  gSaveRoom = std::malloc(ABytes / 4);
  gPrevious = std::set_new_handler(GiveBackReserve);
  gPreviousEnd = std::set_terminate(EndAfterLastResort);
  gInstalled = true;
  return RestoreMemoryReserve();
}

void RemoveMemoryReserve() {
  if (!gInstalled) return;
  std::set_new_handler(gPrevious);
  std::set_terminate(gPreviousEnd);
  for (auto& piece : gPieces) std::free(piece.exchange(nullptr));
  std::free(gSaveRoom.exchange(nullptr));
  gInstalled = false;
}

bool MemoryReserveInstalled() { return gInstalled; }

bool MemoryReserveSpent() { return gInstalled && PiecesHeld() != kPieces; }

bool RestoreMemoryReserve() {
  if (!gInstalled) return true;
  bool whole = true;
  for (auto& piece : gPieces) {
    if (piece.load() != nullptr) continue;
    // Taken from malloc, not operator new: it is the allocator's own room.
    void* p = std::malloc(gPieceBytes);
    void* none = nullptr;
    if (!p) {
      whole = false;
    } else if (!piece.compare_exchange_strong(none, p)) {
      std::free(p);
    }
  }
  return whole;
}

uint64_t MemoryShortages() { return gShortages; }

TExpectedRefusal::TExpectedRefusal() { ++tExpected; }
TExpectedRefusal::~TExpectedRefusal() { --tExpected; }
bool RefusalExpected() { return tExpected > 0; }

void SetMemoryLastResort(void (*AAction)()) { gLastResort = AAction; }

void RunMemoryLastResort() {
  void (*action)() = gLastResort.exchange(nullptr);
  if (!action) return;
  // The room is the saves': no check before the data grow takes it again.
  gInstalled = false;
  std::free(gSaveRoom.exchange(nullptr));
  for (auto& piece : gPieces) std::free(piece.exchange(nullptr));
  try {
    action();
  } catch (...) {
  }
}

// A nothrow allocation's caller handles the refusal itself (a temporary
// buffer of a stable sort halves its request): the reserve stays. Replacing
// them here puts them wherever a reserve can be installed; they pair with
// the ordinary delete as the runtime's do.
void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept {
  TExpectedRefusal expected;
  try {
    return ::operator new(ASize);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t ASize, const std::nothrow_t&) noexcept {
  TExpectedRefusal expected;
  try {
    return ::operator new[](ASize);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t ASize, std::align_val_t AAlign, const std::nothrow_t&) noexcept {
  TExpectedRefusal expected;
  try {
    return ::operator new(ASize, AAlign);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t ASize, std::align_val_t AAlign, const std::nothrow_t&) noexcept {
  TExpectedRefusal expected;
  try {
    return ::operator new[](ASize, AAlign);
  } catch (...) {
    return nullptr;
  }
}
