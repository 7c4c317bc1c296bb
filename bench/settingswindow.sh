#!/bin/bash
# Runs the settings window benchmark under Xvfb (1600x1000, 24 bit, 96 dpi).
# Usage: bench/settingswindow.sh <bench build folder>
set -eu
BUILD=${1:?bench build folder}
exec xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" "$BUILD/bench/bench_settingswindow"
