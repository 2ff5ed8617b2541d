// The process entry: the platform runtime around the application's start-up and event loop.
#include "platform/core/FileSizeLimit.h"
#include "platform/gui/runtime/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/Startup.h"

#include <string>

int main(int argc, char** argv) {
  // The process's signal dispositions are set here and nowhere else: a report that runs past the
  // file-size limit then fails with a message instead of ending the application.
  platform::letWritesPastTheFileSizeLimitFail();
  int exitStatus = 0;
  {
    platform::gui::Runtime runtime(argc, argv, std::string(shell::kApplicationName));
    shell::_Main();
    exitStatus = runtime.exitStatus();
  } // the runtime's finalisers run here
  return exitStatus;
}
