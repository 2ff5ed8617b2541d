#!/usr/bin/env bash
# Lists each hostile file of bench/MakeHostileFile.cpp with the application's own start-up and
# tag-list window on the offscreen platform, and checks the bounds every input must keep: at most
# 600 MB of memory and 30 s. Most files claim gigabytes but are holes on disk.
# Usage: bench/hostile.sh [KIND...]   (default: every kind; make_hostile_file --list names them)
set -euo pipefail
cd "$(dirname "$0")/.."

max_mb=600
max_seconds=30
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANTWELL_BENCH=ON -DBRANTWELL_TESTS=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target make_hostile_file list_window > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kinds=("$@")
if [ ${#kinds[@]} -eq 0 ]; then
  mapfile -t kinds < <("$build/bench/make_hostile_file" --list | cut -f1)
fi

failed=0
printf '%-22s %9s %9s  %s\n' kind seconds "peak MB" outcome
for kind in "${kinds[@]}"; do
  file="$work/$kind.tif"
  "$build/bench/make_hostile_file" "$file" "$kind"
  status=0
  /usr/bin/time -f '%e %M' -o "$work/time" timeout $((max_seconds * 4)) \
    env QT_QPA_PLATFORM=offscreen "$build/bench/list_window" "$file" > /dev/null 2> "$work/stderr" || status=$?
  read -r seconds peak_kb < <(tail -n 1 "$work/time")
  outcome=$(grep -E '^(message|error|rows):' "$work/stderr" | head -n 2 | paste -sd ' ' -)
  peak_mb=$((peak_kb / 1024))
  verdict=""
  if [ "$peak_mb" -gt "$max_mb" ] || awk -v s="$seconds" -v m="$max_seconds" 'BEGIN {exit !(s > m)}' \
     || [ "$status" -gt 1 ]; then
    verdict="  BOUND BROKEN (exit $status)"
    failed=1
  fi
  printf '%-22s %9s %9s  %s%s\n' "$kind" "$seconds" "$peak_mb" "$outcome" "$verdict"
  rm -f "$file"
done
exit "$failed"
