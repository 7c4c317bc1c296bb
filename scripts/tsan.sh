#!/usr/bin/env bash
# tsan.sh: builds the headless file list tests with ThreadSanitizer in
# build-tsan/ and runs them; any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTLET_GUI=OFF \
  -DTINTLET_TESTS=ON -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  >/dev/null
cmake --build "$root/build-tsan" -j"$(nproc)" --target files_model_tests >"$root/build-tsan/build.log"
# Some kernels place mappings where TSan cannot work; without address
# randomisation it always can.
run=("$root/build-tsan/tests/files_model_tests")
if setarch "$(uname -m)" -R true 2>/dev/null; then run=(setarch "$(uname -m)" -R "${run[@]}"); fi
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "${run[@]}" --gtest_brief=1
