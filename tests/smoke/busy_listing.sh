#!/usr/bin/env bash
# Runs the built application under a virtual X server on files whose listings take seconds. While a
# listing runs, the window must show striped rows with their text; its close request, or Ctrl+Q, must
# stop the listing with no message and be done within half a second, and then the process ends by
# itself. Also on a file whose listing would end with the message of its row bound. Last, a listing
# that reaches its read bound soon must end with its message, standing for its window.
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
bash "$(dirname "$0")/probe_app.sh" "$app" "$file" 10 "$probe" --while-listing "$(basename "$file")" "$screenshot"

bounded="$work/row bound.tif"
"$3" --row-bound "$bounded" # seconds too, then the message of its bound
for listed in "$file" "$bounded"; do
  for request in close quit; do
    # A message would be titled with the application's name.
    bash "$(dirname "$0")/probe_app.sh" "$app" "$listed" 10 "$probe" --stops "$request" "$(basename "$listed")" Brantwell
  done
done

read_bound="$work/read bound.tif"
"$3" --read-bound "$read_bound"
bash "$(dirname "$0")/probe_app.sh" "$app" "$read_bound" 10 "$probe" --message "$(basename "$read_bound")" Brantwell
