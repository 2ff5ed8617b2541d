#!/usr/bin/env bash
# Runs a command as a screen reader's user would run the application: under a virtual X server, on a
# session bus of its own with the accessibility bus launched, and with the toolkit's accessibility
# switched on. Exits 77 (skipped) where the X server, the bus or the command is not installed.
# Usage: atspi_bus.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
skip() {
  echo "skipped: $1" >&2
  exit 77
}
for tool in xvfb-run dbus-run-session "$1"; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "the accessibility bus launcher (at-spi2-core) is not installed"

export launcher QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  "$launcher" --launch-immediately &
  launched=$!
  trap "kill $launched 2>/dev/null || true" EXIT
  "$@"' _ "$@"
