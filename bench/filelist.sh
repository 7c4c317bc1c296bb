#!/usr/bin/env bash
# The file list over a generated tree of 100,000 files (100 folders of 1,000
# files of 1 to 4 KiB), as whole processes beside find and the coreutils
# check-sum tools over the same files, every side printing one line per file:
#   rows:    tool_filelist rows (path, size, modification time) beside
#            find -printf of the same fields
#   results: tool_filelist results (also the attributes read in the
#            background, and MD5 and SHA-256 sums) beside find -printf of
#            the attributes, then md5sum and sha256sum over the files
# Rounds interleave ours and the peer on the same cores. Ratio = peer time /
# ours (above 1: ours faster). Then the peak memory of each side.
# Usage: bench/filelist.sh BENCH_BUILD_DIR   (the folder holding bench/tool_filelist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_filelist"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
folders=${FILELIST_BENCH_FOLDERS:-100}
per=${FILELIST_BENCH_PER_FOLDER:-1000}
bl_pin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
for ((d = 0; d < folders; d++)); do
  mkdir -p "$tree/d$d"
  size=$((1024 * (1 + d % 4)))
  head -c $((size * per)) /dev/urandom | split -b "$size" -a 4 - "$tree/d$d/f"
done
find "$tree" -type f -print0 | xargs -0 cat > /dev/null  # all sides read from the page cache

q=$(printf '%q' "$tree")
rows_peer="find $q -type f -printf '%p %s %T@\n'"
results_peer="find $q -type f -printf '%p %s %T@ %A@ %C@ %l\n'; find $q -type f -print0 | xargs -0 md5sum; find $q -type f -print0 | xargs -0 sha256sum"

bl_begin
bl_group rows
bl_side ours "$(printf '%q' "$tool") rows $q"
bl_side "find -printf" "$rows_peer"
bl_measure
bl_group results
bl_side ours "$(printf '%q' "$tool") results $q"
bl_side "find + md5sum + sha256sum" "$results_peer"
bl_measure
bl_table "The file list over $((folders * per)) files, whole processes (seconds)"

# Peak resident memory, the largest single process of each side, one run.
peak() { /usr/bin/time -f '%M' bash -c "$1" 2>&1 > /dev/null | tail -n 1; }
if [ -x /usr/bin/time ]; then
  echo "peak memory KiB, rows: ours $(peak "$(printf '%q' "$tool") rows $q"), peer $(peak "$rows_peer")"
  echo "peak memory KiB, results: ours $(peak "$(printf '%q' "$tool") results $q"), peer $(peak "$results_peer")"
fi
