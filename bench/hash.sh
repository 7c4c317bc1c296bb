#!/usr/bin/env bash
# Hash throughput beside its peers: every algorithm once on a 256 MB buffer and
# on a 256 MB file, then interleaved rounds on the same file of ours and of
# every peer that offers the algorithm (coreutils, openssl, rhash; the ones
# installed). A round runs ours, then each peer, so load from other work on
# the machine falls on both sides alike.
# Usage: bench/hash.sh BENCH_BUILD_DIR   (the folder holding bench/bench_hash)
#   HASH_BENCH_ROUNDS  rounds (default 5)
set -euo pipefail
bin="$1/bench/bench_hash"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
rounds=${HASH_BENCH_ROUNDS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/data.bin"
head -c $((256 * 1024 * 1024)) /dev/urandom > "$file"
cat "$file" > /dev/null   # every side reads from the page cache

HASH_BENCH_FILE="$file" "$bin" --benchmark_format=csv 2>/dev/null > "$work/all.csv"

# CSV: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...  -> MB/s (CPU time)
mbps() {
  awk -F, -v n="\"$2/" 'index($1, n) == 1 { printf "%.0f", $6 / 1048576 }' "$1"
}

echo "Throughput in MB/s, 256 MB, one run each"
printf '%-12s %10s %10s\n' algorithm buffer file
for name in MD5 SHA1 SHA224 SHA256 SHA384 SHA512 ADLER32 CRC32BZIP2 CRC32 CRC32REV MD2 MD4 RIPEMD RIPEMD128 \
            RIPEMD160 RIPEMD256 RIPEMD320 SHA3_224 SHA3_256 SHA3_384 SHA3_512 WHIRLPOOL GOST; do
  printf '%-12s %10s %10s\n' "$name" "$(mbps "$work/all.csv" "buffer/$name")" "$(mbps "$work/all.csv" "file/$name")"
done

# Our algorithm, then its peers as "label:command with options".
peers() {
  local legacy="openssl dgst -provider legacy -provider default"
  case "$1" in
    MD4) echo "openssl:$legacy -md4|rhash:rhash --md4" ;;
    MD5) echo "coreutils:md5sum|openssl:openssl dgst -md5|rhash:rhash --md5" ;;
    SHA1) echo "coreutils:sha1sum|openssl:openssl dgst -sha1|rhash:rhash --sha1" ;;
    SHA224|SHA256|SHA384|SHA512)
      local b=${1#SHA}; echo "coreutils:sha${b}sum|openssl:openssl dgst -sha$b|rhash:rhash --sha$b" ;;
    SHA3_*) local b=${1#SHA3_}; echo "openssl:openssl dgst -sha3-$b|rhash:rhash --sha3-$b" ;;
    RIPEMD160) echo "openssl:openssl dgst -ripemd160|rhash:rhash --ripemd160" ;;
    WHIRLPOOL) echo "openssl:$legacy -whirlpool|rhash:rhash --whirlpool" ;;
    GOST) echo "rhash:rhash --gost94" ;;
    CRC32) echo "rhash:rhash --crc32" ;;
  esac
}
algos=(MD4 MD5 SHA1 SHA224 SHA256 SHA384 SHA512 RIPEMD160 SHA3_224 SHA3_256 SHA3_384 SHA3_512 WHIRLPOOL GOST CRC32)
filter="file/($(IFS='|'; echo "${algos[*]}"))/"

# MB/s of CPU time (user + system), the clock the benchmark reports.
tool_mbps() {
  local t
  # shellcheck disable=SC2086
  t=$( { /usr/bin/time -f '%U %S' $1 "$file" > /dev/null; } 2>&1 | tail -n 1 | awk '{ print $1 + $2 }')
  awk -v s="$t" 'BEGIN { printf "%.0f", 256 / (s > 0 ? s : 0.001) }'
}

: > "$work/rounds.txt"   # round algo ours best bestlabel
for r in $(seq "$rounds"); do
  HASH_BENCH_FILE="$file" "$bin" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null > "$work/r.csv"
  for a in "${algos[@]}"; do
    ours=$(mbps "$work/r.csv" "file/$a")
    best=0; bestLabel=-
    IFS='|' read -r -a list <<< "$(peers "$a")"
    for p in "${list[@]}"; do
      label=${p%%:*}; cmd=${p#*:}
      command -v "${cmd%% *}" > /dev/null || continue
      v=$(tool_mbps "$cmd")
      if (( v > best )); then best=$v; bestLabel=$label; fi
    done
    echo "$r $a $ours $best $bestLabel" >> "$work/rounds.txt"
  done
done

echo
echo "Beside the fastest peer on the same file, $rounds interleaved rounds"
echo "(MB/s of CPU time; ratio = ours / fastest peer of the same round)"
printf '%-10s %10s %10s %-10s %8s %8s\n' algorithm "ours:med" "peer:med" peer "r:min" "r:med"
for a in "${algos[@]}"; do
  awk -v a="$a" '
    function med(x, n,   i, j, t) {
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (x[j] < x[i]) { t = x[i]; x[i] = x[j]; x[j] = t }
      return n % 2 ? x[(n - 1) / 2] : (x[n / 2 - 1] + x[n / 2]) / 2
    }
    BEGIN { n = 0 }
    $2 == a && $4 > 0 { o[n] = $3; p[n] = $4; r[n] = $3 / $4; l[$5]++; n++ }
    END {
      if (!n) exit
      best = ""; for (k in l) if (best == "" || l[k] > l[best]) best = k
      mn = r[0]; for (i = 1; i < n; i++) if (r[i] < mn) mn = r[i]
      printf "%-10s %10d %10d %-10s %8.2f %8.2f\n", a, med(o, n), med(p, n), best, mn, med(r, n)
    }' "$work/rounds.txt"
done
