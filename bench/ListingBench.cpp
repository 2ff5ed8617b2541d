// Listing speed on generated files, from a single directory up to the 16 x 65,535 file.
#include "BenchShapes.h"
#include "support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ListHeadless(benchmark::State& state) {
  const auto& file = bench::manyEntriesFilePath(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::int64_t rows = 0;
  for (auto _ : state) {
    testing_support::HeadlessWindow window;
    window.wlistfile = platform::FileReference(file);
    window.ListTIFF();
    if (!window.messages.empty())
      state.SkipWithError("the listing stopped with a message");
    rows = window.list.rowCount();
    benchmark::DoNotOptimize(rows);
  }
  bench::reportRows(state, rows);
}
BENCHMARK(BM_ListHeadless)->Apply(bench::fileShapes);

} // namespace
