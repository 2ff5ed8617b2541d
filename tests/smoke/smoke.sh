#!/usr/bin/env bash
# Runs the built application under a virtual X server with a sample file: the file's window must
# show striped rows, and the process must end by itself once that window has been closed.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE SAMPLE SCREENSHOT.ppm" >&2
  exit 2
fi
export app=$1 probe=$2 sample=$3 screenshot=$4
unset QT_QPA_PLATFORM # the test suite runs on offscreen; this test needs the X server
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$app" "$sample" &
  pid=$!
  if ! "$probe" "$(basename "$sample")" "$screenshot"; then
    kill "$pid"
    exit 1
  fi
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit $?
    fi
    sleep 0.1
  done
  echo "The application was still running 10 s after its last window closed" >&2
  kill "$pid"
  exit 1'
