#!/usr/bin/env bash
# text-corpus.sh OUTDIR: writes the text detection corpus into OUTDIR, one
# file per input, named SOURCE.WINDOW.ENCODING.
# text-corpus.sh --sources OUTDIR: writes instead the texts themselves as
# UTF-8, with the messages of Chinese, Japanese and Korean in place of those
# of other scripts: the tests cut windows from them at random places.
# The texts are every
# language of the catalogue (lang/texts, app/texts), the system's translated
# manual pages (roff requests stripped) and the translated messages of the
# system's programs for scripts the others lack (Greek, Hebrew, Thai, ...).
# Each text gives windows of 20 to 2,000 characters, written by iconv in
# every legacy encoding that holds the window's script (iconv -c drops what
# one cannot hold; an encoding is used for a text when it keeps nine tenths
# of its letters beyond ASCII), and in UTF-16 and UTF-32 of both orders without a
# mark, each as lines ended by LF. The tests make the CRLF and one-line
# forms of each from these bytes (every encoding here writes LF as the byte
# or unit 10 and uses it for nothing else).
# Only bash, coreutils, grep, sed, gzip and iconv: a minimal Debian root.
set -eu  # no pipefail: head ends its pipes early
mode=all
if [ "${1:-}" = --sources ]; then
  mode=sources
  shift
fi
out=${1:?usage: text-corpus.sh [--sources] OUTDIR}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
export LC_ALL=C.UTF-8

legacy=(GBK GB2312 GB18030 BIG5 BIG5-HKSCS SHIFT_JIS CP932 EUC-JP ISO-2022-JP EUC-KR CP949 JOHAB
        ISO-8859-1 ISO-8859-2 ISO-8859-3 ISO-8859-4 ISO-8859-5 ISO-8859-6 ISO-8859-7 ISO-8859-8
        ISO-8859-9 ISO-8859-10 ISO-8859-11 ISO-8859-13 ISO-8859-14 ISO-8859-15 ISO-8859-16
        KOI8-R KOI8-U CP1250 CP1251 CP1252 CP1253 CP1254 CP1255 CP1256 CP1257 CP1258
        CP437 CP850 CP866 MACINTOSH TIS-620)
wide=(UTF-16LE UTF-16BE UTF-32LE UTF-32BE)
sizes=(20 70 300 1000 2000)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Sources as UTF-8 text, at most 24,000 characters each.
src="$tmp/src"
mkdir -p "$src"
for f in "$root"/lang/texts/*.txt "$root"/app/texts/*.txt; do
  n=$(basename "$(dirname "$(dirname "$f")")")-$(basename "$f" .txt)
  case $n in *-coverage | *-fixed | *-neutral) continue ;; esac
  grep -v '^#' "$f" | cut -f2- | sed 's/\\n/\n/g' | head -c 72000 >"$src/$n"
done
# Manual pages: the first three pages of section 1 and 8 in name order.
for d in /usr/share/man/*/; do
  l=$(basename "$d")
  case $l in man[0-9]*) continue ;; esac
  pages=$(find "$d" -name '*.gz' -path '*/man[18]/*' 2>/dev/null | sort | head -3)
  [ -n "$pages" ] || continue
  for p in $pages; do
    zcat "$p" 2>/dev/null || true
  done | grep -av "^[.']" | sed -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' -e 's/\\-/-/g' -e 's/\\(..//g' -e 's/\\&//g' |
    iconv -f UTF-8 -t UTF-8 -c | head -c 72000 >"$src/man-$l"
  [ -s "$src/man-$l" ] || rm -f "$src/man-$l"
done
# Messages of scripts neither the catalogue nor the manual pages cover.
mo_langs=(el he th tr vi lt lv et hu ro bg uk ka hy)
[ $mode = all ] || mo_langs=(zh_CN zh_TW ja ko)
for l in "${mo_langs[@]}"; do
  d=/usr/share/locale/$l/LC_MESSAGES
  [ -d "$d" ] || continue
  for m in $(find "$d" -name '*.mo' | sort | head -4); do
    # The strings of a message catalogue end in NUL; the translations are
    # those with letters beyond ASCII, its tables those with controls.
    tr '\0' '\n' <"$m" | LC_ALL=C grep -av '[[:cntrl:]]' | LC_ALL=C grep -a $'[\x80-\xff]' || true
  done | iconv -f UTF-8 -t UTF-8 -c | head -c 72000 >"$src/mo-$l"
  [ -s "$src/mo-$l" ] || rm -f "$src/mo-$l"
done
if [ $mode = sources ]; then
  cp "$src"/* "$out"/
  exit 0
fi

for s in "$src"/*; do
  name=$(basename "$s")
  text=$(head -c 72000 "$s")
  text=${text:0:24000}
  len=${#text}
  ((len >= 20)) || continue
  # The encodings that hold this text's script.
  sample=${text:0:1500}
  upper=${sample//[[:ascii:]]/}
  encs=()
  for e in "${legacy[@]}"; do
    back=$(printf '%s' "$sample" | iconv -c -f UTF-8 -t "$e" 2>/dev/null | iconv -c -f "$e" -t UTF-8 2>/dev/null || true)
    back=${back//[[:ascii:]]/}
    ((${#back} * 10 >= ${#upper} * 9)) && encs+=("$e")
  done
  # ASCII alone is the same bytes in each.
  ((${#upper})) || encs=(ISO-8859-1)
  k=0
  for w in "${sizes[@]}"; do
    ((w <= len)) || w=$len
    # Windows spread over the text, the same ones on every run.
    at=$(((k * 7919) % (len - w + 1)))
    win=${text:at:w}
    k=$((k + 1))
    printf '%s' "$win" >"$tmp/win"
    for e in "${encs[@]}"; do
      iconv -c -f UTF-8 -t "$e" "$tmp/win" >"$out/$name.$k.$e" 2>/dev/null || true
    done
    for e in "${wide[@]}"; do
      iconv -f UTF-8 -t "$e" "$tmp/win" >"$out/$name.$k.$e"
    done
  done
done
# Inputs of fewer than two bytes say nothing; an encoding that kept nothing
# of a window leaves none.
find "$out" -type f -size -2c -delete
