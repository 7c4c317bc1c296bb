#!/usr/bin/env bash
# The byte engine beside PCRE2 without its JIT and with it (as pcre2grep runs
# by default), all in process over the same 10 MB text (bench_regex), each
# pattern compiled once per run on every side. Each round runs, per pattern,
# ours and both PCRE2 forms in turn (the order turning each round), all
# pinned to the same cores; the figure is CPU time per search. Ratio = PCRE2
# time / ours (above 1: ours faster). Each row gives the matches every side
# found.
# Two rows of the pathological pattern (\w+\s?)+$, which matches nothing:
#   over the 10 MB text every side gives up, each at its own limit: ours after
#   3,000,000 choice points behind the furthest place an attempt reached,
#   PCRE2 after 3,000,000 of its match calls (the JIT counts its own way).
#   The limits count different things, so that row times each side reaching
#   its own limit, not the same work.
#   Over a short text (17 letters and "!") every side ends its search without
#   giving up and finds no match: the same result, by every side's own
#   definition of a search, so that row compares like with like.
# Usage: bench/regex.sh BENCH_BUILD_DIR   (the folder holding bench/bench_regex)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
bin="$1/bench/bench_regex"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
bl_pin

names=(literal alternation classes anchored_lines backref url pathological pathological_short)
rows=(literal alternation classes anchored_lines backref url "pathological 10 MB, give up" "pathological, 18 chars")
engines=(BM_TRegExprA BM_PCRE2 BM_PCRE2JIT)
peers=("" "PCRE2 (no JIT)" "PCRE2 JIT")
# CPU seconds per search, matches found and whether the search gave up, of
# one engine on one pattern.
one() {
  "$bin" --benchmark_filter="^$1/$2\$" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_/ { u = $5; gsub(/"/, "", u); f = (u == "ms") ? 1e-3 : (u == "us") ? 1e-6 : (u == "ns") ? 1e-9 : 1
                       printf "%.9f\t%d\t%s\n", $4 * f, $11, ($8 ~ /gave up/) ? "gave up" : "ended" }'
}

bl_begin
declare -A t info
for ((r = 0; r < bl_rounds; r++)); do
  for i in "${!names[@]}"; do
    for ((k = 0; k < ${#engines[@]}; k++)); do
      e=$(((r + k) % ${#engines[@]}))
      IFS=$'\t' read -r sec matches end < <(one "${engines[$e]}" "$i")
      t[$e]=$sec
      if ((r == 0)); then info[$i,$e]="$matches|$end"; fi
    done
    for ((e = 1; e < ${#engines[@]}; e++)); do
      printf '%s\t%s\t%d\t%s\t%s\n' "${rows[$i]}" "${peers[$e]}" "$r" "${t[0]}" "${t[$e]}" >> "$bl_pairs"
    done
  done
done
# The work of both sides, from the first round: matches, and whether each
# ended its search or gave up at its own limit.
bl_works_of() {
  local i e o p
  for i in "${!names[@]}"; do
    o=${info[$i,0]}
    for ((e = 1; e < ${#engines[@]}; e++)); do
      p=${info[$i,$e]}
      bl_group_name=${rows[$i]}
      bl_work "${peers[$e]}" "matches ours ${o%%|*}, peer ${p%%|*} ($([ "${o%%|*}" = "${p%%|*}" ] && echo equal || echo DIFFER)); ours ${o#*|}, peer ${p#*|}"
    done
  done
}
bl_works_of
bl_table "Regular expressions over 10 MB of text (CPU ms per search)" ms
echo "(\"gave up\": the search stopped at that side's own limit; the two limits count different things, see the script's header)"
