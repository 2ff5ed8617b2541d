#include "GuiBench.h"
#include "platform/gui/runtime/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/Startup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {
testing_support::RecordedDialogs* g_dialogs = nullptr; // lives in main for the whole run
}

testing_support::RecordedDialogs& bench::dialogs() { return *g_dialogs; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  testing_support::RecordedDialogs dialogs;
  g_dialogs = &dialogs;
  int runtimeArgc = 1; // the benchmark's own options are no files to open
  platform::gui::Runtime runtime(runtimeArgc, argv, std::string(shell::kApplicationName));
  shell::_EarlyStartup();
  runtime.initialiseFramework(&shell::_LateStartup);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
