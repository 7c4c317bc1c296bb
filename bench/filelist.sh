#!/usr/bin/env bash
# The file list over a generated tree of 100,000 files (100 folders of 1,000
# files of 1 to 4 KiB): time to all rows, time to all results (attributes and
# MD5 and SHA-256 check sums read in the background), peak memory; beside
# find -printf (attributes) and md5sum + sha256sum over the same files in
# the same run.
# Usage: bench/filelist.sh BENCH_BUILD_DIR   (the folder holding bench/bench_filelist)
set -euo pipefail
bin="$1/bench/bench_filelist"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
folders=${FILELIST_BENCH_FOLDERS:-100}
per=${FILELIST_BENCH_PER_FOLDER:-1000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((d = 0; d < folders; d++)); do
  mkdir -p "$work/tree/d$d"
  size=$((1024 * (1 + d % 4)))
  head -c $((size * per)) /dev/urandom | split -b "$size" -a 4 - "$work/tree/d$d/f"
done
find "$work/tree" -type f -print0 | xargs -0 cat > /dev/null  # all sides read from the page cache

secs() { local t0 t1; t0=$(date +%s.%N); "$@" > /dev/null 2>&1; t1=$(date +%s.%N); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'; }
find_s=$(secs find "$work/tree" -type f -printf '%p %s %T@ %A@ %C@ %l\n')
sums_s=$(secs sh -c "find '$work/tree' -type f -print0 | xargs -0 md5sum; find '$work/tree' -type f -print0 | xargs -0 sha256sum")
line=$(FILELIST_BENCH_DIR="$work/tree" "$bin" 2>&1 >/dev/null | grep '^RESULT')
echo "$line"
rows_s=$(sed -E 's/.* rows_s=([0-9.]+).*/\1/' <<<"$line")
all_s=$(sed -E 's/.* results_s=([0-9.]+).*/\1/' <<<"$line")
peak=$(sed -E 's/.* peak_kb=([0-9]+).*/\1/' <<<"$line")
echo "files: $((folders * per))"
echo "ours:  all rows ${rows_s}s, all results ${all_s}s, peak $((peak / 1024)) MiB"
echo "find -printf: ${find_s}s   md5sum + sha256sum: ${sums_s}s"
awk -v r="$rows_s" -v f="$find_s" -v a="$all_s" -v s="$sums_s" \
  'BEGIN { printf "ratios: rows/find %.2f, results/(md5sum+sha256sum) %.2f\n", r / f, a / s }'
