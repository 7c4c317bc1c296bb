#pragma once
// TINTLET_UNDER_ASAN is 1 in an AddressSanitizer build; TINTLET_SKIP_UNDER_ASAN("why") skips the running test there, by name, saying why.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define TINTLET_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TINTLET_UNDER_ASAN 1
#endif
#endif
#ifndef TINTLET_UNDER_ASAN
#define TINTLET_UNDER_ASAN 0
#endif

#define TINTLET_SKIP_UNDER_ASAN(why)                                   \
  do {                                                                 \
    if (TINTLET_UNDER_ASAN) GTEST_SKIP() << "under AddressSanitizer: " << (why); \
  } while (0)
