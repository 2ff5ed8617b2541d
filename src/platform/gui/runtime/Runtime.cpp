#include "platform/gui/runtime/Runtime.h"

#include "platform/core/BackgroundTask.h"
#include "platform/core/PlatformErrors.h"
#include "platform/gui/handover/CommandLineNames.h"
#include "platform/gui/handover/RunningInstance.h"
#include "platform/gui/list/ListRefresh.h"
#include "platform/gui/list/RowViewAccessible.h"
#include "platform/gui/runtime/DisplayCheck.h"
#include "platform/gui/widgets/Application.h"
#include "platform/gui/widgets/LateAltPress.h"
#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/WindowAccessible.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileOpenEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace platform::gui {

namespace {

// The one runtime, from start-up to finalisation. Global because the shell's shared instances
// (App, MenuBar1, WinList, WinAbout) reach the platform through it, as the shell is written to; the
// GUI layer's own objects are handed what they need instead.
Runtime* g_current = nullptr;

// The application's own window for its menu bar, where the desktop shows no global one.
constexpr int kMenuWindowWidth = 360;
constexpr int kMenuWindowHeight = 60;

bool desktopHasGlobalMenuBar() {
#ifdef Q_OS_MACOS
  return !QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar);
#else
  return false;
#endif
}

// Closing the application's own window ends the application, as closing its last window would.
class MenuWindow final : public QMainWindow {
public:
  explicit MenuWindow(Runtime& runtime) : m_runtime(runtime) { setAcceptDrops(true); }

protected:
  void dragEnterEvent(QDragEnterEvent* event) override { acceptFileDrag(*event); }
  void dropEvent(QDropEvent* event) override { handOverDroppedFiles(*event, m_runtime); }
  void closeEvent(QCloseEvent* event) override {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
      m_runtime.quit();
  }

private:
  Runtime& m_runtime; // owns this window
};

} // namespace

// Hands the toolkit's application events to the registered application object.
class Runtime::EventRelay final : public QObject {
public:
  explicit EventRelay(Runtime& runtime) : m_runtime(runtime) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != QCoreApplication::instance())
      return false;
    if (event->type() == QEvent::Quit && !m_runtime.quitting()) { // the toolkit's auto-quit
      m_runtime.quit();
      return true;
    }
    Application* application = m_runtime.application();
    if (!application)
      return false;
    if (event->type() == QEvent::FileOpen) {
      m_runtime.openDocument(QFile::encodeName(static_cast<QFileOpenEvent*>(event)->file()).toStdString());
      return true;
    }
    if (event->type() == QEvent::ApplicationStateChange &&
        QGuiApplication::applicationState() == Qt::ApplicationActive &&
        application->IsEventImplemented(application_event::kActivate))
      // A yield delivers this too, and the handler may start anything: it waits at the gate, though
      // not behind the files that wait to open, so that a window closed before them still ends the
      // application as its last one.
      m_runtime.commandGate().startAhead("Activating the application", [&runtime = m_runtime] {
        if (Application* active = runtime.application())
          active->Event_Activate();
      });
    return false;
  }

private:
  Runtime& m_runtime; // owns this relay
};

Runtime::Runtime(int& argc, char** argv, std::string applicationName)
    : m_argc(argc), m_argv(argv), m_applicationName(std::move(applicationName)),
      m_listRefresh(std::make_unique<ListRefresh>(m_commandGate)) {
  // What was made so far is this runtime's own and touches nothing outside it.
  if (g_current)
    throw std::logic_error("The platform runtime has started already");
  g_current = this;
  m_dialogs.setModalDialogHook(&m_commandGate);
}

Runtime::~Runtime() {
  m_runningInstance.reset(); // later starts find the endpoint free at once
  platform::setBackgroundTaskHook(nullptr);
  m_globalMenuBar.reset();
  m_menuWindow.reset();
  // Windows may hold the menu bar and be held by its items; dispose breaks such circles.
  for (const std::weak_ptr<Window>& made : m_madeWindows)
    if (std::shared_ptr<Window> window = made.lock())
      window->dispose();
  m_windows.clear();
  m_madeWindows.clear();
  m_application.reset();
  for (auto finaliser = m_finalisers.rbegin(); finaliser != m_finalisers.rend(); ++finaliser)
    (*finaliser)();
  m_finalisers.clear();
  m_listRefresh.reset();
  m_relay.reset();
  m_dialogs.setModalDialogHook(nullptr);
  g_current = nullptr;
  m_toolkit.reset();
}

