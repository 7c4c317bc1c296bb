#!/usr/bin/env bash
# Text counts of one large text file in the page cache beside wc, both as
# whole processes on the same cores: ours (tool_fileinfo text, the file
# list's text reader: encoding, lines, words, characters) and `wc -lmw` in a
# UTF-8 locale. Timed twice: by processor time (user + system), where the
# size of the reads shows, and by wall time. The text is the GPL of Debian's
# common licences, repeated.
# Usage: bench/textinfo.sh BENCH_BUILD_DIR   (the folder holding bench/tool_fileinfo)
#   TEXT_BENCH_MB  size of the file in MB (default 256)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_fileinfo"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
mb=${TEXT_BENCH_MB:-256}
bl_install base-files coreutils
bl_pin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/text"
file="$work/text/gpl.txt"
sample=/usr/share/common-licenses/GPL-3
while [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -lt $((mb * 1024 * 1024)) ]; do cat "$sample" >> "$file"; done
truncate -s $((mb * 1024 * 1024)) "$file"
cat "$file" > /dev/null   # both sides read from the page cache

ours=$(printf '%q text %q' "$tool" "$work/text")
peer=$(printf 'LC_ALL=C.UTF-8 wc -lmw %q' "$file")
lines=$("$tool" text "$work/text" | awk -F': ' '/^Lines/ { print $2 }')
wcl=$(eval "$peer" | awk '{ print $1 + 1 }')   # wc counts line ends; ours counts lines
agree=$([ "$lines" = "$wcl" ] && echo "lines agree ($lines)" || echo "lines differ: ours $lines, wc $wcl")

for clock in cpu wall; do
  bl_clock=$clock
  bl_begin
  bl_group "text counts, $clock time"
  bl_side ours "$ours"
  bl_side "wc -lmw" "$peer"
  bl_work "wc -lmw" "1 file, $mb MB; $agree"
  bl_measure
  bl_table "Counting one $mb MB text file, whole processes (seconds of $clock time)"
  echo
done
