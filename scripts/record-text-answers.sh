#!/usr/bin/env bash
# record-text-answers.sh OLD WIDENED >tests/data/textdetect/windows.txt:
# records the answers of two earlier builds (commits) for the windows of
# Chinese, Japanese and Korean text the detection corpus test cuts (seeds 1
# to 3, CorpusWindows.h). Each commit's core library is built apart in a
# temporary work tree, with tests/textcorpus/detect_answers.cpp of this tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?usage: record-text-answers.sh OLD WIDENED}
widened=${2:?usage: record-text-answers.sh OLD WIDENED}
tmp=$(mktemp -d)
cleanup() {
  for c in "$old" "$widened"; do git -C "$root" worktree remove --force "$tmp/$c" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
bash "$root/scripts/text-corpus.sh" --sources "$tmp/sources"
for c in "$old" "$widened"; do
  git -C "$root" worktree add --detach "$tmp/$c" "$c" >/dev/null 2>&1
  cmake -S "$tmp/$c" -B "$tmp/$c/build" -DCMAKE_BUILD_TYPE=Release -DTINTLET_GUI=OFF -DTINTLET_TESTS=OFF >/dev/null
  cmake --build "$tmp/$c/build" --target core -j"$(nproc)" >/dev/null
  # shellcheck disable=SC2046  # pkg-config's flags are words
  g++ -std=c++20 -O2 -I"$tmp/$c" -I"$root/tests/textcorpus" "$root/tests/textcorpus/detect_answers.cpp" \
    "$tmp/$c/build/core/libcore.a" $(pkg-config --cflags --libs glib-2.0) -lpthread -o "$tmp/answers-$c"
  "$tmp/answers-$c" -windows "$tmp/sources" 1 2 3 | cut -d' ' -f1,2 >"$tmp/$c.txt"
done
cat <<HEAD
# Encoding detection answers for the windows of Chinese, Japanese and Korean
# text the corpus test cuts (seeds 1 to 3), on Debian 12: FNV-1a 64 hash of
# the bytes, the answer of the detector before its rules for wide text
# without zero bytes were widened ($old), the answer of the widened rules
# ($widened). Made by scripts/record-text-answers.sh; not to be remade from
# today's detector.
HEAD
paste -d' ' "$tmp/$old.txt" "$tmp/$widened.txt" | cut -d' ' -f1,2,4 | sort -u
