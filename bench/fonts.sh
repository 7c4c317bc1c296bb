#!/bin/bash
# Runs the font benchmark under Xvfb (1600x1000, 24 bit) on this machine's fonts.
# Usage: bench/fonts.sh <bench build folder>
set -eu
BUILD=${1:?bench build folder}
exec xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" "$BUILD/bench/bench_fonts" --benchmark_min_time=0.5
