#!/usr/bin/env bash
# Sets up and builds, then opens the files given as arguments in the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
app=build/src/brantwell
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built; the application shell is not part of this build yet."
