#include "platform/gui/gate/CommandYield.h"

#include "platform/gui/gate/EventBoundary.h"
#include "platform/gui/app/Runtime.h"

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

// Marks a command as running for its lifetime; a failure headline set while it runs is its own.
class CommandYield::Command {
public:
  explicit Command(CommandYield& yield)
      : m_yield(yield), m_outerHeadline(std::exchange(yield.m_failureHeadline, {})) {
    ++m_yield.m_commands;
  }
  ~Command() {
    m_yield.m_failureHeadline = std::move(m_outerHeadline);
    if (--m_yield.m_commands > 0)
      return;
    m_yield.m_inputMayWait = false; // the event loop takes what is left
    if (!m_yield.m_heldBack.empty())
      m_yield.runHeldBackSoon();
  }
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

private:
  CommandYield& m_yield;
  FailureHeadline m_outerHeadline; // of a command that this one runs inside, if any
};

// Catches the close requests of top-level windows while a command yields: a closed window lets go
// of its objects and leaves the Window menu, and the last one quits the application, none of which
// may happen in the middle of a command that may be listing into that very window. In the pass
// before a modal dialog it also drops the input, all but the shortcut overrides that let a menu
// shortcut reach its command (which waits at the gate).
class CommandYield::YieldFilter final : public QObject {
public:
  explicit YieldFilter(CommandYield& yield) : m_yield(yield) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_yield.yielding())
      return false;
    if (event->type() == QEvent::Close && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      event->ignore();
      m_yield.holdBackClose(*static_cast<QWidget*>(watched));
      return true;
    }
    return m_yield.m_droppingInput && event->isInputEvent() && event->type() != QEvent::ShortcutOverride;
  }

private:
  CommandYield& m_yield; // owns this filter
};

CommandYield::CommandYield() : m_context(std::make_unique<QObject>()) {}

CommandYield::~CommandYield() {
  if (m_filter && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(m_filter.get());
}

void CommandYield::startCommand(std::string what, std::function<void()> action) {
  if (commandRunning() || yielding()) {
    m_heldBack.push_back({std::move(what), std::move(action)});
    if (!commandRunning())
      runHeldBackSoon();
    return;
  }
  const Command command(*this);
  atEventBoundary(what, action, m_failureHeadline); // read at the failure: the command sets it as it runs
}

void CommandYield::setFailureHeadline(FailureHeadline headline) {
  if (commandRunning())
    m_failureHeadline = std::move(headline);
}

void CommandYield::installFilter() {
  if (m_filter)
    return;
  m_filter = std::make_unique<YieldFilter>(*this);
  QCoreApplication::instance()->installEventFilter(m_filter.get());
}

void CommandYield::yield() {
  if (m_yielding || !QCoreApplication::instance())
    return;
  installFilter();
  const QScopedValueRollback yielding(m_yielding, true);
  m_inputMayWait = m_inputMayWait || commandRunning();
  // Timers wait too: their handlers may start something. Posted calls cannot be held by the toolkit;
  // those that would start something go through startCommand.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void CommandYield::beforeModalDialog() {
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

void CommandYield::holdBackClose(QWidget& window) {
  if (std::find(m_closing.begin(), m_closing.end(), &window) != m_closing.end())
    return;
  m_closing.emplace_back(&window);
  startCommand("Closing a window", [this, target = QPointer<QWidget>(&window)] {
    std::erase(m_closing, target);
    if (target)
      target->close();
  });
}

void CommandYield::runHeldBackSoon() {
  if (m_runPending)
    return;
  m_runPending = true;
  QMetaObject::invokeMethod(m_context.get(), [this] { runHeldBack(); }, Qt::QueuedConnection);
}

void CommandYield::runHeldBack() {
  m_runPending = false;
  if (yielding()) { // a yield outside any command delivers posted calls too: wait for the event loop
    runHeldBackSoon();
    return;
  }
  // One after the other, each after the one before has ended; none inside a command, whose modal
  // dialog may deliver this call.
  while (!m_heldBack.empty() && !commandRunning() && !yielding()) {
    Waiting next = std::move(m_heldBack.front());
    m_heldBack.pop_front();
    startCommand(std::move(next.what), std::move(next.action));
  }
}

void startCommand(std::string what, std::function<void()> action) {
  if (Runtime* runtime = Runtime::currentOrNull()) {
    runtime->commandYield().startCommand(std::move(what), std::move(action));
    return;
  }
  atEventBoundary(what, action);
}

void setFailureHeadline(FailureHeadline headline) {
  if (Runtime* runtime = Runtime::currentOrNull())
    runtime->commandYield().setFailureHeadline(std::move(headline));
}

} // namespace platform::gui
