#!/usr/bin/env bash
# record-sweep.sh [COMMIT]: the answers of COMMIT (default ccc0e39) to the
# stored-form value sweep (tests/support/StoredFormSweep.h), written to
# tests/data/settings/sweep-COMMIT.tsv: format, kind index, digest of the
# value, answer. Builds the sweep with this tree's sweep and value kinds on
# the commit's libraries, in a worktree of its own under the temporary
# folder (SWEEP_WORKTREE: an existing one to reuse). Not run by the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-ccc0e39}
out="$root/tests/data/settings/sweep-$commit.tsv"
tree=${SWEEP_WORKTREE:-}
cleanup=""
if [[ -z "$tree" ]]; then
  tree=$(mktemp -d "${TMPDIR:-/tmp}/sweep-$commit-XXXXXX")
  rmdir "$tree"
  git -C "$root" worktree add --detach "$tree" "$commit" >/dev/null
  cleanup="git -C '$root' worktree remove --force '$tree'"
fi
# Thousands of synced writes: in memory where the system has a folder there.
runs=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && runs=/dev/shm
run=$(mktemp -d "$runs/sweep-run-XXXXXX")
trap "rm -rf '$run'; $cleanup" EXIT

mkdir -p "$tree/tests/support" "$tree/tests/framework" "$tree/sweep-recorder"
cp "$root/tests/support/StoredFormSweep.h" "$tree/tests/support/"
cp "$root/tests/framework/SettingsCorpus.h" "$tree/tests/framework/"
cat >"$tree/sweep-recorder/main.cpp" <<'CPP'
#include <cstdio>
#include <iostream>

#include "support/StoredFormSweep.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (const auto& a : storedsweep::TSweep(argv[1]).Run())
    std::cout << a.Format << '\t' << a.Kind << '\t' << a.Digest << '\t' << a.Answer << '\n';
  return 0;
}
CPP
# A commit whose saves named nothing has no list of the values left unstored.
defs=""
grep -q TDocINIUnstoredList "$tree/framework/QelDocINI.h" || defs="STORED_SWEEP_BEFORE_NAMING"
if ! grep -q sweep_recorder "$tree/CMakeLists.txt"; then
  cat >>"$tree/CMakeLists.txt" <<CMAKE
add_executable(sweep_recorder \${PROJECT_SOURCE_DIR}/sweep-recorder/main.cpp)
target_link_libraries(sweep_recorder PRIVATE app_model settingspages_model files_model)
target_include_directories(sweep_recorder PRIVATE \${PROJECT_SOURCE_DIR} \${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(sweep_recorder PRIVATE $defs)
CMAKE
fi
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTLET_GUI=OFF -DTINTLET_TESTS=OFF >/dev/null
cmake --build "$tree/build" -j"$(nproc)" --target sweep_recorder >/dev/null
"$tree/build/sweep_recorder" "$run" >"$out.new"
mv "$out.new" "$out"
echo "$(wc -l <"$out") answers of $commit in $out"
