#!/usr/bin/env bash
# Audio information of a folder of 1,000 files (copies of the committed
# samples), as whole processes over the folder, each started once and
# printing its fields per file: ours (tool_fileinfo audio) beside mediainfo
# and exiftool, interleaved on the same cores. Ratio = peer time / ours
# (above 1: ours faster).
# Usage: bench/audioinfo.sh BENCH_BUILD_DIR   (the folder holding bench/tool_fileinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_fileinfo"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
count=${AUDIO_BENCH_FILES:-1000}
bl_install mediainfo libimage-exiftool-perl
bl_pin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t samples < <(find "$root/tests/data/fileinfo/audio" -type f | sort)
bl_copies "$work" "$count" "${samples[@]}"
q=$(printf '%q' "$work")

bl_begin
bl_group "audio, $count files"
bl_side ours "$(printf '%q' "$tool") audio $q"
bl_side "mediainfo --Output=JSON" "mediainfo --Output=JSON $q"
bl_side "exiftool -fast" "exiftool -fast -q $q"
bl_measure
bl_table "Audio information, whole processes over one folder (seconds)"
