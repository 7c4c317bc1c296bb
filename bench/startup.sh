#!/usr/bin/env bash
# Start-up of the main window beside a bare wx frame, under Xvfb: time from
# process start to the window being mapped, and the resident memory one second
# later. One watcher process (map_watch) starts the program and waits for the
# X server's map event of its window, so no polling adds its own start-ups to
# both sides. Usage: startup.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-${BENCH_ROUNDS:-5}}
here=$(cd "$(dirname "$0")" && pwd)
tintlet="$build/app/tintlet"
bare="$build/bench/bare_frame"
[ -x "$tintlet" ] || { echo "no $tintlet; build the program first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run" >&2; exit 1; }
watch="$build/bench/map_watch"
mkdir -p "$build/bench"
if [ ! -x "$bare" ] || [ "$here/bare_frame.cpp" -nt "$bare" ]; then
  # shellcheck disable=SC2046
  g++ -O2 -o "$bare" "$here/bare_frame.cpp" $(wx-config --cxxflags --libs core,base)
fi
if [ ! -x "$watch" ] || [ "$here/map_watch.cpp" -nt "$watch" ]; then
  g++ -std=c++20 -O2 -Wall -Wextra -o "$watch" "$here/map_watch.cpp" -lX11
fi

# The measuring part runs inside one Xvfb server, server and programs on the
# same cores; settings go to a scratch folder so a user's stored list or
# settings do not change the figures. Rounds start both programs in turn (the
# order flipping each round). Ratio = bare frame's time / ours (above 1: ours
# faster; ours opens a whole main window, so it cannot beat a bare frame).
inner=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -f "$inner"; rm -rf "$scratch"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
source "$HERE/bench_lib.sh"
# Seconds from start to the window being mapped; the resident memory one
# second later goes to $rss_file.
measure() { # TITLE PROGRAM
  local title=$1 prog=$2 t pid wpid
  # A program that ends, or shows nothing within a minute, fails the run.
  "$WATCH" "$title" 60 "$prog" >"$fifo" 2>"$err_file" &
  wpid=$!
  if ! read -r t pid <"$fifo"; then
    wait "$wpid" 2>/dev/null || true
    echo "$title: no window; its messages:" >&2
    cat "$err_file" >&2
    return 1
  fi
  sleep 1
  awk -v n="$title" '/^VmRSS/ {print n "\t" $2}' "/proc/$pid/status" >> "$rss_file"
  kill "$pid"; wait "$wpid" 2>/dev/null || true
  echo "$t"
}
rss_file=$(mktemp)
err_file=$(mktemp)
fifo=$(mktemp -u)
mkfifo "$fifo"
# One untimed start of each first: files, fonts and the server warm.
measure "Bare Frame" "$BARE" >/dev/null
measure "Tintlet - Quorlen" "$TINTLET" >/dev/null
: > "$rss_file"
bl_begin
for ((r = 0; r < bl_rounds; r++)); do
  if ((r % 2)); then
    o=$(measure "Tintlet - Quorlen" "$TINTLET"); b=$(measure "Bare Frame" "$BARE")
  else
    b=$(measure "Bare Frame" "$BARE"); o=$(measure "Tintlet - Quorlen" "$TINTLET")
  fi
  printf 'window mapped\tbare wx frame\t%d\t%s\t%s\n' "$r" "$o" "$b" >> "$bl_pairs"
done
bl_group_name="window mapped"
bl_work "bare wx frame" "each side: 1 untimed start, then its titled window mapped in all $bl_rounds rounds"
bl_table "Start-up to the mapped main window, under Xvfb (ms)" ms
awk -F'\t' '{ s[$1] = s[$1] " " $2 } END { for (k in s) printf "RSS KiB one second after mapping, %s:%s\n", k, s[k] }' \
  "$rss_file" | sort
rm -f "$rss_file" "$err_file" "$fifo"
INNER
# shellcheck source=bench/bench_lib.sh
source "$here/bench_lib.sh"
BENCH_ROUNDS=$runs HERE=$here BARE=$bare TINTLET=$tintlet WATCH=$watch XDG_CONFIG_HOME=$scratch \
  taskset -c "$BENCH_CPUS" xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" bash "$inner"
