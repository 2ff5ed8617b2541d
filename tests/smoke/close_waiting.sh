#!/usr/bin/env bash
# Closing the listed window while two more slow files wait to be opened, on a virtual X server: the
# two are named on the same start, or handed over by a later start during the listing. One second
# into the listing, Ctrl+W or the close button must stop it and take the window away within half a
# second, and the two waiting files must then open, in their order: a close drops nothing.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE FILE-MAKER OPEN-WATCH" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
for name in long first second; do
  "$3" "$work/files/$name.tif" # each a listing of seconds
done

export app=$(realpath "$1") probe=$(realpath "$2") watch=$(realpath "$4") files=$work/files work
export TMPDIR=$work # an endpoint of the test's own
unset XDG_RUNTIME_DIR QT_QPA_PLATFORM # the test suite runs on offscreen; this needs the X server
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  running= watcher=
  trap "kill -9 \$running \$watcher 2>/dev/null || true" EXIT
  fail() { echo "$*" >&2; exit 1; }
  listing_open() {
    ls -l "/proc/$running/fd" 2>/dev/null | grep -qF -- "-> $files/long.tif"
  }
  # TITLE: waits for the window of the running application to show.
  await_window() {
    local where
    where=$("$probe" --where "$1") || fail "no window $1"
    [ "${where%% *}" = "$running" ] || fail "window $1 is not the running application'"'"'s: $where"
  }

  for start in named handed; do
    for request in ctrl-w close; do
      : > "$work/opened"
      "$watch" "$files" > "$work/opened" &
      watcher=$!
      for _ in $(seq 100); do grep -qx ready "$work/opened" && break; sleep 0.05; done
      grep -qx ready "$work/opened" || fail "the watch on the files folder did not start"

      if [ $start = named ]; then
        (cd "$files" && exec "$app" long.tif first.tif second.tif) 2>>"$work/app.err" &
        running=$!
      else
        (cd "$files" && exec "$app" long.tif) 2>>"$work/app.err" &
        running=$!
      fi
      for _ in $(seq 200); do listing_open && break; sleep 0.1; done
      listing_open || fail "the long listing did not start: $(cat "$work/app.err")"
      if [ $start = handed ]; then
        (cd "$files" && "$app" first.tif second.tif) || fail "a start during the listing did not hand over"
      fi
      await_window long.tif
      sleep 1
      "$probe" --stops $request long.tif Brantwell > "$work/stop.out" 2>&1 || {
        cat "$work/stop.out" >&2
        fail "$start files waiting, $request: the listed window did not go within half a second"
      }
      took=$(sed -n "s/^.* done in \([0-9]*\) ms$/\1/p" "$work/stop.out")
      await_window first.tif
      await_window second.tif # once the first file has been listed
      opened=$(grep -vx ready "$work/opened" | awk "!seen[\$0]++" | tr "\n" " ")
      [ "$opened" = "long.tif first.tif second.tif " ] || fail "$start, $request: files opened in the order $opened"
      echo "  $start files waiting, $request: the window went in $took ms; then opened: $opened"
      kill -9 $running $watcher
      wait $running $watcher 2>/dev/null || true
      running= watcher=
    done
  done
'
