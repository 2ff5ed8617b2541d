// Save As speed: the report of the 16 x 65,535 file's listing (about 1,050,000 rows) written to a
// file in the temporary directory, over the report of the run before. The listing is made once.
#include "BenchShapes.h"
#include "NoUserDialogs.h"
#include "platform/gui/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/Startup.h"
#include "shell/WinList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

bench::NoUserDialogs* g_dialogs = nullptr; // lives in main for the whole run

void BM_SaveReport(benchmark::State& state) {
  const auto window = platform::gui::makeWindow<shell::WinList>();
  window->show();
  window->wlistfile = platform::FileReference(
      bench::manyEntriesFilePath(bench::kLargeDirectories, bench::kLargeEntriesPerDirectory));
  window->ListTIFF();
  QCoreApplication::processEvents();
  if (!g_dialogs->messages.empty())
    state.SkipWithError("the listing stopped with a message");
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() / ("brantwell-bench-report-" + std::to_string(::getpid()) + ".txt");
  g_dialogs->saveAnswer = platform::FileReference(report);
  for (auto _ : state)
    window->_FileSaveAs_Action();
  state.counters["rows"] = static_cast<double>(window->LstTags()->rowCount());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(report));
  state.SetItemsProcessed(state.iterations() * window->LstTags()->rowCount());
  std::filesystem::remove(report);
  g_dialogs->saveAnswer.reset();
  window->close();
  QCoreApplication::processEvents();
}
BENCHMARK(BM_SaveReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  bench::NoUserDialogs dialogs;
  g_dialogs = &dialogs;
  int runtimeArgc = 1; // the benchmark's own options are no files to open
  platform::gui::Runtime runtime(runtimeArgc, argv, std::string(shell::kApplicationName));
  shell::_EarlyStartup();
  runtime.initialiseFramework(&shell::_LateStartup);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
