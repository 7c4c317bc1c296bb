#!/usr/bin/env bash
# scripts/test.sh runs every stage even after one fails, names each failed
# stage at the end and exits non-zero; with all stages passing it exits 0.
# Its stages are stand-ins here, in a copy of the scripts in a temporary
# folder: each records that it ran and fails when asked to.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo/scripts" "$tmp/bin"
cp "$src/scripts/test.sh" "$tmp/repo/scripts/"
for s in deps build fuzz tsan asan; do
  printf '#!/usr/bin/env bash\necho %s >>"$STAGES_RAN"\n[[ " $FAIL " != *" %s "* ]]\n' "$s" "$s" >"$tmp/repo/scripts/$s.sh"
  chmod +x "$tmp/repo/scripts/$s.sh"
done
printf '#!/usr/bin/env bash\necho ctest >>"$STAGES_RAN"\n[[ " $FAIL " != *" ctest "* ]]\n' >"$tmp/bin/ctest"
chmod +x "$tmp/bin/ctest"
fails=0
run() {  # run FAIL EXPECTED_RC EXPECTED_LAST_LINE
  : >"$tmp/ran"
  local rc=0 out
  out=$(cd "$tmp" && PATH="$tmp/bin:$PATH" STAGES_RAN="$tmp/ran" FAIL="$1" bash "$tmp/repo/scripts/test.sh" 2>&1) || rc=$?
  local ran
  ran=$(tr '\n' ' ' <"$tmp/ran")
  if [ "$ran" != "deps build fuzz tsan asan ctest " ] || [ "$rc" != "$2" ] || [ "$(tail -1 <<<"$out")" != "$3" ]; then
    echo "with failing '$1': ran '$ran', exit $rc, last line '$(tail -1 <<<"$out")'; expected exit $2, '$3'"
    fails=$((fails + 1))
  fi
}
run "" 0 "all stages passed: fuzz, tsan, asan, ctest, tree check"
run "fuzz" 1 "failed stages: fuzz"
run "fuzz asan" 1 "failed stages: fuzz, asan"
run "tsan ctest" 1 "failed stages: tsan, ctest"
run "fuzz tsan asan ctest" 1 "failed stages: fuzz, tsan, asan, ctest"
echo "$((5 - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
