#include "platform/gui/gate/CommandGate.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform::gui {

// Marks the command as running for its lifetime; a failure headline and a window to stop for, set
// while it runs, are its own.
class CommandGate::Command {
public:
  explicit Command(CommandGate& gate) : m_gate(gate) { m_gate.m_commandRunning = true; }
  ~Command() {
    m_gate.m_commandRunning = false;
    if (m_gate.m_quitAsked) {
      m_gate.quitSoon();
      return;
    }
    m_gate.m_failureHeadline = {};
    m_gate.m_stopWindow = nullptr;
    m_gate.m_stopRequested = false;
    m_gate.m_inputMayWait = false;
    m_gate.passKeptInput();
    if (!m_gate.m_heldBack.empty())
      m_gate.runHeldBackSoon();
  }
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

private:
  CommandGate& m_gate;
};

// Works while a command yields. It takes the close requests of top-level windows to the gate: a
// closed window lets go of its objects and leaves the Window menu, and the last one quits the
// application, none of which may happen in the middle of a command that may be listing into that
// very window. It keeps the input for the command's end, and drops it in the pass before a modal
// dialog. A shortcut override only asks whether a key is a shortcut; unanswered, the key goes to its
// menu command, which waits at the gate.
class CommandGate::YieldFilter final : public QObject {
public:
  explicit YieldFilter(CommandGate& gate) : m_gate(gate) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_gate.yielding())
      return false;
    if (event->type() == QEvent::Close && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      event->ignore();
      m_gate.requestClose(*static_cast<QWidget*>(watched));
      return true;
    }
    if (!event->isInputEvent())
      return false;
    if (!m_gate.m_droppingInput && event->type() != QEvent::ShortcutOverride)
      m_gate.keepInput(*watched, *event);
    return true;
  }

private:
  CommandGate& m_gate; // owns this filter
};

CommandGate::CommandGate(Dialogs& dialogs, QuitSteps& quit)
    : m_dialogs(dialogs), m_quit(quit), m_context(std::make_unique<QObject>()) {}

