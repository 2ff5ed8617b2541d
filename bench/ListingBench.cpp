// Listing speed on generated files, from a single directory up to the 16 x 65,535 file.
#include "BenchFiles.h"
#include "support/HeadlessWindow.h"
#include "support/TiffBuilder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

// Each shape is generated once and kept for all runs of the process.
const testing_support::TempFile& benchFile(int directories, int entries) {
  static std::map<std::pair<int, int>, std::unique_ptr<testing_support::TempFile>> files;
  auto& file = files[{directories, entries}];
  if (!file)
    file = std::make_unique<testing_support::TempFile>(bench::manyEntriesFile(directories, entries), "bench.tif");
  return *file;
}

void BM_ListHeadless(benchmark::State& state) {
  const auto& file = benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::int64_t rows = 0;
  for (auto _ : state) {
    testing_support::HeadlessWindow window;
    window.wlistfile = platform::FileReference(file.path());
    window.ListTIFF();
    if (!window.messages.empty())
      state.SkipWithError("the listing stopped with a message");
    rows = window.list.rowCount();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListHeadless)
    ->ArgNames({"directories", "entries"})
    ->Args({1, 100})
    ->Args({16, 4'096})
    ->Args({bench::kLargeDirectories, bench::kLargeEntriesPerDirectory})
    ->Unit(benchmark::kMillisecond);

} // namespace
