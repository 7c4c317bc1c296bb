# Shared steps of the file-information benchmarks (sourced, not run):
# install the peer tools, fill a folder with copies of samples, time our
# in-process pass and a peer's whole command, print a ratio row.
# Expects $reps (repetitions) to be set by the caller.

# Installs the given Debian packages when missing (test-only peers).
fib_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# fib_copies DEST COUNT SAMPLE...: COUNT numbered copies of the samples in
# turn, then read once so every side reads from the page cache.
fib_copies() {
  local dest=$1 count=$2; shift 2
  local samples=("$@") i s
  for ((i = 0; i < count; i++)); do
    s=${samples[$((i % ${#samples[@]}))]}
    cp "$s" "$dest/$(printf '%04d' "$i")-$(basename "$s")"
  done
  cat "$dest"/* > /dev/null
}

# fib_ours BIN [FILTER]: median real time in seconds of one in-process pass,
# from a Google Benchmark binary (its folder variable set by the caller).
fib_ours() {
  local filter=()
  [ -n "${2:-}" ] && filter=(--benchmark_filter="^$2/")
  "$1" "${filter[@]}" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { t = $3; u = $5; gsub(/"/, "", u);
      f = (u == "ms") ? 1e-3 : (u == "us") ? 1e-6 : (u == "ns") ? 1e-9 : 1; printf "%.6f", t * f }'
}

# fib_cmd_s CMD...: median wall time of $reps runs of a whole command.
fib_cmd_s() {
  local times=() t0 t1
  for _ in $(seq "$reps"); do
    t0=$(date +%s.%N); "$@" > /dev/null 2>&1 || true; t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((reps + 1) / 2))p"
}

# fib_row NAME FILES SECONDS OURS_SECONDS: one line of the ratio table.
fib_row() {
  awk -v n="$1" -v c="$2" -v s="$3" -v o="$4" \
    'BEGIN { printf "%-36s %6d %10.3f %12.0f %10.1f\n", n, c, s, c / s, s / o }'
}
fib_header() { printf '%-36s %6s %10s %12s %10s\n' reader files seconds files/s "ours ×"; }
