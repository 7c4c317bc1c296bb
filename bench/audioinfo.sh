#!/usr/bin/env bash
# Audio information of a folder of 1,000 files (copies of the committed
# samples) in one process, beside mediainfo and exiftool over the same
# folder in the same run. Files per second and the ratios.
# Usage: bench/audioinfo.sh BENCH_BUILD_DIR   (the folder holding bench/bench_audioinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/fileinfo_bench.sh"
bin="$1/bench/bench_audioinfo"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
reps=${AUDIO_BENCH_REPS:-3}
count=${AUDIO_BENCH_FILES:-1000}
fib_install mediainfo libimage-exiftool-perl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t samples < <(find "$root/tests/data/fileinfo/audio" -type f | sort)
fib_copies "$work" "$count" "${samples[@]}"

ours_s=$(AUDIO_BENCH_DIR="$work" fib_ours "$bin")
mi_s=$(fib_cmd_s mediainfo --Output=JSON "$work")
ex_s=$(fib_cmd_s exiftool -fast -q "$work")

echo "Audio information of $count files (median of $reps; page cache warm)"
fib_header
fib_row "TAudioInfo (in process)" "$count" "$ours_s" "$ours_s"
fib_row "mediainfo --Output=JSON" "$count" "$mi_s" "$ours_s"
fib_row "exiftool -fast" "$count" "$ex_s" "$ours_s"
echo "(\"ours ×\": how many times faster TAudioInfo is; the tools' times include their start-up)"
