#!/usr/bin/env bash
# scripts/run.sh typed in another folder, as itself and through a link to it from another folder (as
# from a folder on the PATH): the set-up of the application alone runs in the project's root, and
# the application starts in the folder where the command was typed with the names as they were
# typed, so that relative names mean what the user meant.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 RUN-SCRIPT" >&2
  exit 2
fi
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/proj/scripts" "$work/proj/build/src" "$work/elsewhere/f" "$work/bin"
cp "$1" "$work/proj/scripts/run.sh"
ln -s ../proj/scripts/run.sh "$work/bin/brantwell-run"
# Stand-ins: the set-up notes where it ran and what it was asked for, the application where it runs
# and what it was given.
echo 'pwd -P > set-up-ran-in; echo "$@" > set-up-asked-for' > "$work/proj/scripts/setup.sh"
printf '#!/usr/bin/env bash\npwd -P\nprintf "%%s\\n" "$@"\n' > "$work/proj/build/src/brantwell"
chmod +x "$work/proj/build/src/brantwell"

expected=$(printf '%s\n' "$work/elsewhere" f/a.tif "b c.tif" /abs/d.dng)
for command in ../proj/scripts/run.sh ../bin/brantwell-run; do
  rm -f "$work/proj/set-up-ran-in" "$work/proj/set-up-asked-for"
  got=$(cd "$work/elsewhere" && bash "$command" f/a.tif "b c.tif" /abs/d.dng)
  if [ "$got" != "$expected" ]; then
    printf '%s: the application ran as:\n%s\nexpected:\n%s\n' "$command" "$got" "$expected" >&2
    exit 1
  fi
  ran_in=$(cat "$work/proj/set-up-ran-in")
  if [ "$ran_in" != "$work/proj" ]; then
    echo "$command: the set-up ran in $ran_in, not in the project's root $work/proj" >&2
    exit 1
  fi
  asked_for=$(cat "$work/proj/set-up-asked-for")
  if [ "$asked_for" != "--program" ]; then
    echo "$command: the set-up was asked for '$asked_for', not for the application alone (--program)" >&2
    exit 1
  fi
done
echo "Names are taken against the folder where the command was typed, also through a link"
