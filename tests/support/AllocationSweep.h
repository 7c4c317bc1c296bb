#pragma once
// The allocation-failure sweep: an operation is tried with its 1st, 2nd,
// 3rd, ... allocation refused, until it completes without reaching the
// refused one; each point once with only that allocation refused and once
// with every allocation from it on. A try sets up its own object, runs the
// operation through the runner it is given (armed around the operation
// alone) and checks what it left. Needs FailingAllocation.cpp in the binary.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <string>

#include "tests/support/FailingAllocation.h"
#include "tests/support/Sanitizers.h"

namespace testalloc {

// What one try is told: the point being refused and whether from it on.
struct TSweepPoint {
  std::size_t FailAt = 0;
  bool Persistent = false;
  // Runs AOperation with the point's allocation refused; true when it was
  // refused (the operation met the shortage). Anything escaping fails the
  // test, by point.
  std::function<bool(const std::function<void()>&)> Run;
  std::string Where() const {
    return "allocation " + std::to_string(FailAt) + (Persistent ? " and every later one" : " alone") + " refused";
  }
};

// Failures the running test has recorded so far.
inline int FailuresSoFar() {
  const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int n = 0;
  for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed();
  return n;
}

// The sweep of one operation; returns the number of failure points tried
// and prints it, one line per operation.
inline std::size_t SweepAllocationFailures(const std::string& AName,
                                           const std::function<void(const TSweepPoint&)>& ATry,
                                           std::size_t ALimit = 200000) {
  std::size_t points = 0;
  for (std::size_t n = 1; n <= ALimit; ++n) {
    bool reached = false;
    for (const bool persistent : {false, true}) {
      TSweepPoint p;
      p.FailAt = n;
      p.Persistent = persistent;
      p.Run = [&](const std::function<void()>& AOperation) {
        Arm(n, persistent);
        try {
          AOperation();
        } catch (const std::bad_alloc&) {
          Disarm();
          ADD_FAILURE() << AName << ": std::bad_alloc escaped, " << p.Where();
          return true;
        } catch (const std::exception& e) {
          Disarm();
          ADD_FAILURE() << AName << ": an exception escaped (" << e.what() << "), " << p.Where();
          return true;
        }
        const bool refused = Disarm();
        reached = reached || refused;
        return refused;
      };
      SCOPED_TRACE(AName + ": " + p.Where());
      const int failures = FailuresSoFar();
      ATry(p);
      // The first point that fails tells enough; the rest would repeat it.
      if (FailuresSoFar() != failures) {
        std::printf("allocation sweep: %s: failed at point %zu\n", AName.c_str(), n);
        return points;
      }
    }
    if (!reached) break;
    ++points;
  }
  EXPECT_LT(points, ALimit) << AName << ": the operation never completed";
  std::printf("allocation sweep: %s: %zu failure points\n", AName.c_str(), points);
  std::fflush(stdout);
  return points;
}

}  // namespace testalloc

// Skips the running test where allocations cannot be made to fail.
#define TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS()                                                     \
  do {                                                                                                 \
    if (!testalloc::Available())                                                                       \
      GTEST_SKIP() << "under a sanitizer: it owns operator new, so no allocation can be made to fail"; \
  } while (0)
