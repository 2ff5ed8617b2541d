#!/usr/bin/env bash
# The sanitizer and fuzz stage: the unit tests once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the listing fuzzer, seeded with the sample files and the committed
# regression inputs. Any test failure, crash, leak, sanitizer report or input that takes longer than
# the per-input limit fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
fuzz_seconds=${BRANTWELL_FUZZ_SECONDS:-60}
# Per input. Alone the slowest input takes under 0.1 s; beside 16 busy loops on 8 cores at a load of
# 35, up to 0.6 s (1.1 s with the allocator's defaults below). The limit stays well above that, and
# far below the minutes that a listing without its bounds once took.
timeout_seconds=5
samples=../shared/samples

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRANTWELL_SANITIZE=ON -DBRANTWELL_GUI=OFF -DBRANTWELL_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" | tee build-asan/ctest.log

sanitizer_seconds=$SECONDS
echo "== Fuzzing the listing for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRANTWELL_SANITIZE=ON -DBRANTWELL_FUZZ=ON -DBRANTWELL_GUI=OFF -DBRANTWELL_TESTS=OFF
cmake --build build-fuzz -j "$jobs" --target listing_fuzzer

# Inside the fuzzer's timed loop the allocator hands no memory back to the system and keeps a
# quarantine of 32 MB, not 256 MB, so that it recycles in small passes: on a loaded machine those
# passes once took an input past its limit. A use of freed memory is still caught while that memory
# is among the last 32 MB freed.
export ASAN_OPTIONS=$ASAN_OPTIONS:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=32

# Seeds are copied so that the fuzzer never writes beside the read-only samples; new inputs it finds
# go to the working corpus, which later local runs start from.
seeds=build-fuzz/seeds
corpus=build-fuzz/corpus
artifacts=build-fuzz/artifacts
rm -rf "$seeds" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
if compgen -G "fuzz/regressions/*.tif" > /dev/null; then
  cp fuzz/regressions/*.tif "$seeds"/
fi
if [ -f "$samples/MANIFEST.tsv" ]; then
  tail -n +2 "$samples/MANIFEST.tsv" | cut -f1 | while IFS= read -r path; do
    [ -f "$samples/$path" ] && cp "$samples/$path" "$seeds/sample-${path//\//-}"
  done
else
  echo "No samples at $samples; seeding with the regression inputs only."
fi

# Each seed once, slowest first: the fuzz target's bounds keep every input far below the time limit,
# and this shows the margin. A seed that fails here fails the fuzz run below, with its input.
echo "Slowest seeds (ms; the limit is ${timeout_seconds} s):"
build-fuzz/fuzz/listing_fuzzer -artifact_prefix="$artifacts/" "$seeds"/* 2>&1 |
  sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 \1/p' | sort -rn | head -n 5 || true

# Inputs are capped at 128 KiB (larger seeds are cut there), the size that the fuzz target's bounds
# are chosen for; small inputs also keep the runs many.
status=0
build-fuzz/fuzz/listing_fuzzer -max_total_time="$fuzz_seconds" -timeout="$timeout_seconds" -rss_limit_mb=2048 \
  -max_len=131072 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds" || status=$?
if [ "$status" -ne 0 ]; then
  echo "The fuzzer failed (exit $status). The input that did it:"
  ls -l "$artifacts"
  echo "Reproduce with: build-fuzz/fuzz/listing_fuzzer <input>; once fixed, add the input to fuzz/regressions/."
  exit "$status"
fi
echo "Sanitizer run: ${sanitizer_seconds} s; fuzz stage: $((SECONDS - sanitizer_seconds)) s."
