#!/usr/bin/env bash
# Reading the screen beside the raw X request it rests on (XGetImage of the
# whole screen; XGetImage of one pixel beside the live sample), timed in one
# client process in alternating blocks of calls (bench/tool_pick). The X
# server (Xvfb, 1600x1000, 24 bit) runs on the first core of BENCH_CPUS and
# the client on the second, both sides alike. Ratio = raw X time / ours
# (above 1: ours faster); ours converts the pixels, so it cannot beat the raw
# request it makes. Then the picking window's own figures (bench_pick).
# Usage: bench/pick.sh BENCH_BUILD_DIR   (the folder holding bench/tool_pick)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_pick"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
IFS=, read -r server client _ <<< "$BENCH_CPUS,"
[ -n "$client" ] || client=$server

bl_begin
taskset -c "$server" xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" \
  taskset -c "$client" "$tool" "$bl_rounds" >> "$bl_pairs"
BENCH_CPUS="$server (server), $client (client)" bl_table "Reading the screen, 1600x1000 (ms per call)" ms

# The picking window alone: no peer, absolute figures.
if [ -x "$1/bench/bench_pick" ]; then
  echo
  taskset -c "$server" xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" \
    taskset -c "$client" "$1/bench/bench_pick" --benchmark_min_time=0.5
fi
