#!/usr/bin/env bash
# On one generated file of 16 directories of 65,535 entries (about 1,050,000 rows), times three
# whole processes: the headless listing, the listing into a tag-list window on the offscreen
# platform, and `tiffdump FILE > /dev/null`; prints the medians, the ratios and the peak memory.
# Usage: bench/compare.sh [RUNS]   (default 5 runs of each; the median counts)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=build-bench
gui=OFF
if compgen -G "/usr/lib/*/cmake/Qt6/Qt6Config.cmake" > /dev/null; then
  gui=ON
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANTWELL_BENCH=ON -DBRANTWELL_TESTS=OFF \
  -DBRANTWELL_GUI="$gui" > /dev/null
cmake --build "$build" -j "$(nproc)" --target make_bench_file list_headless > /dev/null
# The window lister needs the application shell; without it the window time is reported unavailable.
rm -f "$build/bench/list_window"
if [ "$gui" = ON ]; then
  cmake --build "$build" -j "$(nproc)" --target list_window > "$build/list_window-build.log" 2>&1 || true
fi

file="$build/bench-16x65535.tif"
"$build/bench/make_bench_file" "$file"

# Prints "median_seconds peak_kilobytes" over the runs of one command; its output is discarded and
# its stderr kept for the outcome line.
measure() {
  local times=() peak=0 i seconds kb
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %M' -o "$build/last-time" "$@" > /dev/null 2> "$build/last-stderr"
    read -r seconds kb < "$build/last-time"
    times+=("$seconds")
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v peak="$peak" '{t[NR] = $1} END {print t[int((NR + 1) / 2)], peak}'
}

read -r headless headless_kb < <(measure "$build/bench/list_headless" "$file")
headless_outcome=$(tail -n 1 "$build/last-stderr")
window="" window_kb=""
if [ -x "$build/bench/list_window" ]; then
  read -r window window_kb < <(QT_QPA_PLATFORM=offscreen measure "$build/bench/list_window" "$file")
  window_outcome=$(tail -n 1 "$build/last-stderr")
fi
tiffdump_time="" tiffdump_kb=""
if command -v tiffdump > /dev/null; then
  read -r tiffdump_time tiffdump_kb < <(measure tiffdump "$file")
fi

mb() { awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb / 1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "File: $file ($(stat -c %s "$file") bytes), median of $runs runs each, whole processes"
echo "  headless listing:      ${headless} s, peak $(mb "$headless_kb")  [$headless_outcome]"
if [ -n "$window" ]; then
  echo "  listing into a window: ${window} s, peak $(mb "$window_kb")  [$window_outcome]"
else
  echo "  listing into a window: unavailable (the application shell is not built)"
fi
if [ -n "$tiffdump_time" ]; then
  echo "  tiffdump > /dev/null:  ${tiffdump_time} s, peak $(mb "$tiffdump_kb")"
  echo "tiffdump / headless:     $(ratio "$tiffdump_time" "$headless")x  (target: at least 3)"
else
  echo "  tiffdump: unavailable (not on PATH)"
fi
if [ -n "$window" ]; then
  echo "window / headless:       $(ratio "$window" "$headless")x  (target: at most 2)"
  echo "window peak memory:      $(mb "$window_kb")  (target: at most 250 MB)"
fi