Runtime& Runtime::current() {
  if (!g_current)
    throw NilObjectException("The platform runtime has not started");
  return *g_current;
}

Runtime* Runtime::currentOrNull() { return g_current; }

void Runtime::enableHighResolutionDisplays() {
  if (!QCoreApplication::instance())
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void Runtime::initialiseExternalClasses() {
  if (m_relay)
    return;
  if (!QCoreApplication::instance()) {
    requireDisplay(m_argc > 0 ? m_argv[0] : m_applicationName);
    m_toolkitArgc = m_argc > 0 ? 1 : 0;
    m_toolkitArgv = {m_argc > 0 ? m_argv[0] : nullptr, nullptr};
    m_toolkit = std::make_unique<QApplication>(m_toolkitArgc, m_toolkitArgv.data());
  }
  QCoreApplication::setApplicationName(QString::fromStdString(m_applicationName));
  // How assistive tools see the platform's windows and lists, for the whole process: in before any
  // window is made.
  WindowAccessible::install();
  RowViewAccessible::install();
  LateAltPress::install();
  // Off until the application switches it on.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  m_relay = std::make_unique<EventRelay>(*this);
  QCoreApplication::instance()->installEventFilter(m_relay.get());
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, m_relay.get(),
                   [this] { m_menuDispatch.updateMenuItems(); });
  // The hook is passed once per entry and per value of a listing; it goes straight to the refresh.
  platform::setBackgroundTaskHook(m_listRefresh.get());
}

void Runtime::initialiseFramework(void (*lateStartup)()) {
  if (lateStartup)
    lateStartup();
  m_frameworkReady = true;
  for (const std::string& name : commandLineNames())
    openDocument(name);
  if (desktopHasGlobalMenuBar() && m_application && m_application->menuBar())
    m_globalMenuBar = m_application->menuBar()->makeView();
  refreshMenuWindow(false);
  m_menuDispatch.updateMenuItems();
}

bool Runtime::handOverToRunningInstance() {
  std::string why;
  std::optional<InstanceEndpoint> endpoint = InstanceEndpoint::forThisDisplay(m_applicationName, why);
  if (!endpoint) {
    std::cerr << m_applicationName << ": no hand-over of files between starts: " << why << '\n';
    return false;
  }
  const std::vector<std::string> names = commandLineNames();
  m_runningInstance = std::make_unique<RunningInstance>(*endpoint, [this](const std::vector<std::string>& files) {
    for (const std::string& file : files)
      openDocument(file);
    // After the files, whose windows it raises; like them, not in the middle of a command.
    m_commandGate.startCommand("Coming to the front", [this] { bringToFront(); });
  });
  switch (m_runningInstance->start(names)) {
  case RunningInstance::Start::HandedOver:
    m_runningInstance.reset();
    return true;
  case RunningInstance::Start::Running:
    return false;
  case RunningInstance::Start::Alone:
    std::cerr << m_applicationName << ": " << m_runningInstance->why() << "; this start goes on by itself\n";
    m_runningInstance.reset();
    return false;
  }
  return false;
}

// The files named on this start's command line, whether it opens them itself or hands them over.
std::vector<std::string> Runtime::commandLineNames() const {
  return absoluteNames(std::vector<std::string>(m_argv + std::min(m_argc, 1), m_argv + m_argc));
}

// The visible window made last (or else the menu window) comes up and takes the input focus: after a
// hand-over with files, the window of the last file; the application becomes the active one.
void Runtime::bringToFront() {
  QWidget* front = m_menuWindow && m_menuWindow->isVisible() ? m_menuWindow.get() : nullptr;
  for (const auto& window : m_windows)
    if (window->visible())
      front = window->widget();
  if (!front)
    return;
  if (front->isMinimized())
    front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
  front->raise();
  front->activateWindow();
}

int Runtime::runEventLoop() {
  m_exitStatus = QApplication::exec();
  return m_exitStatus;
}

void Runtime::handleUnhandledError(const std::exception& error) {
  m_exitStatus = 1;
  std::cerr << m_applicationName << ": " << error.what() << '\n';
  // Without a screen nobody could dismiss a message box.
  const QString screen = QGuiApplication::platformName();
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) && screen != QLatin1String("offscreen") &&
      screen != QLatin1String("minimal"))
    m_commandGate.reportFailure(m_applicationName + " could not go on", error);
}

