#!/usr/bin/env bash
# The sanitizer and fuzz stage: the unit tests once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the listing fuzzer, seeded with the sample files and the committed
# regression inputs. Any test failure, crash, leak, sanitizer report or input that takes longer than
# a second fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
fuzz_seconds=${BRANTWELL_FUZZ_SECONDS:-60}
timeout_seconds=1 # per input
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
