// Listing speed into a real tag-list window on the offscreen platform, on the same generated files
// as the headless benchmark. The application is started once; every run lists into a new window.
#include "BenchFiles.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/Startup.h"
#include "shell/WinList.h"
#include "support/TiffBuilder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

const testing_support::TempFile& benchFile(int directories, int entries) {
  static std::map<std::pair<int, int>, std::unique_ptr<testing_support::TempFile>> files;
  auto& file = files[{directories, entries}];
  if (!file)
    file = std::make_unique<testing_support::TempFile>(bench::manyEntriesFile(directories, entries), "bench.tif");
  return *file;
}

// With nobody to dismiss it, a stop message would wait forever; it fails the benchmark instead.
class NoUser final : public platform::gui::DialogResponder {
public:
  void messageBox(const std::string& text) override { lastMessage = text; }
  std::optional<platform::FileReference> openFile(const std::string&) override { return std::nullopt; }
  std::optional<platform::FileReference> saveFile(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::string lastMessage;
};
NoUser g_noUser;

void BM_ListIntoWindow(benchmark::State& state) {
  const auto& file = benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::int64_t rows = 0;
  for (auto _ : state) {
    const auto window = platform::gui::makeWindow<shell::WinList>();
    window->show();
    window->wlistfile = platform::FileReference(file.path());
    window->ListTIFF();
    QCoreApplication::processEvents(); // the refresh that brings the view up to the last row
    rows = window->LstTags()->rowCount();
    state.PauseTiming();
    if (!g_noUser.lastMessage.empty())
      state.SkipWithError("the listing stopped with a message");
    window->close();
    QCoreApplication::processEvents(); // the platform lets go of the closed window
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListIntoWindow)
    ->ArgNames({"directories", "entries"})
    ->Args({1, 100})
    ->Args({16, 4'096})
    ->Args({bench::kLargeDirectories, bench::kLargeEntriesPerDirectory})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  platform::gui::setDialogResponder(&g_noUser);
  int runtimeArgc = 1; // the benchmark's own options are no files to open
  platform::gui::Runtime runtime(runtimeArgc, argv, std::string(shell::kApplicationName));
  shell::_EarlyStartup();
  runtime.initialiseFramework(&shell::_LateStartup);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::gui::setDialogResponder(nullptr);
  return 0;
}
