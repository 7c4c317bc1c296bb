#!/usr/bin/env bash
# The byte engine beside PCRE2 (no JIT), both in process over the same 10 MB
# text (bench_regex), each pattern compiled once per run on both sides. Each
# round runs, per pattern, ours and PCRE2 in turn (the order flipping each
# round), both pinned to the same cores; the figure is CPU time per search.
# Ratio = PCRE2 time / ours (above 1: ours faster). The pathological pattern
# matches nothing and is given up by both after 3,000,000 choice points
# (ours counts those behind the furthest place an attempt reached, PCRE2 its
# match calls): its row is time to give up, not time to search.
# Usage: bench/regex.sh BENCH_BUILD_DIR   (the folder holding bench/bench_regex)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
bin="$1/bench/bench_regex"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
bl_pin

names=(literal alternation classes anchored_lines backref url pathological)
# CPU seconds per search and the run's label, of one engine on one pattern.
one() {
  "$bin" --benchmark_filter="^$1/$2\$" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_/ { u = $5; gsub(/"/, "", u); f = (u == "ms") ? 1e-3 : (u == "us") ? 1e-6 : (u == "ns") ? 1e-9 : 1
                       printf "%.9f\t%s\n", $4 * f, $8 }'
}

bl_begin
labels=$(mktemp)
for ((r = 0; r < bl_rounds; r++)); do
  for i in "${!names[@]}"; do
    if ((r % 2)); then
      p=$(one BM_PCRE2 "$i"); o=$(one BM_TRegExprA "$i")
    else
      o=$(one BM_TRegExprA "$i"); p=$(one BM_PCRE2 "$i")
    fi
    row=${names[$i]}
    [ "$row" = pathological ] && row="pathological (give up)"
    printf '%s\tPCRE2 (no JIT)\t%d\t%s\t%s\n' "$row" "$r" "${o%%$'\t'*}" "${p%%$'\t'*}" >> "$bl_pairs"
    ((r == 0)) && printf '%s: ours %s; PCRE2 %s\n' "${names[$i]}" "${o#*$'\t'}" "${p#*$'\t'}" >> "$labels"
  done
done
bl_table "Regular expressions over 10 MB of text (CPU ms per search)" ms
echo "Labels of the first round (\"gave up\": the search hit the bound):"
grep -i "gave up" "$labels" || echo "(none gave up)"
rm -f "$labels"
