#!/usr/bin/env bash
# Image information of a folder of 1,000 mixed images (copies of the
# committed samples) in one process, beside exiftool -fast and ImageMagick's
# identify -ping over the same folder in the same run. Files per second and
# the ratios.
# Usage: bench/imageinfo.sh BENCH_BUILD_DIR   (the folder holding bench/bench_imageinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$1/bench/bench_imageinfo"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
reps=${IMAGE_BENCH_REPS:-3}
count=${IMAGE_BENCH_FILES:-1000}

# The tools to compare against are test-only: installed here when missing.
missing=()
for p in imagemagick libimage-exiftool-perl; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t samples < <(find "$root/tests/data/fileinfo/image" -type f | sort)
for ((i = 0; i < count; i++)); do
  s=${samples[$((i % ${#samples[@]}))]}
  cp "$s" "$work/$(printf '%04d' "$i")-$(basename "$s")"
done
cat "$work"/* > /dev/null  # every side reads from the page cache

# Ours: median real time of one pass over the folder.
ours_s=$(IMAGE_BENCH_DIR="$work" "$bin" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"$/ { t = $3; u = $5; gsub(/"/, "", u);
    f = (u == "ms") ? 1e-3 : (u == "us") ? 1e-6 : (u == "ns") ? 1e-9 : 1; printf "%.6f", t * f }')

# A whole command over the folder: median wall time of $reps runs.
cmd_s() {
  local times=()
  for _ in $(seq "$reps"); do
    local t0 t1
    t0=$(date +%s.%N); "$@" > /dev/null 2>&1 || true; t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((reps + 1) / 2))p"
}
ex_s=$(cmd_s exiftool -fast -q "$work")
# Debian's identify by its versioned name, so no other one on PATH is taken.
id_s=$(cmd_s /usr/bin/identify-im6.q16 -ping "$work"/*)

echo "Image information of $count files (median of $reps; page cache warm)"
printf '%-28s %10s %12s %10s\n' reader seconds files/s "ours ×"
row() { awk -v n="$1" -v s="$2" -v o="$ours_s" -v c="$count" \
  'BEGIN { printf "%-28s %10.3f %12.0f %10.1f\n", n, s, c / s, s / o }'; }
row "TImageInfo (in process)" "$ours_s"
row "exiftool -fast" "$ex_s"
row "identify -ping" "$id_s"
echo "(\"ours ×\": how many times faster TImageInfo is; the tools' times include their start-up)"
