#!/usr/bin/env bash
# Image information of a folder of 1,000 mixed images (copies of the
# committed samples), as whole processes over the folder, each started once
# and printing its fields per file: ours (tool_fileinfo image) beside
# exiftool and ImageMagick's identify -ping, interleaved on the same cores.
# Each peer is timed beside ours over copies of the samples that both read
# (exiftool skips extensions it does not know, identify lacks some formats),
# and its row says how many files each side read. Ratio = peer time / ours
# (above 1: ours faster).
# Usage: bench/imageinfo.sh BENCH_BUILD_DIR   (the folder holding bench/tool_fileinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_fileinfo"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
count=${IMAGE_BENCH_FILES:-1000}
bl_install imagemagick libimage-exiftool-perl
bl_pin

mapfile -t samples < <(find "$root/tests/data/fileinfo/image" -type f | sort)

bl_begin
# Debian's identify by its versioned name, so no other one on PATH is taken.
# Given only files it reads, it must succeed.
bl_info_sides=("ours|ours|$(printf '%q' "$tool") image @DIR@"
  "exiftool -fast|exiftool|exiftool -fast -q @DIR@"
  "identify -ping|identify|/usr/bin/identify-im6.q16 -ping @DIR@/*")
bl_info_compare "image, $count files" "$count" "${samples[@]}"
bl_table "Image information, whole processes over one folder (seconds)"
