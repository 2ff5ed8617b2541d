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

# The commands take turns, run after run, so that a slow spell of the machine falls on all of them
# alike. Each run records "seconds peak_kilobytes"; the command's stderr is kept for its outcome.
names=(headless)
commands=("$build/bench/list_headless \"$file\"")
if [ -x "$build/bench/list_window" ]; then
  names+=(window)
  commands+=("QT_QPA_PLATFORM=offscreen $build/bench/list_window \"$file\"")
fi
if command -v tiffdump > /dev/null; then
  names+=(tiffdump)
  commands+=("tiffdump \"$file\"")
fi
for name in "${names[@]}"; do : > "$build/times-$name"; done
for ((run = 0; run < runs; run++)); do
  for i in "${!names[@]}"; do
    /usr/bin/time -f '%e %M' -a -o "$build/times-${names[i]}" \
      bash -c "${commands[i]}" > /dev/null 2> "$build/stderr-${names[i]}"
  done
done

# "median_seconds peak_kilobytes" of one command's runs.
summary() { sort -n "$build/times-$1" | awk '{t[NR] = $1; if ($2 > peak) peak = $2} END {print t[int((NR + 1) / 2)], peak}'; }
outcome() { tail -n 1 "$build/stderr-$1"; }

read -r headless headless_kb < <(summary headless)
window="" window_kb="" tiffdump_time="" tiffdump_kb=""
[ -x "$build/bench/list_window" ] && read -r window window_kb < <(summary window)
command -v tiffdump > /dev/null && read -r tiffdump_time tiffdump_kb < <(summary tiffdump)

mb() { awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb / 1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "File: $file ($(stat -c %s "$file") bytes), median of $runs runs each, whole processes"
echo "  headless listing:      ${headless} s, peak $(mb "$headless_kb")  [$(outcome headless)]"
if [ -n "$window" ]; then
  echo "  listing into a window: ${window} s, peak $(mb "$window_kb")  [$(outcome window)]"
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
