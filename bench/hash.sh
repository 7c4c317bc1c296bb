#!/usr/bin/env bash
# Hash speed beside its peers, both sides timed the same way: as whole
# processes over the same file in the page cache, ours the small program
# tool_hashsum (the file list's GetFileHash, printing "HEX  FILE" lines as
# the coreutils tools do), the peers coreutils, openssl dgst and rhash. Per
# algorithm, the rounds interleave ours and every peer on the same cores.
# Before timing, each peer's digest of the file is compared with ours: a peer
# that differs is named and left out, and each row says the digests agree.
# Then ours beside openssl dgst once more, the file dropped from the page
# cache before every run of either side.
# Ratio = peer time / ours (above 1: ours faster). The file is large enough
# that starting a process weighs little in any side's time. First our
# throughput alone, in process, on a buffer and on the file (bench_hash; no
# peer); last the ratios of some rows once more from an independent measure
# (hyperfine).
# Usage: bench/hash.sh BENCH_BUILD_DIR   (the folder holding bench/tool_hashsum)
#   HASH_BENCH_MB  size of the file in MB (default 512)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_hashsum"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
mb=${HASH_BENCH_MB:-512}
bl_install rhash openssl coreutils
bl_pin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/data.bin"
head -c $((mb * 1024 * 1024)) /dev/urandom > "$file"
cat "$file" > /dev/null   # every side reads from the page cache

if [ -x "$1/bench/bench_hash" ]; then
  HASH_BENCH_FILE="$file" "$1/bench/bench_hash" --benchmark_format=csv 2>/dev/null > "$work/all.csv"
  mbps() { awk -F, -v n="\"$2/" 'index($1, n) == 1 { printf "%.0f", $6 / 1048576 }' "$1"; }
  echo "Ours alone, in process: MB/s of CPU time, 256 MB buffer and the $mb MB file, one run each"
  printf '%-12s %10s %10s\n' algorithm buffer file
  for name in MD5 SHA1 SHA224 SHA256 SHA384 SHA512 ADLER32 CRC32BZIP2 CRC32 CRC32REV MD2 MD4 RIPEMD RIPEMD128 \
              RIPEMD160 RIPEMD256 RIPEMD320 SHA3_224 SHA3_256 SHA3_384 SHA3_512 WHIRLPOOL GOST; do
    printf '%-12s %10s %10s\n' "$name" "$(mbps "$work/all.csv" "buffer/$name")" "$(mbps "$work/all.csv" "file/$name")"
  done
  echo
fi

# The peers of an algorithm as "label:command with options".
peers() {
  local legacy="openssl dgst -provider legacy -provider default"
  case "$1" in
    MD4) echo "openssl dgst:$legacy -md4|rhash:rhash --md4" ;;
    MD5) echo "md5sum:md5sum|openssl dgst:openssl dgst -md5|rhash:rhash --md5" ;;
    SHA1) echo "sha1sum:sha1sum|openssl dgst:openssl dgst -sha1|rhash:rhash --sha1" ;;
    SHA224|SHA256|SHA384|SHA512)
      local b=${1#SHA}; echo "sha${b}sum:sha${b}sum|openssl dgst:openssl dgst -sha$b|rhash:rhash --sha$b" ;;
    SHA3_*) local b=${1#SHA3_}; echo "openssl dgst:openssl dgst -sha3-$b|rhash:rhash --sha3-$b" ;;
    RIPEMD160) echo "openssl dgst:openssl dgst -ripemd160|rhash:rhash --ripemd160" ;;
    WHIRLPOOL) echo "openssl dgst:$legacy -whirlpool|rhash:rhash --whirlpool" ;;
    GOST) echo "rhash:rhash --gost94" ;;
    CRC32) echo "rhash:rhash --crc32" ;;
  esac
}
algos=(MD4 MD5 SHA1 SHA224 SHA256 SHA384 SHA512 RIPEMD160 SHA3_224 SHA3_256 SHA3_384 SHA3_512 WHIRLPOOL GOST CRC32)

# The digest a side printed for the file, in lower case: the run of hex
# digits left once the file's name is taken out (coreutils and rhash print
# "HEX  FILE", openssl "ALG(FILE)= HEX", rhash's CRC32 "FILE HEX" after
# ";" comment lines that hold the file's size).
digest() {
  eval "$1" 2>/dev/null | awk -v f="$file" '/^;/ { next } { i = index($0, f); if (i) $0 = substr($0, 1, i - 1) substr($0, i + length(f))
    if (match($0, /[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]+/)) { print tolower(substr($0, RSTART, RLENGTH)); exit } }'
}

