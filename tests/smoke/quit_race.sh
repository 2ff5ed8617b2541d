#!/usr/bin/env bash
# Ctrl+Q in the running application during a long listing, with a slow file and a small one handed
# over during it, while later starts keep coming, every 40 to 250 ms, before and after the key. The
# quit ends every listing, the waiting ones of the files handed over included, and the process within
# half a second of the key. Every start ends with status 0 or stays and shows its file itself; one
# made once the application has had time to see the key ($seen after it) and ended with status 0
# must have handed its file to a process that stays and shows it: answered ok by the quitting one,
# it would be lost. The system tells of each opening of a file (open_watch): none of a file of a
# start that went on alone is opened by the quitting application as well.
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE FILE-MAKER OPEN-WATCH SAMPLE" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
"$3" "$work/files/long.tif" # listings of seconds
"$3" "$work/files/slow.tif"
cp "$5" "$work/files/small.tif"
# The pauses before each start, in ms; Ctrl+Q comes after the sixth start.
export pauses="40 120 250 80 160 40 200 100 60 250 140 40 180 90 220 50"
for i in $(seq 16); do
  cp "$5" "$work/files/r$i.tif"
done

export app=$1 probe=$2 watch=$4 files=$work/files work
export TMPDIR=$work # an endpoint of the test's own
unset XDG_RUNTIME_DIR QT_QPA_PLATFORM # the test suite runs on offscreen; this needs the X server
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  running= watcher= starts=() made=()
  trap "kill -9 \$running \$watcher \${starts[*]} 2>/dev/null || true" EXIT
  fail() { echo "$*" >&2; exit 1; }
  milliseconds() { echo $(($(date +%s%N) / 1000000)); }
  listing_open() {
    ls -l "/proc/$running/fd" 2>/dev/null | grep -qF -- "-> $files/long.tif"
  }
  seen=100 # ms from the key to a yield of the listing that sees it, with room

  "$watch" "$files" > "$work/opened" &
  watcher=$!
  for _ in $(seq 100); do grep -qx ready "$work/opened" && break; sleep 0.05; done
  grep -qx ready "$work/opened" || fail "the watch on the files folder did not start"

  "$app" "$files/long.tif" 2>/dev/null &
  running=$!
  for _ in $(seq 200); do listing_open && break; sleep 0.1; done
  listing_open || fail "the long listing did not start"
  (cd "$files" && "$app" slow.tif && "$app" small.tif) || fail "a start during the listing did not hand over"
  first=$running

  i=0
  for pause in $pauses; do
    i=$((i + 1))
    sleep "$(printf "0.%03d" "$pause")"
    made[$i]=$(milliseconds)
    (cd "$files" && "$app" "r$i.tif" 2>>"$work/starts.err"; echo $? > "$work/end.$i") &
    starts+=($!)
    if [ $i = 6 ]; then
      "$probe" --stops quit long.tif Brantwell > "$work/quit.out" 2>&1 &
      quit=$!
    fi
  done
  quit_status=0
  wait $quit || quit_status=$?
  cat "$work/quit.out"
  pressed=$(sed -n "s/^Ctrl+Q made at \([0-9]*\) ms$/\1/p" "$work/quit.out")
  [ -n "$pressed" ] || fail "Ctrl+Q was not pressed"

  # A start waits 7 s at most; one that stays has its window by then.
  sleep 9
  lost=0 stayed=0 handed=0
  for i in $(seq 16); do
    if [ ! -s "$work/end.$i" ]; then
      stayed=$((stayed + 1))
      "$probe" --where "r$i.tif" > /dev/null || fail "r$i.tif: its start stays but shows no window of it"
      [ "$(grep -cx "r$i.tif" "$work/opened")" = 1 ] || fail "r$i.tif: opened elsewhere too"
      continue
    fi
    status=$(cat "$work/end.$i")
    [ "$status" = 0 ] || fail "the start of r$i.tif ended with status $status"
    handed=$((handed + 1))
    [ ${made[$i]} -gt $((pressed + seen)) ] || continue # it may have come before the key was seen
    where=$("$probe" --where "r$i.tif" 2>/dev/null) || where=
    if [ -z "$where" ] || [ "${where%% *}" = $first ]; then
      lost=$((lost + 1))
      echo "  r$i.tif: made $((made[$i] - pressed)) ms after Ctrl+Q, answered ok and shown by no process that stays" >&2
    fi
  done
  echo "  16 starts around Ctrl+Q: $handed handed over, $stayed went on by themselves;" \
       "$lost made after the key, answered ok and lost"
  [ $lost = 0 ] || fail "$lost starts were answered ok after Ctrl+Q and their files never shown"
  [ $quit_status = 0 ] || fail "Ctrl+Q did not end the application within half a second"
'
