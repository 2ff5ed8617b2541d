#!/usr/bin/env bash
# Checks that the GUI layer's folders depend one way: each folder includes only the folders below it.
# Widgets at the bottom, the gate and the list above them, the runtime that builds them all on top;
# the hand-over between starts stands apart.
set -euo pipefail
cd "$(dirname "$0")/../.."

declare -A may_use=(
  [widgets]=""
  [handover]=""
  [gate]="widgets"
  [list]="widgets gate"
  [runtime]="widgets gate list handover"
)

status=0
for folder in src/platform/gui/*/; do
  name=$(basename "$folder")
  if [ -z "${may_use[$name]+known}" ]; then
    echo "src/platform/gui/$name is not in the table of folders and what each may use"
    status=1
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    used=$(sed -E 's#.*"platform/gui/([^/]+)/.*#\1#' <<<"$line")
    [ "$used" = "$name" ] && continue
    if [[ " ${may_use[$name]} " != *" $used "* ]]; then
      echo "$file uses gui/$used, which gui/$name may not use"
      status=1
    fi
  done < <(grep -rHn '#include "platform/gui/' "$folder" || true)
done
exit "$status"
