#!/usr/bin/env bash
# Starts the built application again while it runs, under a virtual X server. A later start hands
# its files (named relative to its own folder) to the running application and ends with status 0;
# the running one opens them in windows placed by its own window counter, a name that is not UTF-8
# included, and, while it lists a long file, only once that listing has ended. A start without files
# brings it to the front; bad messages are refused and leave it answering; and a socket left by a
# killed application does not stop the next start from becoming the running one. A start that gets
# no answer from a stopped application opens its file itself, and the application, let go, does not
# open it too. Names that the toolkit would take as its own options open as files. A burst of starts
# beside busy loops all hand over: one process, one window per file.
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 APPLICATION WINDOW-PROBE FILE-MAKER HAND-OVER-CLIENT SAMPLE" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
for name in first.tif second.tif fourth.tif $'caf\xe9.tif'; do
  cp "$5" "$work/files/$name"
done
"$3" "$work/files/long.tif" # a listing of seconds, many times as long as a start
mkdir "$work/files/burst"
for i in $(seq 60); do
  cp "$5" "$work/files/burst/n$i.tif"
done
cp "$5" "$work/files/frozen.tif"
mkdir "$work/files/options" # names that the toolkit would take as its own options
for name in -reverse -platform x.tif -title y.tif; do
  cp "$5" "$work/files/options/$name"
done

