#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzz targets briefly and then
# every test (window tests each on an Xvfb display of their own). Ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# Tests write only into temporary folders: the tree must look the same after.
tree_before=$(git -C "$root" status --porcelain --untracked-files=all 2>/dev/null || true)
"$root/scripts/build.sh" build RelWithDebInfo -DTINTLET_TESTS=ON
FUZZ_SECONDS=${FUZZ_SECONDS:-12} "$root/scripts/fuzz.sh"
rc=0
# The file list's reader threads under ThreadSanitizer.
"$root/scripts/tsan.sh" || rc=1
# Every headless test binary under AddressSanitizer and UBSan (the regular
# expression engines at the longest text among them).
"$root/scripts/asan.sh" || rc=1
# Window tests start an X display each; no shared one, so none leans on it.
# They spend most of their time waiting for the display, so twice as many
# run as there are processors.
env -u DISPLAY ctest --test-dir "$root/build" -j"$((2 * $(nproc)))" --output-on-failure --timeout 300 || rc=$?
tree_after=$(git -C "$root" status --porcelain --untracked-files=all 2>/dev/null || true)
if [ "$tree_before" != "$tree_after" ]; then
  echo "tests or fuzz runs left files in the tree:"
  diff <(echo "$tree_before") <(echo "$tree_after") || true
  rc=1
fi
exit $rc
