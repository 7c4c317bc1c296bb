#!/usr/bin/env bash
# The file list over two generated trees of 100,000 files each, as whole
# processes beside find and the coreutils check-sum tools over the same files,
# every side printing one line per file:
#   shallow: 100 folders of 1,000 files of 1 to 4 KiB with 5-letter names
#   deep:    folders five levels down with names of real length (words and
#            numbers, 20 to 60 characters a name, paths of 100 and more)
# Rows, per tree:
#   rows:       tool_filelist rows (path, size, modification time) beside
#               find -printf of the same fields
#   attributes: tool_filelist attributes (also the access, change and
#               modification times and the link, read in the background)
#               beside find -printf of the same fields
#   results:    (shallow) tool_filelist results (also the MD5 and SHA-256
#               sums) beside find -printf of the attributes, then md5sum and
#               sha256sum over the files. Ours overlaps its attribute and
#               check-sum threads while these steps run one after another,
#               so "results" is also timed with both sides on one core,
#               beside the same steps run two at a time (one half of the
#               folders each), and by CPU time (user + system).
# Every side's output is checked against the peer's before timing (the same
# lines for rows and attributes, the same sums for results); the rows say how
# many files each side listed and summed, and whether they agree. Rounds
# interleave ours and the peer on the same cores. Ratio = peer time / ours
# (above 1: ours faster). Then the peak memory of each side of every row, and
# each ratio once more from an independent measure (hyperfine).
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
# The deep tree: 4 x 5 x 5 x 5 folders of 200 files each, named as people
# name them (no blanks, so that every side's line splits into its fields).
deep="$work/deep"
l1=(Documents-and-correspondence Photographs-from-the-family-archive Software-projects-and-experiments
    Music-recordings-and-rehearsals)
l2=(2019-annual-reports 2020-client-harbour-renovation 2021-research-notes-and-drafts
    2022-conference-material 2023-household-paperwork)
l3=(first-drafts-for-review final-versions-sent-out scanned-receipts-and-invoices
    meeting-minutes-and-agendas working-copies-do-not-delete)
l4=(chapter-one-introduction chapter-two-background-material appendix-with-tables-and-figures
    correspondence-with-the-publisher notes-taken-during-interviews)
words=(quarterly-budget-review summary-of-the-discussion draft-for-comments photo-of-the-north-facade
       invoice-from-the-electrician transcript-of-the-interview)
