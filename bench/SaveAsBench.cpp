// Save As speed: the report of the 16 x 65,535 file's listing (about 1,050,000 rows) written to a
// file in the temporary directory, over the report of the run before. The listing is made once.
#include "BenchShapes.h"
#include "GuiBench.h"
#include "platform/gui/runtime/Runtime.h"
#include "shell/WinList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_SaveReport(benchmark::State& state) {
  const auto window = platform::gui::makeWindow<shell::WinList>();
  window->show();
  window->wlistfile = platform::FileReference(
      bench::manyEntriesFilePath(bench::kLargeDirectories, bench::kLargeEntriesPerDirectory));
  window->ListTIFF();
  QCoreApplication::processEvents();
  if (!bench::dialogs().messages.empty())
    state.SkipWithError("the listing stopped with a message");
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() / ("brantwell-bench-report-" + std::to_string(::getpid()) + ".txt");
  for (auto _ : state) {
    bench::dialogs().saveAnswers.push_back(platform::FileReference(report));
    window->_FileSaveAs_Action();
  }
  state.counters["rows"] = static_cast<double>(window->LstTags()->rowCount());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(report));
  state.SetItemsProcessed(state.iterations() * window->LstTags()->rowCount());
  std::filesystem::remove(report);
  window->close();
  QCoreApplication::processEvents();
}
BENCHMARK(BM_SaveReport)->Unit(benchmark::kMillisecond);

} // namespace
