#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzz targets briefly and then
# every test (window tests each on an Xvfb display of their own). Every stage
# runs even after one fails; the failed stages are named at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# Tests write only into temporary folders: the tree must look the same after.
tree_before=$(git -C "$root" status --porcelain --untracked-files=all 2>/dev/null || true)
"$root/scripts/build.sh" build RelWithDebInfo -DTINTLET_TESTS=ON
# Every stage runs, even after one has failed; the failed ones are named at
# the end.
failed=()
FUZZ_SECONDS=${FUZZ_SECONDS:-12} "$root/scripts/fuzz.sh" || failed+=(fuzz)
# The file list's reader threads under ThreadSanitizer.
"$root/scripts/tsan.sh" || failed+=(tsan)
# Every headless test binary under AddressSanitizer and UBSan (the regular
# expression engines at the longest text among them).
"$root/scripts/asan.sh" || failed+=(asan)
# Window tests start an X display each; no shared one, so none leans on it.
# They spend most of their time waiting for the display, so twice as many
# run as there are processors.
env -u DISPLAY ctest --test-dir "$root/build" -j"$((2 * $(nproc)))" --output-on-failure --timeout 300 || failed+=(ctest)
tree_after=$(git -C "$root" status --porcelain --untracked-files=all 2>/dev/null || true)
if [ "$tree_before" != "$tree_after" ]; then
  echo "tests or fuzz runs left files in the tree:"
  diff <(echo "$tree_before") <(echo "$tree_after") || true
  failed+=("tree check")
fi
if ((${#failed[@]})); then
  msg=$(printf '%s, ' "${failed[@]}")
  echo "failed stages: ${msg%, }"
  exit 1
fi
echo "all stages passed: fuzz, tsan, asan, ctest, tree check"
