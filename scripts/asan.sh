#!/usr/bin/env bash
# asan.sh: builds every headless test binary with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs each to its end,
# ASAN_JOBS (default: processors) at once; any report fails the run. A test
# that cannot run under ASan skips itself; the skipped tests are listed with
# their reasons.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-asan
jobs=${ASAN_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 with line tables only: half the compile time of -O2 -g, and the reports
# still name file and line.
opt="-O1 -g1 -DNDEBUG"
mkdir -p "$out"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTLET_GUI=OFF -DTINTLET_TESTS=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$opt" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt" >/dev/null
if ! cmake --build "$out" -j"$jobs" >"$out/build.log" 2>&1; then
  tail -40 "$out/build.log"; echo "asan: build failed, see build-asan/build.log"; exit 1
fi

export ASAN_OPTIONS="detect_leaks=1 check_initialization_order=1 strict_init_order=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}"
tests=()
for t in "$out"/tests/*_tests; do [ -x "$t" ] && tests+=("$t"); done
((${#tests[@]})) || { echo "asan: no test binaries in build-asan/tests"; exit 1; }

# Kernels that place mappings where the shadow memory must go make ASan
# fault at start; without address randomisation it always finds its room.
norand=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norand=(setarch "$(uname -m)" -R); fi

# One binary to its end; its output in build-asan/NAME.log, its exit code in
# NAME.rc. A binary that hangs is stopped after ASAN_TIMEOUT seconds.
run_one() {
  local n rc=0 t0
  n=$(basename "$1"); t0=$(date +%s)
  (cd "$out/tests" && timeout -k 10 "${ASAN_TIMEOUT:-1800}" "${norand[@]}" "$1") >"$out/$n.log" 2>&1 || rc=$?
  echo "$rc $(($(date +%s) - t0))" >"$out/$n.rc"
}
for t in "${tests[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_one "$t" &
done
wait

rc=0
for t in "${tests[@]}"; do
  n=$(basename "$t"); log=$out/$n.log
  read -r code secs <"$out/$n.rc"
  passed=$(grep -oP '^\[  PASSED  \] \K[0-9]+' "$log" || echo 0)
  skipped=$(grep -oP '^\[  SKIPPED \] \K[0-9]+(?= tests?,)' "$log" || echo 0)
  # A report in a child process need not change the binary's exit code.
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
    echo "asan $n: FAILED (exit $code, ${secs} s), see build-asan/$n.log"
    grep -E '^\[  FAILED  \] [^0-9]' "$log" | sort -u || true
    grep -m1 -A40 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" || tail -40 "$log"
    rc=1
  else
    echo "asan $n: $passed tests passed, $skipped skipped (${secs} s)"
  fi
  # Skipped tests by name, each with the reason it gave.
  awk -v bin="$n" '
    /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
      printf "  skipped %s: %s\n", $4, (why == "" ? "(no reason given)" : why); why = ""; want = 0; next }
    / Skipped$/ { why = ""; want = 1; next }
    want && NF { why = $0; want = 0 }
  ' "$log"
done
exit $rc