export app=$1 probe=$2 client=$4 files=$work/files work
export latin=$'caf\xe9.tif' latin_title=$'caf\xc3\xa9.tif' # the title shows the byte decoded as Latin-1
# The endpoint's folder is the test's own, so that no other run of the application meets this one.
export TMPDIR=$work
unset XDG_RUNTIME_DIR QT_QPA_PLATFORM # the test suite runs on offscreen; this needs the X server
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  running= others=()
  trap "kill -9 \$running \${others[*]} 2>/dev/null || true" EXIT
  fail() { echo "$*" >&2; exit 1; }
  milliseconds() { echo $(($(date +%s%N) / 1000000)); }
  since=$(milliseconds)
  section() { echo "[$(($(milliseconds) - since)) ms] $*"; }

  # TITLE LEFT TOP: the window is there, in the running application, at that place.
  expect_window() {
    local where
    where=$("$probe" --where "$1") || fail "no window $1"
    [ "$where" = "$running $2 $3" ] || fail "window $1: process, left, top are $where; expected $running $2 $3"
  }
  # A later start from the files folder, which must hand over and end with status 0.
  start_again() {
    (cd "$files" && "$app" "$@") || fail "a start with $* ended with status $?"
  }
  listing_open() {
    ls -l "/proc/$running/fd" 2>/dev/null | grep -qF -- "-> $files/long.tif"
  }

  section "Two starts: one process, two windows by one counter"
  "$app" "$files/first.tif" 2>/dev/null &
  running=$!
  expect_window first.tif 0 44
  start_again second.tif
  expect_window second.tif 10 66

  section "A name that is not UTF-8"
  start_again "$latin"
  expect_window "$latin_title" 20 88

  section "A start without files brings the running application to the front"
  "$probe" --front "$latin_title" "$app" || fail "not brought to the front"

  section "Bad messages are refused and the application goes on answering"
  "$client" || fail "a bad message was not refused"
  start_again fourth.tif
  expect_window fourth.tif 30 110

  section "A start while the running application is stopped opens its file itself, and only there"
  kill -STOP $running
  began=$(milliseconds)
  (cd "$files" && exec "$app" frozen.tif 2>"$work/frozen.err") &
  alone=$!
  others+=($alone)
  where=$("$probe" --where frozen.tif) || fail "the start that got no answer opened no window"
  echo "  its own window after $(($(milliseconds) - began)) ms"
  [ "${where%% *}" = "$alone" ] || fail "frozen.tif: window of process ${where%% *}; expected the start, $alone"
  kill -CONT $running
  start_again fourth.tif # read after the message of the start that gave up
  [ "$("$probe" --titles | grep -c " frozen.tif\$")" = 1 ] || fail "frozen.tif opened twice"
  grep -q "did not answer in time" "$work/frozen.err" || fail "the start said: $(cat "$work/frozen.err")"
  kill $alone
  wait $alone 2>/dev/null || true

  section "A socket left by a killed application is taken over"
  kill -9 $running
  wait $running 2>/dev/null || true
  ls "$TMPDIR"/brantwell-*/brantwell-* > /dev/null || fail "the killed application left no socket"
  "$app" "$files/first.tif" 2>/dev/null &
  running=$!
  expect_window first.tif 0 44
  start_again second.tif
  expect_window second.tif 10 66
  kill -9 $running
  wait $running 2>/dev/null || true

  section "A file handed over during a long listing opens once the listing has ended"
  "$app" "$files/long.tif" 2>/dev/null &
  running=$!
  for _ in $(seq 200); do listing_open && break; sleep 0.1; done
  listing_open || fail "the long listing did not start"
  start_again second.tif
  listing_open || fail "the start waited for the listing to end"
  expect_window second.tif 10 66
  ! listing_open || fail "the file opened while the listing ran"
  kill -9 $running
  wait $running 2>/dev/null || true

  section "Names that the toolkit would take as its options open as files, at start-up and handed over"
  (cd "$files/options" && exec "$app" -reverse -platform x.tif 2>/dev/null) &
  running=$!
  expect_window -reverse 0 44
  expect_window -platform 10 66
  expect_window x.tif 20 88
  (cd "$files/options" && "$app" -title y.tif) || fail "a start with -title y.tif ended with status $?"
  expect_window -title 30 110
  expect_window y.tif 40 132
  kill -9 $running
  wait $running 2>/dev/null || true

  section "A burst of 60 starts beside 8 busy loops: each hands over, one window per file"
  "$app" 2>/dev/null &
  running=$!
  "$probe" --where Brantwell > /dev/null || fail "the application did not start"
  busy=()
  for _ in $(seq 8); do
    (while :; do :; done) &
    busy+=($!)
  done
  others+=("${busy[@]}")
  began=$(milliseconds)
  starts=()
  for i in $(seq 60); do
    (cd "$files/burst" && exec "$app" "n$i.tif" 2>>"$work/burst.err") &
    starts+=($!)
  done
  others+=("${starts[@]}")
  # A start that went on by itself would stay: the watchdog ends it, and the wait below says so.
  # In short steps, so that nothing of it outlasts its end by more than a step.
  (for _ in $(seq 450); do sleep 0.1; done; kill -9 "${starts[@]}") >/dev/null 2>&1 &
  watchdog=$!
  failed=0
  for start in "${starts[@]}"; do
    wait $start || failed=$((failed + 1))
  done
  ended=$(milliseconds)
  kill $watchdog "${busy[@]}" 2>/dev/null || true
  echo "  60 starts ended after $((ended - began)) ms, $failed of them not by handing over"
  [ $failed = 0 ] || fail "$failed starts did not hand over: $(sort "$work/burst.err" | uniq -c)"
  ! grep -v "^QStandardPaths" "$work/burst.err" || fail "starts said the above"
  for _ in $(seq 300); do
    [ "$("$probe" --titles | grep -c " n[0-9]*\.tif\$")" -ge 60 ] && break
    sleep 0.1
  done
  shown=$("$probe" --titles | grep " n[0-9]*\.tif\$" | sort)
  echo "  $(echo "$shown" | grep -c .) windows after $(($(milliseconds) - began)) ms"
  twice=$(echo "$shown" | cut -d" " -f2- | uniq -d)
  [ -z "$twice" ] || fail "shown more than once: $twice"
  [ "$(echo "$shown" | grep -c .)" = 60 ] || fail "$(echo "$shown" | grep -c .) of 60 files shown"
  [ "$(echo "$shown" | cut -d" " -f1 | sort -u)" = "$running" ] || fail "windows of other processes: $shown"
  section "All starts handed over"
'
