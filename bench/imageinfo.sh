#!/usr/bin/env bash
# Image information of a folder of 1,000 mixed images (copies of the
# committed samples), as whole processes over the folder, each started once
# and printing its fields per file: ours (tool_fileinfo image) beside
# exiftool and ImageMagick's identify -ping, interleaved on the same cores.
# Ratio = peer time / ours (above 1: ours faster).
# Usage: bench/imageinfo.sh BENCH_BUILD_DIR   (the folder holding bench/tool_fileinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_fileinfo"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
count=${IMAGE_BENCH_FILES:-1000}
bl_install imagemagick libimage-exiftool-perl
bl_pin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t samples < <(find "$root/tests/data/fileinfo/image" -type f | sort)
bl_copies "$work" "$count" "${samples[@]}"
q=$(printf '%q' "$work")

bl_begin
bl_group "image, $count files"
bl_side ours "$(printf '%q' "$tool") image $q"
bl_side "exiftool -fast" "exiftool -fast -q $q"
# Debian's identify by its versioned name, so no other one on PATH is taken;
# it reports the files it cannot read and goes on, so its exit code is not asked.
bl_side "identify -ping" "/usr/bin/identify-im6.q16 -ping $q/* || true"
bl_measure
bl_table "Image information, whole processes over one folder (seconds)"