bl_begin
for a in "${algos[@]}"; do
  bl_group "$a"
  ours_cmd=$(printf '%q %q %q' "$tool" "$a" "$file")
  bl_side ours "$ours_cmd"
  want=$(digest "$ours_cmd")
  [ -n "$want" ] || { echo "$a: ours printed no digest" >&2; exit 1; }
  short=${want:0:16}; ((${#want} > 16)) && short+=...
  IFS='|' read -r -a list <<< "$(peers "$a")"
  for p in "${list[@]}"; do
    cmd=${p#*:}
    command -v "${cmd%% *}" > /dev/null || continue
    # A peer that lacks the algorithm (e.g. no legacy provider) is left out.
    eval "$cmd $(printf '%q' "$file")" > /dev/null 2>&1 || continue
    got=$(digest "$cmd $(printf '%q' "$file")")
    if [ "$got" != "$want" ]; then
      echo "$a: ${p%%:*} left out, its digest differs (ours $want, its ${got:-none})"
      continue
    fi
    bl_side "${p%%:*}" "$cmd $(printf '%q' "$file")"
    bl_work "${p%%:*}" "1 file, $mb MB each; digests equal ($short)"
  done
  ((${#bl_cmds[@]} > 1)) && bl_measure
done
bl_table "Hashing one $mb MB file, whole processes (seconds)"

# Every algorithm of the list that openssl has, from a file not in the page
# cache: before each run of either side, dd drops the
# file's pages (iflag=nocache, posix_fadvise DONTNEED), so both read it from
# the disk alike. fincore tells whether the drop took.
nocache() { printf 'dd if=%q iflag=nocache count=0 status=none && %s' "$file" "$1"; }
eval "$(nocache true)"
if command -v fincore > /dev/null; then
  echo
  echo "page cache after a drop: $(fincore -n -o RES "$file" 2>/dev/null || echo unknown) of $mb MB resident"
fi
if command -v openssl > /dev/null; then
  bl_begin
  for a in "${algos[@]}"; do
    ossl=$(peers "$a" | tr '|' '\n' | sed -n 's/^openssl dgst://p')
    [ -n "$ossl" ] || continue
    eval "$ossl $(printf '%q' "$file")" > /dev/null 2>&1 || continue
    bl_group "$a uncached"
    bl_side ours "$(nocache "$(printf '%q %q %q' "$tool" "$a" "$file")")"
    bl_side "openssl dgst" "$(nocache "$ossl $(printf '%q' "$file")")"
    bl_work "openssl dgst" "1 file, $mb MB each, read from the disk by both"
    bl_measure
  done
  bl_table "Hashing one $mb MB file not in the page cache, whole processes (seconds)"
fi
cat "$file" > /dev/null

# The same ratios for some rows from an independent measure: hyperfine, each
# side timed on its own (not interleaved), mean of 5 runs after one warm-up,
# on the same cores.
if command -v hyperfine > /dev/null && command -v jq > /dev/null; then
  echo
  echo "Independent measure (hyperfine, mean of 5 runs; ratio = peer / ours)"
  printf '%-12s %-14s %10s %10s %7s\n' algorithm peer "ours s" "peer s" ratio
  f=$(printf '%q' "$file")
  for row in "MD5|md5sum|md5sum $f" "MD5|openssl dgst|openssl dgst -md5 $f" "SHA1|openssl dgst|openssl dgst -sha1 $f" \
             "SHA256|sha256sum|sha256sum $f" "SHA256|openssl dgst|openssl dgst -sha256 $f" \
             "SHA512|openssl dgst|openssl dgst -sha512 $f" "CRC32|rhash|rhash --crc32 $f"; do
    IFS='|' read -r a label cmd <<< "$row"
    command -v "${cmd%% *}" > /dev/null || continue
    hyperfine -N -w 1 -r 5 --export-json "$work/hf.json" "$(printf '%q %q %q' "$tool" "$a" "$file")" "$cmd" \
      > /dev/null 2>&1 || { echo "$a $label: hyperfine failed"; continue; }
    jq -r --arg a "$a" --arg p "$label" '.results | "\($a)\t\($p)\t\(.[0].mean)\t\(.[1].mean)"' "$work/hf.json" |
      awk -F'\t' '{ printf "%-12s %-14s %10.4f %10.4f %7.2f\n", $1, $2, $3, $4, $4 / $3 }'
  done
  echo "load average: $(bl_load)"
fi
