#!/usr/bin/env bash
# The byte engine beside PCRE2 (no JIT): bench_regex run in several rounds,
# each round timing both engines on every pattern, then the ratio per
# pattern (PCRE2 time / ours; > 1: ours is faster), min and median over the
# rounds. For the pathological pattern the time is the time to give up.
# Usage: bench/regex.sh BENCH_BUILD_DIR   (the folder holding bench/bench_regex)
#   REGEX_BENCH_ROUNDS  rounds (default 5)
set -euo pipefail
bin="$1/bench/bench_regex"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
rounds=${REGEX_BENCH_ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for r in $(seq "$rounds"); do
  "$bin" --benchmark_filter='BM_(TRegExprA|PCRE2)/' --benchmark_format=csv 2>/dev/null |
    awk -F, -v r="$r" '/^"BM_/ { split($1, a, "[\"/]"); print r, a[2], a[3], $4 }' >> "$work/times.txt"
done

names=(literal alternation classes anchored_lines backref url pathological)
echo "bench_regex, $rounds rounds; CPU ms per search of the 10 MB text; ratio = PCRE2 / ours"
printf '%-15s %10s %10s %8s %8s\n' pattern "ours:med" "pcre2:med" "r:min" "r:med"
for i in "${!names[@]}"; do
  awk -v i="$i" -v name="${names[$i]}" '
    function med(x, n,   a, b, t) {
      for (a = 0; a < n; a++) for (b = a + 1; b < n; b++) if (x[b] < x[a]) { t = x[a]; x[a] = x[b]; x[b] = t }
      return n % 2 ? x[(n - 1) / 2] : (x[n / 2 - 1] + x[n / 2]) / 2
    }
    BEGIN { n = 0 }
    $3 == i && $2 == "BM_TRegExprA" { o[$1] = $4 }
    $3 == i && $2 == "BM_PCRE2" { p[$1] = $4 }
    END {
      for (r in o) if (r in p) { ov[n] = o[r]; pv[n] = p[r]; rv[n] = p[r] / o[r]; n++ }
      if (!n) exit
      mn = rv[0]; for (k = 1; k < n; k++) if (rv[k] < mn) mn = rv[k]
      printf "%-15s %10.2f %10.2f %8.2f %8.2f\n", name, med(ov, n), med(pv, n), mn, med(rv, n)
    }' "$work/times.txt"
done
