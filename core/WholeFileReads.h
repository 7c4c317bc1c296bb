#pragma once
// The size of one read of the readers that go through whole files (check
// sums, text counts). Larger reads cost several times the processor time,
// most of it in the kernel (bench/hash.sh, bench/textinfo.sh).

#include <cstddef>

inline constexpr size_t kWholeFileReadSize = size_t{1} << 16;
