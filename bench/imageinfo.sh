#!/usr/bin/env bash
# Image information of a folder of 1,000 mixed images (copies of the
# committed samples) in one process, beside exiftool -fast and ImageMagick's
# identify -ping over the same folder in the same run. Files per second and
# the ratios.
# Usage: bench/imageinfo.sh BENCH_BUILD_DIR   (the folder holding bench/bench_imageinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/fileinfo_bench.sh"
bin="$1/bench/bench_imageinfo"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
reps=${IMAGE_BENCH_REPS:-3}
count=${IMAGE_BENCH_FILES:-1000}
fib_install imagemagick libimage-exiftool-perl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t samples < <(find "$root/tests/data/fileinfo/image" -type f | sort)
fib_copies "$work" "$count" "${samples[@]}"

ours_s=$(IMAGE_BENCH_DIR="$work" fib_ours "$bin")
ex_s=$(fib_cmd_s exiftool -fast -q "$work")
# Debian's identify by its versioned name, so no other one on PATH is taken.
id_s=$(fib_cmd_s /usr/bin/identify-im6.q16 -ping "$work"/*)

echo "Image information of $count files (median of $reps; page cache warm)"
fib_header
fib_row "TImageInfo (in process)" "$count" "$ours_s" "$ours_s"
fib_row "exiftool -fast" "$count" "$ex_s" "$ours_s"
fib_row "identify -ping" "$count" "$id_s" "$ours_s"
echo "(\"ours ×\": how many times faster TImageInfo is; the tools' times include their start-up)"
