// The process entry: the platform runtime around the application's start-up and event loop.
#include "platform/gui/app/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/Startup.h"

#include <string>

int main(int argc, char** argv) {
  int exitStatus = 0;
  {
    platform::gui::Runtime runtime(argc, argv, std::string(shell::kApplicationName));
    shell::_Main();
    exitStatus = runtime.exitStatus();
  } // the runtime's finalisers run here
  return exitStatus;
}
