#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" | tee build/ctest.log
# The sanitizer run of the unit tests and the 60-second fuzz of the listing.
bash scripts/robustness.sh
# The bounds that every file must keep, 600 MB and 30 s, on hostile files that claim gigabytes.
bash bench/hostile.sh

# One closing line for both test runs: "N passed, N failed".
count() { grep -E "tests failed out of [0-9]+" "$1" | tail -n 1 | sed -E "s/.* ([0-9]+) tests failed out of ([0-9]+).*/\1 \2/"; }
read -r failed_main total_main < <(count build/ctest.log)
read -r failed_asan total_asan < <(count build-asan/ctest.log)
failed=$((failed_main + failed_asan))
echo "tests: $((total_main + total_asan - failed)) passed, ${failed} failed"
