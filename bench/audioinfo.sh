#!/usr/bin/env bash
# Audio information of a folder of 1,000 files (copies of the committed
# samples), as whole processes over the folder, each started once and
# printing its fields per file: ours (tool_fileinfo audio) beside mediainfo
# and exiftool, interleaved on the same cores. Each peer is timed beside ours
# over copies of the samples that both read (exiftool skips extensions it does
# not know), and its row says how many files each side read. Ratio = peer
# time / ours (above 1: ours faster).
# Usage: bench/audioinfo.sh BENCH_BUILD_DIR   (the folder holding bench/tool_fileinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_fileinfo"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
count=${AUDIO_BENCH_FILES:-1000}
bl_install mediainfo libimage-exiftool-perl
bl_pin

mapfile -t samples < <(find "$root/tests/data/fileinfo/audio" -type f | sort)

bl_begin
bl_info_sides=("ours|ours|$(printf '%q' "$tool") audio @DIR@"
  "mediainfo --Output=JSON|mediainfo|mediainfo --Output=JSON @DIR@"
  "exiftool -fast|exiftool|exiftool -fast -q @DIR@")
bl_info_compare "audio, $count files" "$count" "${samples[@]}"
bl_table "Audio information, whole processes over one folder (seconds)"
