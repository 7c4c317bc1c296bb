#pragma once
// TINTLET_UNDER_ASAN is 1 in an AddressSanitizer build; TINTLET_SKIP_UNDER_ASAN("why") skips the running test there, by name, saying why.
// TINTLET_SKIP_UNDER_SHADOW("why") does the same under any sanitizer whose shadow memory takes the address space (ASan, TSan).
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

#if defined(__SANITIZE_THREAD__)
#define TINTLET_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TINTLET_UNDER_TSAN 1
#endif
#endif
#ifndef TINTLET_UNDER_TSAN
#define TINTLET_UNDER_TSAN 0
#endif

#define TINTLET_SKIP_UNDER_ASAN(why)                                   \
  do {                                                                 \
    if (TINTLET_UNDER_ASAN) GTEST_SKIP() << "under AddressSanitizer: " << (why); \
  } while (0)

#define TINTLET_SKIP_UNDER_SHADOW(why)                                                       \
  do {                                                                                       \
    if (TINTLET_UNDER_ASAN || TINTLET_UNDER_TSAN) GTEST_SKIP() << "under a sanitizer: " << (why); \
  } while (0)
