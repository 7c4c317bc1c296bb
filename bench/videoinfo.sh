#!/usr/bin/env bash
# Video information of a folder of 500 files (copies of the committed
# samples) in one process, beside mediainfo and exiftool over the same
# folder in the same run. Files per second and the ratios.
# Usage: bench/videoinfo.sh BENCH_BUILD_DIR   (the folder holding bench/bench_videoinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/fileinfo_bench.sh"
bin="$1/bench/bench_videoinfo"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
reps=${VIDEO_BENCH_REPS:-3}
count=${VIDEO_BENCH_FILES:-500}
fib_install mediainfo libimage-exiftool-perl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t samples < <(find "$root/tests/data/fileinfo/video" -type f | sort)
fib_copies "$work" "$count" "${samples[@]}"

ours_s=$(VIDEO_BENCH_DIR="$work" fib_ours "$bin")
mi_s=$(fib_cmd_s mediainfo --Output=JSON "$work")
ex_s=$(fib_cmd_s exiftool -fast -q "$work")

echo "Video information of $count files (median of $reps; page cache warm)"
fib_header
fib_row "TVideoInfo (in process)" "$count" "$ours_s" "$ours_s"
fib_row "mediainfo --Output=JSON" "$count" "$mi_s" "$ours_s"
fib_row "exiftool -fast" "$count" "$ex_s" "$ours_s"
echo "(\"ours ×\": how many times faster TVideoInfo is; the tools' times include their start-up)"
