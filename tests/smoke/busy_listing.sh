#!/usr/bin/env bash
# Runs the built application under a virtual X server on a file whose listing takes seconds: while
# the listing runs, the window must show striped rows with their text, and a close request must wait
# for the listing's end; then the window closes and the process ends by itself, without a failure.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE FILE-MAKER SCREENSHOT.ppm" >&2
  exit 2
fi
export app=$1 probe=$2 screenshot=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export file="$work/long listing.tif"
"$3" "$file" # a listing of seconds
unset QT_QPA_PLATFORM # the test suite runs on offscreen; this test needs the X server
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$app" "$file" &
  pid=$!
  if ! "$probe" --while-listing "$(basename "$file")" "$screenshot"; then
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  for _ in $(seq 600); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit $?
    fi
    sleep 0.1
  done
  echo "The application was still running 60 s after its window was asked to close" >&2
  kill "$pid"
  exit 1'
