// The memory reserve: a refusal of the owning thread takes it and is tried
// again; what the reserve cannot cover, and every refusal of another thread,
// is std::bad_alloc; the reserve comes back once there is memory for it.
#include "core/MemoryReserve.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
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
