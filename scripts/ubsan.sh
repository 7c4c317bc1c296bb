#!/usr/bin/env bash
# ubsan.sh: builds the headless core tests with UndefinedBehaviorSanitizer in
# build-ubsan/ and runs the regular expression tests (texts up to the longest
# the engines accept); any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flags="-fsanitize=undefined -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$root/build-ubsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTLET_GUI=OFF \
  -DTINTLET_TESTS=ON -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$root/build-ubsan" -j"${UBSAN_JOBS:-$(nproc)}" --target core_tests >"$root/build-ubsan/build.log"
UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}" \
  "$root/build-ubsan/tests/core_tests" --gtest_filter='RegExpr*' --gtest_brief=1
