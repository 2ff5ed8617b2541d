// Starts the application on the offscreen platform with one file, the way the desktop hands a file
// over: the file is listed into a new tag-list window, the posted refresh brings the view up to
// date and repaints it, and the process ends instead of waiting for a user. For whole-process timing.
#include "platform/gui/runtime/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/Startup.h"
#include "shell/WinList.h"
#include "support/RecordedDialogs.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing_support::RecordedDialogs dialogs;
  long long rows = -1;
  try {
    platform::gui::Runtime runtime(argc, argv, std::string(shell::kApplicationName));
    shell::_EarlyStartup();
    runtime.initialiseFramework(&shell::_LateStartup); // opens the file named on the command line
    QCoreApplication::processEvents();                  // the refresh that the listing posted
    QCoreApplication::processEvents();                  // and the repaint that the refresh asked for
    for (const auto& window : runtime.windows())
      if (auto list = std::dynamic_pointer_cast<shell::WinList>(window); list && list->visible() && list->LstTags())
        rows = list->LstTags()->rowCount();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return 1;
  }
  for (const std::string& message : dialogs.messages)
    std::fprintf(stderr, "message: %s\n", message.c_str());
  std::fprintf(stderr, "rows: %lld\n", rows);
  return dialogs.messages.empty() && rows > 0 ? 0 : 1;
}
