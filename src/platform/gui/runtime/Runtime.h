// The platform's runtime: the toolkit's start-up, the registered application object, the open
// windows, the event loop, and the finalisers that run before the toolkit goes. It builds the GUI
// layer's shared objects (the command gate, the dialogs, the menu dispatch, the list refresh) and
// hands each what it needs; it is itself the menus' context, the windows' registry, the opener of
// dropped files and the part of a quit beyond the gate.
#pragma once

#include "platform/gui/gate/CommandGate.h"
#include "platform/gui/runtime/MenuDispatch.h"
#include "platform/gui/widgets/Dialogs.h"
#include "platform/gui/widgets/FileDrops.h"
#include "platform/gui/widgets/FileType.h"
#include "platform/gui/widgets/Window.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QApplication;
class QMainWindow;
class QMenuBar;
class QObject;
class QWidget;

namespace platform::gui {

class Application;
class ListRefresh;
class RunningInstance;

class Runtime final : public MenuContext, public WindowRegistry, public DocumentOpener, public QuitSteps {
public:
  // Runtime start-up; one runtime at a time. argc and argv must outlive it.
  Runtime(int& argc, char** argv, std::string applicationName);
  // The finalisers: windows, the application object and the registered finalisers go, then the toolkit.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Raises NilObjectException when no runtime exists.
  static Runtime& current();
  static Runtime* currentOrNull();

  // Lets the toolkit use fractional scale factors; takes effect only before the toolkit starts.
  static void enableHighResolutionDisplays();
  // Starts the toolkit, unless a toolkit application object exists already (tests make their own),
  // and lets it make the interfaces that assistive tools see of the platform's windows and lists; a
  // second call changes nothing. Raises NoDisplayException, before the toolkit starts, when there is
  // no display to start it on.
  void initialiseExternalClasses();
  // Runs the late-start callback; then the user interface is ready, the files named on the command
  // line (by absolute name; an empty argument names none) are handed to the application one by one
  // and, where the desktop has no global menu bar, the application's own menu window is shown while
  // no document window is.
  void initialiseFramework(void (*lateStartup)());
  // For the application's own start, before the framework's initialisation: when the application
  // runs already for this user on this display, hands it the files named on the command line, which
  // it opens before it comes to the front, and answers true, and this start is done. Otherwise this
  // process becomes the running one, which later starts reach, and answers false.
  bool handOverToRunningInstance();
  int runEventLoop();
  // What reaches the top of the start-up: reported, and the process ends with a failure status.
  void handleUnhandledError(const std::exception& error);
  int exitStatus() const { return m_exitStatus; }
  // Runs at shut-down, last registered first, while the toolkit still exists.
  void atFinalise(std::function<void()> finaliser);

  // The runtime owns the application object from registration to shut-down.
  void registerApplication(std::unique_ptr<Application> application);
  Application* application() const override { return m_application.get(); }

  void addWindow(std::shared_ptr<Window> window) override;
  // The open windows, in the order they were made.
  const std::vector<std::shared_ptr<Window>>& windows() const { return m_windows; }
  // The first open window registered under the class name, or nullptr.
  std::shared_ptr<Window> sharedWindow(std::string_view className) const;
  // The active window when it is one of the platform's windows, else nullptr.
  Window* frontWindow() const override;
  void windowShown(Window& window) override;
  // The window has been closed: the platform lets go of it once control is back in the event loop
  // and no command runs.
  void windowClosed(Window& window) override;
  // The way to the gate's quit for the toolkit's own quit when the last window closes with auto-quit
  // on, the system's quit and the menu window's close; the Quit item goes to the gate directly.
  void quit();
  // The event loop has been told to end.
  bool quitting() const { return m_quitting; }
  // Hands a file to the application's open-document event through the command gate: as a command
  // of its own, after the one that runs, a failure reported and not passed on.
  void openDocument(const std::string& path) override;

  DocumentOpener& documentOpener() override { return *this; }
  MenuHook& menuHook() override { return m_menuDispatch; }

  FileTypeRegistry& fileTypes() { return m_fileTypes; }
  Dialogs& dialogs() { return m_dialogs; }
  CommandGate& commandGate() { return m_commandGate; }
  MenuDispatch& menuDispatch() { return m_menuDispatch; }
  ListRefresh& listRefresh() { return *m_listRefresh; }
  // The application's own menu window, or nullptr while it has none.
  QWidget* menuWindow() const;
  void applicationMenuBarChanged();

private:
  class EventRelay;
  std::vector<std::string> commandLineNames() const;
  // Refuses the files of later starts.
  void quitAsked() override;
  void quitNow() override;
  void refreshMenuWindow(bool afterClose);
  void bringToFront();
  bool anyDocumentWindowVisible() const;

  int& m_argc;
  char** m_argv;
  // What the toolkit is given: the program's name alone. Every argument after it names a file, and
  // the toolkit would take one spelled like an option of its own (-reverse, -platform) away.
  int m_toolkitArgc = 0;
  std::array<char*, 2> m_toolkitArgv{};
  std::string m_applicationName;
  std::unique_ptr<QApplication> m_toolkit; // only when this runtime started the toolkit
  std::unique_ptr<EventRelay> m_relay;
  FileTypeRegistry m_fileTypes;
  Dialogs m_dialogs{m_fileTypes};
  CommandGate m_commandGate{m_dialogs, *this};
  MenuDispatch m_menuDispatch{*this, m_commandGate};
  std::unique_ptr<ListRefresh> m_listRefresh; // yields through m_commandGate; outlives every window
  std::unique_ptr<Application> m_application;
  std::vector<std::shared_ptr<Window>> m_windows;
  std::vector<std::weak_ptr<Window>> m_madeWindows; // also the closed ones still held elsewhere
  std::unique_ptr<QMainWindow> m_menuWindow;
  std::unique_ptr<QMenuBar> m_globalMenuBar;
  std::unique_ptr<RunningInstance> m_runningInstance; // while this process is the running one
  std::vector<std::function<void()>> m_finalisers;
  bool m_frameworkReady = false;
  bool m_quitting = false;
  int m_exitStatus = 0;
};

} // namespace platform::gui
