#!/usr/bin/env bash
# The byte engine beside pcre2grep without its JIT (--no-jit) and with it (as
# pcre2grep runs by default), timed as whole processes that print every match
# of a pattern in the same text file, one match a line ("-o"; ours is
# bench/tool_regex, which searches blocks of whole lines with line anchors,
# so every side finds the same matches). The text: 100 MiB of lines of
# varied length (none to 18 words), made-up words of English letter
# frequencies drawn from a vocabulary of 20,000 (frequent words short),
# a share of lines all lower-case words, others with capitals, numbers,
# punctuation, doubled words, web addresses, accented words and a few fixed
# words; generated once by awk with a fixed seed and kept in the build
# folder. Each pattern kind has a row that matches and most one that does
# not. Before timing, every side's output is compared: each row gives the
# matches of both sides and whether they agree. The figure is CPU time (user
# and system) of the whole process: on a busy machine waiting for a core is
# not work. Ratio = PCRE2 time / ours (above 1: ours faster).
# Usage: bench/regex.sh BENCH_BUILD_DIR   (the folder holding bench/tool_regex)
#   REGEX_BENCH_MB  size of the text in MiB (default 100)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_regex"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
mb=${REGEX_BENCH_MB:-100}
bl_install pcre2-utils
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
text="$1/bench/regex-text-${mb}MiB.txt"
stamp=$(printf '%s' "$generator" | md5sum | cut -c1-32)
if [ ! -f "$text" ] || [ "$(cat "$text.stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "making $mb MiB of text lines (once) ..."
  LC_ALL=C awk -v mb="$mb" "$generator" > "$text.tmp"
  mv "$text.tmp" "$text"
  echo "$stamp" > "$text.stamp"
fi
cat "$text" > /dev/null   # every side reads from the page cache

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
)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bl_clock=cpu
echo "text: $text ($(wc -l < "$text") lines, $(wc -c < "$text") bytes)"
bl_begin
for row in "${rows[@]}"; do
  name=${row%%|*}
  pat=${row#*|}
  q=$(printf '%q' "$pat")
  f=$(printf '%q' "$text")
  labels=(ours "PCRE2 no JIT" "PCRE2 JIT")
  # pcre2grep ends with 1 when nothing matched: no failure here.
  cmds=("$tool $q $f" "pcre2grep --no-jit -o $q $f || [ \$? = 1 ]" "pcre2grep -o $q $f || [ \$? = 1 ]")
  bl_group "$name"
  sums=()
  for i in 0 1 2; do
    bl_side "${labels[$i]}" "${cmds[$i]}"
    eval "${cmds[$i]}" > "$out/m" || { echo "$name: ${labels[$i]} failed" >&2; exit 1; }
    sums[i]="$(wc -l < "$out/m") $(md5sum < "$out/m" | cut -c1-32)"
    echo "$name, ${labels[$i]}: ${cmds[$i]}"
  done
  for i in 1 2; do
    bl_work "${labels[$i]}" "matches ours ${sums[0]%% *}, peer ${sums[$i]%% *} ($([ "${sums[0]}" = "${sums[$i]}" ] && echo same || echo DIFFER))"
  done
  bl_measure
done
bl_table "Regular expressions, every match in $mb MiB of text lines (CPU s of the whole process)" s
