/*
 * Drives start-up: _Main runs the early steps and stops if a running instance takes the start
 * over. Otherwise it lets the framework initialise, which calls back _LateStartup, and then runs
 * the event loop. Any std::exception from these steps goes to the runtime's error handler.
 */
#include "shell/Startup.h"

#include "platform/gui/runtime/Runtime.h"
#include "shell/App.h"
#include "shell/AppInfo.h"
#include "shell/FileTypes1.h"
#include "shell/MenuBar1.h"
#include "shell/WinList.h"

#include <functional>
#include <memory>
#include <string>

namespace shell {

namespace {

struct VersionRow {
  int major;
  int minor;
  int fix;
  int nonRelease;
  int stage;
};

constexpr VersionRow kVersion{kMajorVersion, kMinorVersion, kFixVersion, 0, 3};

} // namespace

void _Main() {
  platform::gui::Runtime& runtime = platform::gui::Runtime::current();
  // Start-up's top: whatever reaches here ends the process through the platform's error handling.
  try {
    _EarlyStartup();
    // A start while the application runs on this display hands its files over and is done.
    if (runtime.handOverToRunningInstance())
      return;
    runtime.initialiseFramework(&_LateStartup);
    runtime.runEventLoop();
  } catch (const std::exception& error) {
    runtime.handleUnhandledError(error);
  }
}

void _EarlyStartup() {
  platform::gui::Runtime::enableHighResolutionDisplays();
  platform::gui::Runtime::current().initialiseExternalClasses();
  _InitFileTypes();
  _NewAppInstance();
  // Comes after _NewAppInstance because each handler is bound to the application registered there.
  _ApplicationAddMenuHandlers();
}

void _InitFileTypes() { FileTypes1::_Initialize(); }

void _NewAppInstance() {
  auto app = std::make_unique<App>();
  app->setVersion(kVersion.major, kVersion.minor, kVersion.fix, kVersion.nonRelease, kVersion.stage,
                  std::string(kCopyrightLine), std::string(kShortVersion), std::string());
  app->setMenuBar(MenuBar1::instance());
  platform::gui::Runtime::current().registerApplication(std::move(app));
}

void _ApplicationAddMenuHandlers() {
  // The About items of the File and Help menus both run the same action.
  App::instance().addMenuHandler("FileAboutBrantwell",
                                 std::bind_front(&App::_FileAboutBrantwell_Action, &App::instance()));
  App::instance().addMenuHandler("FileOpen", std::bind_front(&App::_FileOpen_Action, &App::instance()));
  App::instance().addMenuHandler("HelpAboutBrantwell",
                                 std::bind_front(&App::_FileAboutBrantwell_Action, &App::instance()));
}

void _LateStartup() { _MakeDefaultView(); }

// Making the instance is all that is asked here: the platform keeps the window, which is built
// hidden from its design.
void _MakeDefaultView() { WinList::instance(); }

} // namespace shell
