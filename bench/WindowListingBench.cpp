// Listing speed into a real tag-list window on the offscreen platform, on the same generated files
// as the headless benchmark. The application is started once; every run lists into a new window.
#include "BenchShapes.h"
#include "GuiBench.h"
#include "platform/core/BackgroundTask.h"
#include "platform/gui/runtime/Runtime.h"
#include "shell/WinList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

namespace {

void BM_ListIntoWindow(benchmark::State& state) {
  const auto& file = bench::manyEntriesFilePath(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::int64_t rows = 0;
  for (auto _ : state) {
    const auto window = platform::gui::makeWindow<shell::WinList>();
    window->show();
    window->wlistfile = platform::FileReference(file);
    window->ListTIFF();
    QCoreApplication::processEvents(); // the refresh that brings the view up to the last row
    rows = window->LstTags()->rowCount();
    state.PauseTiming();
    if (!bench::dialogs().messages.empty())
      state.SkipWithError("the listing stopped with a message");
    window->close();
    QCoreApplication::processEvents(); // the platform lets go of the closed window
    state.ResumeTiming();
  }
  bench::reportRows(state, rows);
}
BENCHMARK(BM_ListIntoWindow)->Apply(bench::fileShapes);

// What the listing pays after each entry for showing its rows: a redraw request of the list and a
// pass of the background-task hook (which the value loops also pass once per value).
void BM_RedrawAndYieldPoint(benchmark::State& state) {
  const auto window = platform::gui::makeWindow<shell::WinList>();
  window->show();
  platform::ListModel& rows = *window->LstTags();
  rows.addRow("0");
  for (auto _ : state) {
    rows.redraw();
    platform::yieldOrStop();
  }
  window->close();
  QCoreApplication::processEvents(); // the platform lets go of the closed window
}
BENCHMARK(BM_RedrawAndYieldPoint);

} // namespace
