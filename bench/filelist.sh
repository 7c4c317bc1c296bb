#!/usr/bin/env bash
# The file list over a generated tree of 100,000 files (100 folders of 1,000
# files of 1 to 4 KiB), as whole processes beside find and the coreutils
# check-sum tools over the same files, every side printing one line per file:
#   rows:    tool_filelist rows (path, size, modification time) beside
#            find -printf of the same fields
#   results: tool_filelist results (also the attributes read in the
#            background, and MD5 and SHA-256 sums) beside find -printf of
#            the attributes, then md5sum and sha256sum over the files. Ours
#            overlaps its attribute and check-sum threads while these steps
#            run one after another, so "results" is also timed with both
#            sides on one core, beside the same steps run two at a time (one
#            half of the folders each), and by CPU time (user + system).
# Every side's sums are checked against the peer's before timing; the rows
# say how many files each side listed and summed, and whether the sums agree.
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
# The peer's steps over the given folders, one after another.
steps() { printf '%s' "find $1 -type f -printf '%p %s %T@ %A@ %C@ %l\n'; find $1 -type f -print0 | xargs -0 md5sum; find $1 -type f -print0 | xargs -0 sha256sum"; }
results_peer=$(steps "$q")
# The same steps two at a time, over the first and the second half of the
# folders (each half holds every file size alike).
h1="" h2=""
for ((d = 0; d < folders; d++)); do
  if ((d < folders / 2)); then h1+=" $(printf '%q' "$tree/d$d")"; else h2+=" $(printf '%q' "$tree/d$d")"; fi
done
results_peer2="{ $(steps "$h1"); } & { $(steps "$h2"); }; wait"
ours_rows="$(printf '%q' "$tool") rows $q"
ours_results="$(printf '%q' "$tool") results $q"
one=${BENCH_CPUS%%,*}
on_one() { echo "taskset -c $one bash -c $(printf '%q' "$1")"; }

# The work of each side, from one untimed run: files listed, files summed,
# and whether every MD5 and SHA-256 sum agrees with the peer's.
eval "$ours_results" > "$work/ours.txt"
eval "$results_peer" > "$work/peer.txt"
{ eval "$(steps "$h1")" > "$work/peer2a.txt"; } & { eval "$(steps "$h2")" > "$work/peer2b.txt"; }; wait
sums_work() { # OURS_OUTPUT PEER_OUTPUT...
  awk '
    function hex(x, n) { return length(x) == n && x ~ /^[0-9a-f]+$/ }
    FILENAME == ARGV[1] { n0++; a = tolower($(NF - 1)); b = tolower($NF); if (hex(a, 32) && hex(b, 64)) { s0++; m[$1] = a; h[$1] = b }; next }
    hex($1, 32) { pm[$2] = $1; next }
    hex($1, 64) { ph[$2] = $1; next }
    { n1++ }
    END {
      for (f in ph) if (f in pm) s1++
      for (f in m) if (!(f in pm) || !(f in ph) || pm[f] != m[f] || ph[f] != h[f]) bad++
      for (f in pm) if (!(f in m)) bad++
      printf "listed ours %d, peer %d; summed ours %d, peer %d; %s", n0, n1, s0, s1, bad ? bad " sums differ" : "MD5 and SHA-256 sums equal"
    }' "$@"
}
rows_work=$(awk 'FILENAME == ARGV[1] { n0++; next } { n1++ } END { printf "listed ours %d, peer %d", n0, n1 }' \
  <(eval "$ours_rows") <(eval "$rows_peer"))
work1=$(sums_work "$work/ours.txt" "$work/peer.txt")
work2=$(sums_work "$work/ours.txt" "$work/peer2a.txt" "$work/peer2b.txt")
rm -f "$work"/*.txt

bl_begin
bl_group rows
bl_side ours "$ours_rows"
bl_side "find -printf" "$rows_peer"
bl_work "find -printf" "$rows_work"
bl_measure
bl_group "results, 2 cores"
bl_side ours "$ours_results"
bl_side "find + md5sum + sha256sum" "$results_peer"
bl_side "the same, two at a time" "$results_peer2"
bl_work "find + md5sum + sha256sum" "$work1"
bl_work "the same, two at a time" "$work2"
bl_measure
bl_group "results, 1 core ($one)"
bl_side ours "$(on_one "$ours_results")"
bl_side "find + md5sum + sha256sum" "$(on_one "$results_peer")"
bl_work "find + md5sum + sha256sum" "$work1"
bl_measure
bl_table "The file list over $((folders * per)) files, whole processes (seconds)"
echo

bl_clock=cpu
bl_begin
bl_group "results, 2 cores"
bl_side ours "$ours_results"
bl_side "find + md5sum + sha256sum" "$results_peer"
bl_side "the same, two at a time" "$results_peer2"
bl_work "find + md5sum + sha256sum" "$work1"
bl_work "the same, two at a time" "$work2"
bl_measure
bl_table "The same, CPU time of all processes of a side (user + system seconds)"
echo

# Peak resident memory, the largest single process of each side, one run.
peak() { /usr/bin/time -f '%M' bash -c "$1" 2>&1 > /dev/null | tail -n 1; }
if [ -x /usr/bin/time ]; then
  echo "peak memory KiB, rows: ours $(peak "$ours_rows"), peer $(peak "$rows_peer")"
  echo "peak memory KiB, results: ours $(peak "$ours_results"), peer $(peak "$results_peer")"
fi
