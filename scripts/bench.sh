#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (Release) and runs them all:
# first the Google Benchmark programs that no script drives (our figures
# alone), then the scripts, which time ours beside its peers the same way on
# both sides (bench/bench_lib.sh: peer time / our time, above 1: ours faster).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build-bench Release -DTINTLET_TESTS=OFF -DTINTLET_BENCH=ON
scripts=()
for s in "$root"/bench/*.sh; do
  [ -f "$s" ] && [ "$(basename "$s")" != bench_lib.sh ] && scripts+=("$s")
done
# One benchmark that fails does not stop the others; the failures are listed
# at the end and make the exit code.
failed=()
for b in "$root"/build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  grep -qw "$(basename "$b")" "${scripts[@]}" && continue
  echo "== $(basename "$b")"; "$b" || { rc=$?; failed+=("$(basename "$b") (exit $rc)"); }
done
for s in "${scripts[@]}"; do
  echo "== $(basename "$s")"; bash "$s" "$root/build-bench" || { rc=$?; failed+=("$(basename "$s") (exit $rc)"); }
done
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
