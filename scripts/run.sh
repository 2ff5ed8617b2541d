#!/usr/bin/env bash
# Installs what building and running the application needs, builds the application alone, then
# opens the files given as arguments in it. Names are taken against the folder where the command was
# typed.
set -euo pipefail
# The project's root is found from the script's real place, also when the command is a link to it.
root=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)
(cd "$root" && bash scripts/setup.sh --program)
exec "$root/build/src/brantwell" "$@"
