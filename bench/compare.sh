#!/usr/bin/env bash
# Times whole processes on two generated files and prints the times, the ratios and peak memory:
#   mixed:         16 directories of 65,535 entries (SHORT, LONG, ASCII, RATIONAL, Exif and GPS walks)
#   like-for-like: 32 directories of 32,768 entries that tiffdump and the listing both list in full
# Each file is listed headless (bench/list_headless), into a tag-list window on the offscreen platform
# (bench/list_window) and by `tiffdump FILE > /dev/null`. Then the application itself, on a virtual
# X server, lists a file that reaches the 4,000,000-row bound, for its peak memory.
# Usage: bench/compare.sh [RUNS]   (default 5 runs of each, taking turns; the best run counts, as a
# slow spell of a shared machine only ever adds time; the median is printed beside it)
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
cmake --build "$build" -j "$(nproc)" --target make_bench_file make_hostile_file list_headless > /dev/null
# The window lister needs the application shell; without it the window time is reported unavailable.
rm -f "$build/bench/list_window"
if [ "$gui" = ON ]; then
  cmake --build "$build" -j "$(nproc)" --target list_window brantwell > "$build/list_window-build.log" 2>&1 || true
fi

mixed="$build/bench-mixed.tif"
likeforlike="$build/bench-like-for-like.tif"
"$build/bench/make_bench_file" "$mixed"
"$build/bench/make_bench_file" "$likeforlike" like-for-like

mb() { awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb / 1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

# Lists FILE with each command, RUNS times in turn, so that a slow spell of the machine falls on all
# of them alike; leaves "best_seconds median_seconds peak_kilobytes" in $build/summary-NAME.
measure() {
  local file=$1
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
      # Wall time to the millisecond (time's own is in hundredths); peak memory from time.
      local start end
      start=$(date +%s%N)
      /usr/bin/time -f '%M' -o "$build/peak" bash -c "${commands[i]}" > /dev/null 2> "$build/stderr-${names[i]}"
      end=$(date +%s%N)
      echo "$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.3f", (e - s) / 1e9}') $(tail -n 1 "$build/peak")" \
        >> "$build/times-${names[i]}"
    done
  done
  for name in "${names[@]}"; do
    sort -n "$build/times-$name" | awk '{t[NR] = $1; if ($2 > peak) peak = $2} END {print t[1], t[int((NR + 1) / 2)], peak}' \
      > "$build/summary-$name"
  done
}

report() {
  local label=$1 file=$2 tiffdump_target=$3
  measure "$file"
  local headless headless_median headless_kb window="" window_median window_kb="" td="" td_median td_kb=""
  read -r headless headless_median headless_kb < "$build/summary-headless"
  [ -x "$build/bench/list_window" ] && read -r window window_median window_kb < "$build/summary-window"
  command -v tiffdump > /dev/null && read -r td td_median td_kb < "$build/summary-tiffdump"
  echo "$label: $file ($(stat -c %s "$file") bytes), best of $runs runs each (median in brackets), whole processes"
  echo "  headless listing:      ${headless} s (${headless_median}), peak $(mb "$headless_kb")  [$(tail -n 1 "$build/stderr-headless")]"
  if [ -n "$window" ]; then
    echo "  listing into a window: ${window} s (${window_median}), peak $(mb "$window_kb")  [$(tail -n 1 "$build/stderr-window")]"
  else
    echo "  listing into a window: unavailable (the application shell is not built)"
  fi
  if [ -n "$td" ]; then
    echo "  tiffdump > /dev/null:  ${td} s (${td_median}), peak $(mb "$td_kb")"
    echo "  tiffdump / headless:   $(ratio "$td" "$headless")x  (target: at least $tiffdump_target)"
  else
    echo "  tiffdump: unavailable (not on PATH)"
  fi
  if [ -n "$window" ]; then
    echo "  window / headless:     $(ratio "$window" "$headless")x  (target: at most 1.5)"
    echo "  window peak memory:    $(mb "$window_kb")  (target: at most 120 MB)"
  fi
}

report "Mixed file" "$mixed" 3
echo
report "Like-for-like file" "$likeforlike" 4

# The application on a virtual X server with a file that reaches the row bound: once the listing
# has ended (the process stops using the processor: it waits on the bound's message), its peak
# resident memory is read and it is ended.
app="$build/src/brantwell"
if [ -x "$app" ] && command -v xvfb-run > /dev/null; then
  capfile="$build/bench-row-cap.tif"
  "$build/bench/make_hostile_file" "$capfile" row-cap
  echo
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" "$2" > /dev/null 2>&1 &
    pid=$!
    start=$(date +%s.%N)
    last=-1
    while sleep 0.5; do
      cpu=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
      [ "$cpu" = "$last" ] && break
      last=$cpu
    done
    end=$(date +%s.%N)
    peak=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
    kill $pid
    awk -v s="$start" -v e="$end" -v kb="$peak" \
      "BEGIN {printf \"Application at the 4,000,000-row bound: %.1f s to the end of the listing (0.5 s resolution), peak %.1f MB  (target: at most 200 MB)\n\", e - s - 0.5, kb / 1024}"
  ' _ "$app" "$capfile"
  rm -f "$capfile"
fi
