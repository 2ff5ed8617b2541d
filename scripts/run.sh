#!/usr/bin/env bash
# Sets up and builds, then opens the files given as arguments in the application. Names are taken
# against the folder where the command was typed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$root" && bash scripts/setup.sh)
exec "$root/build/src/brantwell" "$@"