CommandGate::~CommandGate() {
  if (m_filter && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(m_filter.get());
}

void CommandGate::startCommand(std::string what, std::function<void()> action) {
  start({std::move(what), std::move(action)});
}

void CommandGate::startAhead(std::string what, std::function<void()> action) {
  start({std::move(what), std::move(action), true});
}

void CommandGate::start(Waiting command) {
  if (m_quitAsked)
    return; // the quit ends whatever would start now
  if (m_commandRunning) {
    holdBack(std::move(command));
    return;
  }
  // A command has ended and the run of what it held back has not come yet: that goes first.
  if (!m_heldBack.empty()) {
    holdBack(std::move(command));
    runHeldBack();
    return;
  }
  run(command);
}

void CommandGate::run(const Waiting& command) {
  const Command running(*this);
  atEventBoundary(command.what, command.action, m_failureHeadline); // read at the failure: the command sets it
}

void CommandGate::setFailureHeadline(FailureHeadline headline) {
  if (m_commandRunning)
    m_failureHeadline = std::move(headline);
}

void CommandGate::letStop(QWidget& window) {
  if (m_commandRunning)
    m_stopWindow = &window;
}

void CommandGate::requestClose(QWidget& window) {
  if (&window == m_stopWindow)
    m_stopRequested = true;
  if (std::find(m_closing.begin(), m_closing.end(), &window) != m_closing.end())
    return;
  m_closing.emplace_back(&window);
  startAhead("Closing a window", [this, target = QPointer<QWidget>(&window)] {
    std::erase(m_closing, target);
    if (target)
      target->close();
  });
}

void CommandGate::requestQuit() {
  if (m_quitAsked)
    return;
  m_quitAsked = true;
  m_quit.quitAsked();
  // What waits at the gate is never run now (see startCommand): the files handed over included.
  if (m_commandRunning) {
    m_stopRequested = true; // and the quit comes as the command ends
    return;
  }
  quitSoon();
}

void CommandGate::quitSoon() {
  // From the event loop: a command may run before it has started, and a quit then would be lost.
  QMetaObject::invokeMethod(m_context.get(), [this] { m_quit.quitNow(); }, Qt::QueuedConnection);
}

void CommandGate::installFilter() {
  if (m_filter)
    return;
  m_filter = std::make_unique<YieldFilter>(*this);
  QCoreApplication::instance()->installEventFilter(m_filter.get());
}

void CommandGate::yield() {
  if (m_yielding || !QCoreApplication::instance())
    return;
  installFilter();
  {
    const QScopedValueRollback yielding(m_yielding, true);
    m_inputMayWait = m_inputMayWait || m_commandRunning;
    // Input comes through, so that a close request and Quit are seen, and is kept by the filter.
    // Timers wait: their handlers may start something. Posted calls cannot be held by the toolkit;
    // those that would start something go through startCommand.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
  }
  if (m_stopRequested && m_stopWindow)
    throw platform::StopRequested();
}

void CommandGate::beforeModalDialog() {
  m_keptInput.clear(); // the dialog would block the windows it was for
  if (!m_inputMayWait || m_yielding || !QCoreApplication::instance())
    return;
  m_inputMayWait = false;
  installFilter();
  const QScopedValueRollback yielding(m_yielding, true);
  const QScopedValueRollback dropping(m_droppingInput, true);
  // The window system's input that a yield passed over wakes the event loop no more by itself.
  if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher())
    dispatcher->wakeUp();
  QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

void CommandGate::showMessage(const std::string& text, QWidget* about) {
  try {
    m_dialogs.messageBox(text, about);
  } catch (const std::exception&) {
    // Nothing is left to tell the user with; the handler has ended either way.
  }
}

// A message that enters through the gate: it waits while a command runs, and nothing starts while it
// is shown.
void CommandGate::startShowing(const std::string& text, QPointer<QWidget> about) {
  startCommand("Reporting a failure", [this, text, about] { showMessage(text, about); });
}

void CommandGate::reportFailure(std::string_view what, const std::exception& error, const FailureHeadline& headline) {
  const std::string text = failureText(what, error, headline);
  // The failure of a command for a window is told over that window.
  if (yielding())
    startShowing(text, m_stopWindow);
  else
    showMessage(text, m_stopWindow);
}

void CommandGate::reportFailureLater(std::string_view what, const std::exception& error) {
  QMetaObject::invokeMethod(
      m_context.get(), [this, text = failureText(what, error, {})] { startShowing(text); }, Qt::QueuedConnection);
}

void CommandGate::keepInput(QObject& receiver, const QEvent& event) {
  m_keptInput.push_back({&receiver, std::unique_ptr<QEvent>(event.clone())});
}

void CommandGate::passKeptInput() {
  // Posted in the order it came, it reaches its receivers as the event loop would have given it.
  for (KeptInput& kept : std::exchange(m_keptInput, {}))
    if (kept.receiver)
      QCoreApplication::postEvent(kept.receiver, kept.event.release());
}

void CommandGate::holdBack(Waiting command) {
  const auto place = command.ahead ? std::find_if(m_heldBack.begin(), m_heldBack.end(),
                                                  [](const Waiting& waiting) { return !waiting.ahead; })
                                   : m_heldBack.end();
  m_heldBack.insert(place, std::move(command));
}

void CommandGate::runHeldBackSoon() {
  if (m_runPending)
    return;
  m_runPending = true;
  QMetaObject::invokeMethod(m_context.get(), [this] { runHeldBack(); }, Qt::QueuedConnection);
}

void CommandGate::runHeldBack() {
  m_runPending = false;
  // One after the other, each after the one before has ended; none inside a command, whose modal
  // dialog may deliver this call.
  while (!m_heldBack.empty() && !m_commandRunning) {
    const Waiting next = std::move(m_heldBack.front());
    m_heldBack.pop_front();
    if (!m_quitAsked) // a quit drops what waits
      run(next);
  }
}

} // namespace platform::gui
