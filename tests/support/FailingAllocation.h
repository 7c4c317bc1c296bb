#pragma once
// Test-only allocation hook (tests/support/FailingAllocation.cpp, linked into
// the test binaries that use it): operator new in every form but the aligned
// ones, made to fail at a chosen allocation of the thread that armed it.
// AddressSanitizer and ThreadSanitizer own operator new, so there the hook
// only observes (Available() is false) and the sweeps skip themselves.
#include <cstddef>

namespace testalloc {

// Whether allocations can be made to fail in this build.
bool Available();

// From now on this thread's allocations are counted; the AFailAt-th (1-based)
// is refused, and with APersistent every one after it as well, as when memory
// is used up rather than short for a moment. A refusal calls the installed
// new-handler and tries again, as the runtime's operator new does; that try
// is the next allocation.
void Arm(std::size_t AFailAt, bool APersistent);
// The same with a run of ARun consecutive allocations refused from the
// AFailAt-th on, as when memory is short for a while; the one after the run
// is granted.
void ArmRun(std::size_t AFailAt, std::size_t ARun);
// Stops counting; true when an allocation was refused while armed.
bool Disarm();
// Allocations counted since Arm.
std::size_t Counted();

// Told the size of every allocation of any thread (also under the
// sanitizers) while set; nullptr ends it.
void SetObserver(void (*AObserver)(std::size_t));

// Refuses allocations from the AFailAt-th on while it lives.
class TArmed {
 public:
  TArmed(std::size_t AFailAt, bool APersistent) { Arm(AFailAt, APersistent); }
  ~TArmed() { Disarm(); }
  TArmed(const TArmed&) = delete;
  TArmed& operator=(const TArmed&) = delete;
};

}  // namespace testalloc
