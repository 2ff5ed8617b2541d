// The generated files that every listing benchmark runs on, and how a run reports its rows.
#pragma once

#include "BenchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// One small directory, a chain of mid-sized ones, and the 16 x 65,535 file; all in milliseconds.
inline void fileShapes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"directories", "entries"})
      ->Args({1, 100})
      ->Args({16, 4'096})
      ->Args({kLargeDirectories, kLargeEntriesPerDirectory})
      ->Unit(benchmark::kMillisecond);
}

// Rows listed per run and per second.
inline void reportRows(benchmark::State& state, std::int64_t rows) {
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace bench
