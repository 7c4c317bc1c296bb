// The memory reserve: a refusal of the owning thread takes it and is tried
// again; what the reserve cannot cover, and every refusal of another thread,
// is std::bad_alloc; the reserve comes back once there is memory for it.
#include "core/MemoryReserve.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <new>
#include <thread>
#include <vector>

#include "tests/support/Sanitizers.h"

namespace {

// More than any system grants, so refused with or without the reserve.
constexpr std::size_t kBeyondAnySystem = std::numeric_limits<std::size_t>::max() / 4;

bool Refused() {
  try {
    std::vector<char> v;
    v.reserve(kBeyondAnySystem);
    return false;
  } catch (const std::bad_alloc&) {
    return true;
  }
}

// An exception meeting a frame it may not pass, as a toolkit's C frame or a
// destructor.
void ThroughNoexcept(void (*AThrow)()) noexcept { AThrow(); }

}  // namespace

TEST(MemoryReserve, ARefusalTakesTheReserveOnItsThreadOnly) {
  TINTLET_SKIP_UNDER_SHADOW("the sanitizer's allocator reports a size beyond any system instead of refusing it");
  ASSERT_TRUE(InstallMemoryReserve(std::size_t(1) << 20));
  ASSERT_TRUE(MemoryReserveInstalled());
  EXPECT_FALSE(MemoryReserveSpent());
  const uint64_t before = MemoryShortages();

  // Another thread meets the refusal as without a handler: the reserve stays.
  bool otherRefused = false;
  std::thread([&] { otherRefused = Refused(); }).join();
  EXPECT_TRUE(otherRefused);
  EXPECT_FALSE(MemoryReserveSpent());
  EXPECT_EQ(MemoryShortages(), before);

  // The owner's: the reserve is given back, the allocation tried again and,
  // still beyond the system, refused.
  EXPECT_TRUE(Refused());
  EXPECT_TRUE(MemoryReserveSpent());
  EXPECT_EQ(MemoryShortages(), before + 1);
  // Spent, a refusal throws at once: no second shortage.
  EXPECT_TRUE(Refused());
  EXPECT_EQ(MemoryShortages(), before + 1);

  // Memory there again: the reserve is taken back, and the next refusal is a
  // shortage of its own.
  EXPECT_TRUE(RestoreMemoryReserve());
  EXPECT_FALSE(MemoryReserveSpent());
  EXPECT_TRUE(Refused());
  EXPECT_EQ(MemoryShortages(), before + 2);

  RemoveMemoryReserve();
  EXPECT_FALSE(MemoryReserveInstalled());
  EXPECT_FALSE(MemoryReserveSpent());
  EXPECT_EQ(std::get_new_handler(), nullptr);
}

// A refusal its caller expects and handles leaves the reserve alone: a
// nothrow allocation in every form (a stable sort's temporary buffer is
// one), and any allocation inside an expected-refusal scope, nested or not;
// the scope ends with its owner.
TEST(MemoryReserve, ARefusalTheCallerHandlesLeavesTheReserve) {
  TINTLET_SKIP_UNDER_SHADOW("the sanitizer's allocator reports a size beyond any system instead of refusing it");
  ASSERT_TRUE(InstallMemoryReserve(std::size_t(1) << 20));
  const uint64_t before = MemoryShortages();
  struct Case {
    const char* what;
    std::function<bool()> refused;
  } cases[] = {
      {"nothrow new", [] { return ::operator new(kBeyondAnySystem, std::nothrow) == nullptr; }},
      {"nothrow new[]", [] { return ::operator new[](kBeyondAnySystem, std::nothrow) == nullptr; }},
      {"aligned nothrow new",
       [] { return ::operator new(kBeyondAnySystem, std::align_val_t(64), std::nothrow) == nullptr; }},
      {"aligned nothrow new[]",
       [] { return ::operator new[](kBeyondAnySystem, std::align_val_t(64), std::nothrow) == nullptr; }},
      {"a throwing new in a scope",
       [] {
         TExpectedRefusal expected;
         return Refused();
       }},
      {"nested scopes, the inner one ended",
       [] {
         TExpectedRefusal outer;
         { TExpectedRefusal inner; }
         return RefusalExpected() && Refused();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.refused());
    EXPECT_FALSE(MemoryReserveSpent());
    EXPECT_EQ(MemoryShortages(), before);
  }
  EXPECT_FALSE(RefusalExpected());
  // A nothrow allocation that can be granted is, and goes back as usual.
  char* p = new (std::nothrow) char[64];
  ASSERT_NE(p, nullptr);
  delete[] p;
  // Out of every scope, the reserve is the last resort again.
  EXPECT_TRUE(Refused());
  EXPECT_TRUE(MemoryReserveSpent());
  RemoveMemoryReserve();
}

// Where std::bad_alloc ends the process, the last resort runs first (the
// program's saves), once; another exception ending it runs nothing.
TEST(MemoryReserveDeathTest, AShortageThatEndsTheProcessRunsTheLastResortFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static const auto install = [] {
    InstallMemoryReserve(std::size_t(1) << 20);
    SetMemoryLastResort([] {
      std::fputs("the saves ran\n", stderr);
      RunMemoryLastResort();  // once: no second run from inside
    });
  };
  struct Case {
    const char* what;
    void (*end)();
    const char* said;
  } cases[] = {
      {"through a noexcept frame",
       [] {
         install();
         ThroughNoexcept([] { throw std::bad_alloc(); });
       },
       "^the saves ran\nterminate called after throwing an instance of 'std::bad_alloc'"},
      {"with no handler at all",
       [] {
         install();
         std::thread([] { throw std::bad_alloc(); }).join();
       },
       "^the saves ran\nterminate called after throwing an instance of 'std::bad_alloc'"},
      {"another exception",
       [] {
         install();
         ThroughNoexcept([] { throw std::runtime_error("not memory"); });
       },
       "^terminate called after throwing an instance of 'std::runtime_error'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(c.end(), c.said);
  }
}
