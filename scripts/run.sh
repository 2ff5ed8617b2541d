#!/usr/bin/env bash
# Sets up and builds, then opens the files given as arguments in the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/src/brantwell "$@"
