#!/usr/bin/env bash
# Runs the built application under a virtual X server with a sample file: the file's window must
# show striped rows, and the process must end by itself once that window has been closed.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE SAMPLE SCREENSHOT.ppm" >&2
  exit 2
fi
app=$1 probe=$2 sample=$3 screenshot=$4
exec bash "$(dirname "$0")/probe_app.sh" "$app" "$sample" 10 "$probe" "$(basename "$sample")" "$screenshot"
