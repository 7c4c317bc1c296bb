// The allocation hook of FailingAllocation.h: replaces the global operator
// new and delete of the test binary that links it.
#include "tests/support/FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/Sanitizers.h"

namespace {
std::atomic<void (*)(std::size_t)> gObserver{nullptr};
[[maybe_unused]] void Observe(std::size_t ASize) {
  if (auto* o = gObserver.load(std::memory_order_relaxed)) o(ASize);
}

// Counting is per thread: reader threads the operation starts allocate at
// their own pace, so only the armed thread's allocations have a stable order.
thread_local bool tArmed = false;
thread_local bool tPersistent = false;
thread_local bool tRefused = false;
thread_local std::size_t tCount = 0;
thread_local std::size_t tFailAt = 0;
thread_local std::size_t tRun = 1;

[[maybe_unused]] bool Refuse() {
  if (!tArmed) return false;
  ++tCount;
  const bool refuse = (tCount >= tFailAt && tCount - tFailAt < tRun) || (tPersistent && tCount > tFailAt);
  if (refuse) tRefused = true;
  return refuse;
}
}  // namespace

namespace testalloc {

void SetObserver(void (*AObserver)(std::size_t)) { gObserver = AObserver; }

void Arm(std::size_t AFailAt, bool APersistent) {
  tCount = 0;
  tFailAt = AFailAt;
  tRun = 1;
  tPersistent = APersistent;
  tRefused = false;
  tArmed = true;
}

void ArmRun(std::size_t AFailAt, std::size_t ARun) {
  Arm(AFailAt, false);
  tRun = ARun;
}

bool Disarm() {
  tArmed = false;
  return tRefused;
}

std::size_t Counted() { return tCount; }

#if TINTLET_UNDER_ASAN || TINTLET_UNDER_TSAN
bool Available() { return false; }
#else
bool Available() { return true; }
#endif

}  // namespace testalloc

#if TINTLET_UNDER_ASAN
// AddressSanitizer owns new and delete (and checks their pairing); it tells
// of each allocation itself.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
[[maybe_unused]] const int gAllocationHook = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t ASize) { Observe(ASize); }, [](const volatile void*) {});
}  // namespace
#elif !TINTLET_UNDER_TSAN
// new and delete pair malloc with free in every form that reaches them: the
// nothrow ones too, which a runtime may keep for itself otherwise (a
// temporary buffer of stable_sort would then be freed by the wrong hand).
// The aligned forms stay the runtime's, which pairs them among themselves.
// GCC cannot see the pairing once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// As the runtime's operator new: a refusal calls the new-handler, if one is
// installed, and tries again (the try counted as the next allocation).
void* operator new(std::size_t ASize) {
  for (;;) {
    if (!Refuse()) {
      Observe(ASize);
      if (void* p = std::malloc(ASize == 0 ? 1 : ASize)) return p;
    }
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
// The nothrow forms give way to those of the memory reserve where a binary
// links it (they run in its expected-refusal scope and call the above).
__attribute__((weak)) void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept {
  try {
    return operator new(ASize);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t ASize) { return operator new(ASize); }
__attribute__((weak)) void* operator new[](std::size_t ASize, const std::nothrow_t&) noexcept {
  return operator new(ASize, std::nothrow);
}
void operator delete(void* APtr) noexcept { std::free(APtr); }
void operator delete[](void* APtr) noexcept { std::free(APtr); }
void operator delete(void* APtr, std::size_t) noexcept { std::free(APtr); }
void operator delete[](void* APtr, std::size_t) noexcept { std::free(APtr); }
void operator delete(void* APtr, const std::nothrow_t&) noexcept { std::free(APtr); }
void operator delete[](void* APtr, const std::nothrow_t&) noexcept { std::free(APtr); }
#endif
