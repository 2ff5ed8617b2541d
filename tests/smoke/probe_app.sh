#!/usr/bin/env bash
# Runs the application on a file under a virtual X server, lets the window probe look at its window
# (the probe closes the window when it is done), and then waits for the process to end by itself.
# Usage: probe_app.sh APPLICATION FILE SECONDS PROBE [PROBE-ARGUMENTS...]
#   SECONDS: how long the process may take to end after the probe; its exit status is the result.
set -euo pipefail
export app=$1 file=$2 seconds=$3
shift 3
unset QT_QPA_PLATFORM # the test suite runs on offscreen; this needs the X server
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$app" "$file" &
  pid=$!
  if ! "$@"; then
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit $?
    fi
    sleep 0.1
  done
  echo "The application was still running $seconds s after the probe had closed its window" >&2
  kill "$pid"
  exit 1' _ "$@"
