#!/usr/bin/env bash
# The byte engine beside PCRE2 without its JIT and with it, timed as whole
# processes that print every match of a pattern in the same text file, one
# match a line: bench/tool_regex (ours) and bench/tool_regex_pcre2 (the peer)
# read the file the same way and search it the same way, in one of two
# modes. "whole buffer": blocks of about 256 KB of whole lines, each block
# one text with "^" and "$" at line starts and ends, so a match never spans
# lines, as with a grep tool. "line by line": each line a text of its own,
# as the file list's name filters and cell matches use the engine, where
# what a search costs before its first step counts once per line.
# Two texts, each of REGEX_BENCH_MB MiB, generated once by awk from a fixed
# seed and kept in the build folder:
#   words: lines of varied length (none to 18 words), made-up words of
#     English letter frequencies drawn from a vocabulary of 20,000 (frequent
#     words short), a share of lines all lower-case words, others with
#     capitals, numbers, punctuation, doubled words, web addresses, accented
#     words and a few fixed words;
#   records: an independent generator, log and mail-like records of
#     syllable words with English endings ("-ing", "-ed", "-s", "-ly"),
#     mail addresses, file names, paths, dates, tabs and runs of long lines.
# Each pattern kind has a row that matches and most one that does not, and
# the two kinds that begin with a repeated class before a literal. Before
# timing, every side's output is compared: each row gives the matches of
# both sides and whether they agree. The figure is CPU time (user and
# system) of the whole process: on a busy machine waiting for a core is not
# work. Ratio = PCRE2 time / ours (above 1: ours faster); every row is
# printed as it falls, slower rows included.
# Usage: bench/regex.sh BENCH_BUILD_DIR   (the folder holding bench/tool_regex
#   and bench/tool_regex_pcre2)
#   REGEX_BENCH_MB  size of each text in MiB (default 100)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_regex"
peer="$1/bench/tool_regex_pcre2"
for t in "$tool" "$peer"; do
  [ -x "$t" ] || { echo "missing $t (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
done
mb=${REGEX_BENCH_MB:-100}
bl_pin

# The text generator; the kept text is made again when this program changes.
read -r -d '' generator <<'AWK' || true
function word(r,   n, w, i) {
  n = 1 + int(rand() * (1.5 + log(r)))
  w = ""
  for (i = 0; i < n; i++) w = w substr(L, 1 + int(rand() * nl), 1)
  return w
}
function pick() { return V[int(exp(rand() * lv))] }
BEGIN {
  srand(58)
  L = "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnssssssshhhhhhrrrrrrddddlllluuucccmmmwwffggyyppbbvkjxqz"
  nl = length(L)
  nv = 20000; for (i = 1; i <= nv; i++) V[i] = word(i); lv = log(nv)
  split("alpha gamma picker screen window tintlet", K, " ")
  split("café größe naïve façade", U, " ")
  split(", . ; : ! ?", P, " ")
  split("com org net", D, " ")
  total = 0; limit = mb * 1048576
  while (total < limit) {
    nw = 1 + int(rand() * 18)
    r = rand()
    if (r < 0.3) {
      s = pick(); for (i = 1; i < nw; i++) s = s " " pick()
    } else if (r < 0.32) {
      s = ""
    } else {
      s = ""; prev = ""
      for (i = 0; i < nw; i++) {
        t = rand()
        if (t < 0.62) w = pick()
        else if (t < 0.74) { w = pick(); w = toupper(substr(w, 1, 1)) substr(w, 2) }
        else if (t < 0.82) w = int(rand() * 10 ^ (1 + int(rand() * 5)))
        else if (t < 0.86) w = K[1 + int(rand() * 6)]
        else if (t < 0.88) w = U[1 + int(rand() * 4)]
        else if (t < 0.89) w = "www." pick() "." D[1 + int(rand() * 3)] "/" pick()
        else if (t < 0.92 && prev != "") w = prev
        else w = pick()
        if (rand() < 0.08) w = w P[1 + int(rand() * 6)]
        s = (i ? s (rand() < 0.03 ? "  " : " ") : "") w
        prev = w
      }
    }
    print s
    total += length(s) + 1
  }
}
AWK
read -r -d '' records <<'AWK' || true
function syl(   s) { return substr(C, 1 + int(rand() * nc), 1) substr(W, 1 + int(rand() * nw), 1) }
function word(   n, w, i) {
  n = 1 + int(rand() * rand() * 4); w = ""
  for (i = 0; i < n; i++) w = w syl()
  if (rand() < 0.3) w = w E[1 + int(rand() * ne)]
  return w
}
# No "_": the byte engine's word characters leave it out, PCRE2's take it in.
function name(   w) { w = word(); if (rand() < 0.4) w = w (rand() < 0.5 ? "." : "-") word(); return w }
function mail() { return name() "@" word() "." T[1 + int(rand() * nt)] }
BEGIN {
  srand(9091)
  C = "bcdfghklmnprstvwyzbcdlmnrst"; nc = length(C)
  W = "aeiouaeioy"; nw = length(W)
  ne = split("ing ing ed s ly er tion ment", E, " ")
  nt = split("com com com org net de io", T, " ")
  nl = split("INFO WARN ERROR DEBUG", LV, " ")
  total = 0; limit = mb * 1048576
  while (total < limit) {
    r = rand()
    if (r < 0.35) {
      s = sprintf("%04d-%02d-%02d %02d:%02d:%02d %s", 2000 + int(rand() * 30), 1 + int(rand() * 12),
                  1 + int(rand() * 28), int(rand() * 24), int(rand() * 60), int(rand() * 60), LV[1 + int(rand() * nl)])
      n = 2 + int(rand() * 14)
      for (i = 0; i < n; i++) {
        t = rand()
        if (t < 0.75) s = s " " word()
        else if (t < 0.82) s = s " " mail()
        else if (t < 0.9) s = s " /" word() "/" name() "." substr("txtlogpngcsvdat", 1 + 3 * int(rand() * 5), 3)
        else s = s " " int(rand() * 100000)
      }
    } else if (r < 0.55) {
      s = "From: " toupper(substr(word(), 1, 1)) word() " <" mail() ">"
    } else if (r < 0.8) {
      s = word(); n = int(rand() * 8)
      for (i = 0; i < n; i++) s = s "\t" (rand() < 0.2 ? mail() : word())
    } else if (r < 0.83) {
      s = ""; n = 150 + int(rand() * 400)
      for (i = 0; i < n; i++) s = s (i ? " " : "") (rand() < 0.05 ? mail() : word())
    } else if (r < 0.86) {
      s = ""
    } else {
      s = toupper(word()); n = 1 + int(rand() * 10)
      for (i = 0; i < n; i++) s = s " " word()
      s = s "."
    }
    print s
    total += length(s) + 1
  }
}
AWK
# make_text NAME GENERATOR: the kept text, made again when its generator
# changes; prints its path.
make_text() {
  local text="$bench_dir/regex-$1-${mb}MiB.txt" stamp
  stamp=$(printf '%s' "$2" | md5sum | cut -c1-32)
  if [ ! -f "$text" ] || [ "$(cat "$text.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "making $mb MiB of $1 text (once) ..." >&2
    LC_ALL=C awk -v mb="$mb" "$2" > "$text.tmp"
    mv "$text.tmp" "$text"
    echo "$stamp" > "$text.stamp"
  fi
  cat "$text" > /dev/null   # every side reads from the page cache
  echo "$text"
}
bench_dir="$1/bench"
texts=("words|$(make_text words "$generator")" "records|$(make_text records "$records")")

rows=(
  "literal|tintlet"
  "literal, none|colour-picker"
  "alternation|alpha|gamma|picker|screen|window"
  "alternation, none|sandwich|telescope|harbour|mountain|wildcat"
  "classes|[A-Z][a-z]+ [0-9]+"
  "classes, none|[0-9]+[A-Z]{3}"
  "anchored line|^[a-z]+( [a-z]+)*$"
  "anchored first letter|^[a-z]"
  "anchored line, none|^[a-z]+( [a-z]+)* [0-9]{6,}$"
  "back-reference|\\b(\\w+) \\1\\b"
  "url|www\\.[a-z]+\\.[a-z]+/[a-z]*"
  "class run before a literal|[a-z]+ing\\b"
  "word run before a literal|\\w+@\\w+\\.com"
)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bl_clock=cpu
for entry in "${texts[@]}"; do
  tname=${entry%%|*}
  text=${entry#*|}
  f=$(printf '%q' "$text")
  echo "text $tname: $text ($(wc -l < "$text") lines, $(wc -c < "$text") bytes)"
  for mode in "whole buffer" "line by line"; do
    opt=""; [ "$mode" = "line by line" ] && opt="--lines "
    bl_begin
    for row in "${rows[@]}"; do
      name=${row%%|*}
      pat=${row#*|}
      q=$(printf '%q' "$pat")
      labels=(ours "PCRE2 no JIT" "PCRE2 JIT")
      cmds=("$tool $opt$q $f" "$peer --no-jit $opt$q $f" "$peer $opt$q $f")
      bl_group "$name"
      sums=()
      for i in 0 1 2; do
        bl_side "${labels[$i]}" "${cmds[$i]}"
        eval "${cmds[$i]}" > "$out/m" || { echo "$name: ${labels[$i]} failed" >&2; exit 1; }
        sums[i]="$(wc -l < "$out/m") $(md5sum < "$out/m" | cut -c1-32)"
      done
      for i in 1 2; do
        bl_work "${labels[$i]}" "matches ours ${sums[0]%% *}, peer ${sums[$i]%% *} ($([ "${sums[0]}" = "${sums[$i]}" ] && echo same || echo DIFFER))"
      done
      bl_measure
    done
    bl_table "Regular expressions, $tname text, $mode: every match in $mb MiB (CPU s of the whole process)" s
    echo
  done
done