n=0
for a in "${l1[@]}"; do for b in "${l2[@]}"; do for c in "${l3[@]}"; do for e in "${l4[@]}"; do
  dir="$deep/$a/$b/$c/$e"
  mkdir -p "$dir"
  w=${words[$((n % ${#words[@]}))]}
  size=$((1024 * (1 + n % 4)))
  head -c $((size * 200)) /dev/urandom |
    split -b "$size" -a 3 --additional-suffix="-v$((n % 7 + 1)).txt" - "$dir/${w}-"
  n=$((n + 1))
done; done; done; done
find "$tree" "$deep" -type f -print0 | xargs -0 cat > /dev/null  # all sides read from the page cache

q=$(printf '%q' "$tree")
qd=$(printf '%q' "$deep")
rows_fields="%p %s %T@\n"
attr_fields="%p %s %T@ %A@ %C@ %l\n"
rows_peer() { echo "find $1 -type f -printf '$rows_fields'"; }
attr_peer() { echo "find $1 -type f -printf '$attr_fields'"; }
ours() { echo "$(printf '%q' "$tool") $1 $2"; }
# The peer's steps over the given folders, one after another.
steps() { printf '%s' "$(attr_peer "$1"); find $1 -type f -print0 | xargs -0 md5sum; find $1 -type f -print0 | xargs -0 sha256sum"; }
results_peer=$(steps "$q")
# The same steps two at a time, over the first and the second half of the
# folders (each half holds every file size alike).
h1="" h2=""
for ((d = 0; d < folders; d++)); do
  if ((d < folders / 2)); then h1+=" $(printf '%q' "$tree/d$d")"; else h2+=" $(printf '%q' "$tree/d$d")"; fi
done
results_peer2="{ $(steps "$h1"); } & { $(steps "$h2"); }; wait"
one=${BENCH_CPUS%%,*}
on_one() { echo "taskset -c $one bash -c $(printf '%q' "$1")"; }

# The work of each side, from one untimed run. Rows and attributes: files
# listed by each, and whether every file has the same size and times on both
# sides (ours prints date-times in days, the attributes in local time; the
# peer seconds since 1970). Results: files listed and summed, and whether
# every MD5 and SHA-256 sum agrees with the peer's.
offset=$(date +%z | awk '{ s = substr($0, 1, 1) == "-" ? -1 : 1; print s * (substr($0, 2, 2) * 3600 + substr($0, 4, 2) * 60) }')
lines_work() { # OURS_OUTPUT PEER_OUTPUT
  awk -v off="$offset" '
    function secs(d, local) { return sprintf("%.0f", (d - 25569) * 86400 - (local ? off : 0)) }
    FILENAME == ARGV[1] { n0++; k = $2 " " secs($3, 0); if (NF >= 6) k = k " " secs($4, 1) " " secs($5, 1) " " secs($6, 1)
                          m[$1] = k; next }
    # The whole seconds as find prints them: through a double, 0.9999999999
    # past a second would round up to the next one.
    function whole(x) { return index(x, ".") ? substr(x, 1, index(x, ".") - 1) : x }
    { n1++; k = $2 " " whole($3); if (NF >= 5) k = k " " whole($4) " " whole($5) " " whole($3)
      if (!($1 in m) || m[$1] != k) bad++; else ok++ }
    END { printf "listed ours %d, peer %d; %s", n0, n1, (bad || ok != n0) ? (n0 - ok) " files differ" : "sizes and times equal" }
  ' "$1" "$2"
}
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
declare -A work_of
for t in shallow deep; do
  d=$q; [ $t = deep ] && d=$qd
  for m in rows attributes; do
    peer=$(rows_peer "$d"); [ $m = attributes ] && peer=$(attr_peer "$d")
    eval "$(ours $m "$d")" > "$work/ours.txt"
    eval "$peer" > "$work/peer.txt"
    work_of[$t $m]=$(lines_work "$work/ours.txt" "$work/peer.txt")
  done
done
eval "$(ours results "$q")" > "$work/ours.txt"
eval "$results_peer" > "$work/peer.txt"
{ eval "$(steps "$h1")" > "$work/peer2a.txt"; } & { eval "$(steps "$h2")" > "$work/peer2b.txt"; }; wait
work1=$(sums_work "$work/ours.txt" "$work/peer.txt")
work2=$(sums_work "$work/ours.txt" "$work/peer2a.txt" "$work/peer2b.txt")
rm -f "$work"/*.txt

bl_begin
for t in shallow deep; do
  d=$q; [ $t = deep ] && d=$qd
  bl_group "rows, $t"
  bl_side ours "$(ours rows "$d")"
  bl_side "find -printf" "$(rows_peer "$d")"
  bl_work "find -printf" "${work_of[$t rows]}"
  bl_measure
  bl_group "attributes, $t"
  bl_side ours "$(ours attributes "$d")"
  bl_side "find -printf" "$(attr_peer "$d")"
  bl_work "find -printf" "${work_of[$t attributes]}"
  bl_measure
done
bl_group "results, 2 cores"
bl_side ours "$(ours results "$q")"
bl_side "find + md5sum + sha256sum" "$results_peer"
bl_side "the same, two at a time" "$results_peer2"
bl_work "find + md5sum + sha256sum" "$work1"
bl_work "the same, two at a time" "$work2"
bl_measure
bl_group "results, 1 core ($one)"
bl_side ours "$(on_one "$(ours results "$q")")"
bl_side "find + md5sum + sha256sum" "$(on_one "$results_peer")"
bl_work "find + md5sum + sha256sum" "$work1"
bl_measure
bl_table "The file list over $((folders * per)) files (shallow) and $((n * 200)) files (deep), whole processes (seconds)"
echo

bl_clock=cpu
bl_begin
bl_group "results, 2 cores"
bl_side ours "$(ours results "$q")"
bl_side "find + md5sum + sha256sum" "$results_peer"
bl_side "the same, two at a time" "$results_peer2"
bl_work "find + md5sum + sha256sum" "$work1"
bl_work "the same, two at a time" "$work2"
bl_measure
bl_table "The same, CPU time of all processes of a side (user + system seconds)"
echo

# Peak resident memory of each side, one run: the largest single process of
# the side (/usr/bin/time, as getrusage reports it for waited-for children).
if [ -x /usr/bin/time ]; then
  peak() { /usr/bin/time -f '%M' bash -c "$1" 2>&1 > /dev/null | tail -n 1; }
  echo "Peak memory (KiB), one run each"
  printf '%-22s %10s %10s\n' row ours peer
  for t in shallow deep; do
    d=$q; [ $t = deep ] && d=$qd
    printf '%-22s %10s %10s\n' "rows, $t" "$(peak "$(ours rows "$d")")" "$(peak "$(rows_peer "$d")")"
    printf '%-22s %10s %10s\n' "attributes, $t" "$(peak "$(ours attributes "$d")")" "$(peak "$(attr_peer "$d")")"
  done
  printf '%-22s %10s %10s\n' "results, shallow" "$(peak "$(ours results "$q")")" "$(peak "$results_peer")"
  echo
fi

# The same ratios from an independent measure: hyperfine, each side timed
# on its own (not interleaved), mean of 5 runs after one warm-up, on the same
# cores.
if command -v hyperfine > /dev/null && command -v jq > /dev/null; then
  echo "Independent measure (hyperfine, mean of 5 runs; ratio = peer / ours)"
  printf '%-22s %10s %10s %7s\n' row "ours s" "peer s" ratio
  hf() { # ROW OURS PEER
    hyperfine -w 1 -r 5 -S bash --export-json "$work/hf.json" "$2" "$3" > /dev/null 2>&1 || { echo "$1: hyperfine failed"; return; }
    jq -r --arg row "$1" '.results | "\($row)\t\(.[0].mean)\t\(.[1].mean)"' "$work/hf.json" |
      awk -F'\t' '{ printf "%-22s %10.4f %10.4f %7.2f\n", $1, $2, $3, $3 / $2 }'
  }
  for t in shallow deep; do
    d=$q; [ $t = deep ] && d=$qd
    hf "rows, $t" "$(ours rows "$d")" "$(rows_peer "$d")"
    hf "attributes, $t" "$(ours attributes "$d")" "$(attr_peer "$d")"
  done
  hf "results, 2 cores" "$(ours results "$q")" "$results_peer"
  echo "load average: $(bl_load)"
fi
