#!/usr/bin/env bash
# Runs the built application under a virtual X server on a file whose listing takes seconds: while
# the listing runs, the window must show striped rows with their text, and a close request must wait
# for the listing's end; then the window closes and the process ends by itself, without a failure.
# Then on a file whose listing ends with the message of its row bound: a close request, and in a
# second run Ctrl+Q, made while it runs must wait for that message and be done once it is dismissed.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE FILE-MAKER SCREENSHOT.ppm" >&2
  exit 2
fi
app=$1 probe=$2 screenshot=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/long listing.tif"
"$3" "$file" # a listing of seconds
bash "$(dirname "$0")/probe_app.sh" "$app" "$file" 60 "$probe" --while-listing "$(basename "$file")" "$screenshot"

bounded="$work/row bound.tif"
"$3" --row-bound "$bounded" # seconds too: the probe makes its request well before the message
for request in close quit; do
  # The message is titled with the application's name.
  bash "$(dirname "$0")/probe_app.sh" "$app" "$bounded" 10 "$probe" --before-message "$request" \
    "$(basename "$bounded")" Brantwell
done
