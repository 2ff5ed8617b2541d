#!/usr/bin/env bash
# scripts/run.sh typed in another folder: the set-up runs in the project's root, and the application
# starts in the folder where the command was typed with the names as they were typed, so that
# relative names mean what the user meant.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 RUN-SCRIPT" >&2
  exit 2
fi
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/proj/scripts" "$work/proj/build/src" "$work/elsewhere/f"
cp "$1" "$work/proj/scripts/run.sh"
# Stand-ins: the set-up notes where it ran, the application where it runs and what it was given.
echo 'pwd -P > set-up-ran-in' > "$work/proj/scripts/setup.sh"
printf '#!/usr/bin/env bash\npwd -P\nprintf "%%s\\n" "$@"\n' > "$work/proj/build/src/brantwell"
chmod +x "$work/proj/build/src/brantwell"

got=$(cd "$work/elsewhere" && bash ../proj/scripts/run.sh f/a.tif "b c.tif" /abs/d.dng)
expected=$(printf '%s\n' "$work/elsewhere" f/a.tif "b c.tif" /abs/d.dng)
if [ "$got" != "$expected" ]; then
  printf 'The application ran as:\n%s\nexpected:\n%s\n' "$got" "$expected" >&2
  exit 1
fi
ran_in=$(cat "$work/proj/set-up-ran-in")
if [ "$ran_in" != "$work/proj" ]; then
  echo "The set-up ran in $ran_in, not in the project's root $work/proj" >&2
  exit 1
fi
echo "Names are taken against the folder where the command was typed"