void Runtime::atFinalise(std::function<void()> finaliser) { m_finalisers.push_back(std::move(finaliser)); }

void Runtime::registerApplication(std::unique_ptr<Application> application) {
  m_application = std::move(application);
  // The application goes with this runtime, so the callback never outlives it.
  if (m_application) {
    m_application->whenMenuBarChanged([this] { applicationMenuBarChanged(); });
    if (m_application->menuBar())
      m_application->menuBar()->setHook(&m_menuDispatch);
  }
}

void Runtime::addWindow(std::shared_ptr<Window> window) {
  if (!window)
    throw NilObjectException("No window to add");
  m_madeWindows.push_back(window);
  m_windows.push_back(std::move(window));
}

std::shared_ptr<Window> Runtime::sharedWindow(std::string_view className) const {
  for (const auto& window : m_windows)
    if (window->className() == className)
      return window;
  return nullptr;
}

Window* Runtime::frontWindow() const {
  const QWidget* active = QApplication::activeWindow();
  if (!active)
    return nullptr;
  for (const auto& window : m_windows)
    if (window->widget() == active)
      return window.get();
  return nullptr;
}

void Runtime::windowShown(Window& window) {
  if (window.design().kind == WindowKind::Document)
    refreshMenuWindow(false);
}

void Runtime::windowClosed(Window& window) {
  // The toolkit is still inside the window's close handling; it must not go before that ends.
  QMetaObject::invokeMethod(
      m_relay.get(),
      [this, closed = &window] {
        m_commandGate.startAhead("Closing a window", [this, closed] {
          const auto open = std::find_if(m_windows.begin(), m_windows.end(),
                                         [closed](const std::shared_ptr<Window>& held) { return held.get() == closed; });
          if (open == m_windows.end())
            return;
          const std::shared_ptr<Window> keep = *open; // alive until the callbacks have run
          m_windows.erase(open);
          std::erase_if(m_madeWindows, [](const std::weak_ptr<Window>& made) { return made.expired(); });
          keep->runClosedCallbacks();
          refreshMenuWindow(true);
          m_menuDispatch.updateMenuItems();
        });
      },
      Qt::QueuedConnection);
}

void Runtime::quit() { m_commandGate.requestQuit(); }

void Runtime::quitAsked() {
  // Files handed over from now on would never open: later starts open them themselves.
  if (m_runningInstance)
    m_runningInstance->refuseHandOvers();
}

void Runtime::quitNow() {
  m_quitting = true;
  QCoreApplication::quit();
}

void Runtime::openDocument(const std::string& path) {
  m_commandGate.startCommand("Opening " + path, [this, path] {
    Application* application = m_application.get();
    if (application && application->IsEventImplemented(application_event::kOpenDocument))
      application->Event_OpenDocument(platform::FileReference(path));
  });
}

QWidget* Runtime::menuWindow() const { return m_menuWindow.get(); }

void Runtime::applicationMenuBarChanged() {
  if (m_application && m_application->menuBar())
    m_application->menuBar()->setHook(&m_menuDispatch);
  if (m_menuWindow && m_application && m_application->menuBar())
    m_menuWindow->setMenuBar(m_application->menuBar()->makeView().release()); // the menu window takes it
}

bool Runtime::anyDocumentWindowVisible() const {
  return std::any_of(m_windows.begin(), m_windows.end(), [](const std::shared_ptr<Window>& window) {
    return window->visible() && window->design().kind == WindowKind::Document;
  });
}

void Runtime::refreshMenuWindow(bool afterClose) {
  if (!m_frameworkReady || !m_application || !m_application->menuBar() || desktopHasGlobalMenuBar())
    return;
  if (anyDocumentWindowVisible()) {
    if (m_menuWindow)
      m_menuWindow->hide();
    return;
  }
  // With auto-quit on the application ends with its last window, whatever kind that is: the menu
  // window must not come back and keep it running behind, say, the About window.
  if (afterClose && m_application->autoQuit())
    return;
  if (!m_menuWindow) {
    m_menuWindow = std::make_unique<MenuWindow>(*this);
    m_menuWindow->setWindowTitle(QString::fromStdString(m_applicationName));
    m_menuWindow->setMenuBar(m_application->menuBar()->makeView().release()); // the menu window takes it
    m_menuWindow->setCentralWidget(new QWidget); // owned by the menu window
    m_menuWindow->resize(kMenuWindowWidth, kMenuWindowHeight);
  }
  m_menuWindow->show();
}

} // namespace platform::gui
