#!/usr/bin/env bash
# Checks that no units include each other, directly or through others: a unit is a header and its
# source file, and it depends on every unit whose header either of them includes.
set -euo pipefail
cd "$(dirname "$0")/../.."

edges=$(
  find src -name '*.h' -o -name '*.cpp' | sort | while IFS= read -r file; do
    unit=${file%.*}
    sed -nE 's@^#include "([^"]+)\.h".*@\1@p' "$file" | while IFS= read -r used; do
      [ -f "src/$used.h" ] && [ "src/$used" != "$unit" ] && echo "$unit src/$used"
    done
  done
)
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null); then
  echo "units include each other:"
  echo "$loops"
  exit 1
fi
