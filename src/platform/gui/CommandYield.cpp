#include "platform/gui/CommandYield.h"

#include "platform/gui/EventBoundary.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace platform::gui {

// Catches the close requests of top-level windows while a command yields: a closed window lets go
// of its objects and leaves the Window menu, and the last one quits the application, none of which
// may happen in the middle of a command that may be listing into that very window.
class CommandYield::CloseRequests final : public QObject {
public:
  explicit CloseRequests(CommandYield& yield) : m_yield(yield) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_yield.yielding() || event->type() != QEvent::Close || !watched->isWidgetType())
      return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
      return false;
    event->ignore();
    m_yield.holdBackClose(*window);
    return true;
  }

private:
  CommandYield& m_yield; // owns this filter
};

CommandYield::Command::Command(CommandYield* yield) : m_yield(yield) {
  if (m_yield)
    ++m_yield->m_commands;
}

CommandYield::Command::~Command() {
  if (m_yield && --m_yield->m_commands == 0 && !m_yield->m_heldBack.empty())
    m_yield->runHeldBackSoon();
}

CommandYield::CommandYield() : m_context(std::make_unique<QObject>()) {}

CommandYield::~CommandYield() {
  if (m_closeRequests && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(m_closeRequests.get());
}

void CommandYield::yield() {
  if (m_yielding || !QCoreApplication::instance())
    return;
  if (!m_closeRequests) {
    m_closeRequests = std::make_unique<CloseRequests>(*this);
    QCoreApplication::instance()->installEventFilter(m_closeRequests.get());
  }
  const QScopedValueRollback yielding(m_yielding, true);
  // Timers wait too: their handlers may start something. Posted calls cannot be held by the toolkit;
  // those that would start something check yielding() themselves.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void CommandYield::holdBack(std::function<void()> action) {
  m_heldBack.push_back(std::move(action));
  if (!commandRunning())
    runHeldBackSoon();
}

void CommandYield::holdBackClose(QWidget& window) {
  if (std::find(m_closing.begin(), m_closing.end(), &window) != m_closing.end())
    return;
  m_closing.emplace_back(&window);
  holdBack([this, target = QPointer<QWidget>(&window)] {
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
    const std::function<void()> action = std::move(m_heldBack.front());
    m_heldBack.pop_front();
    atEventBoundary("Finishing what waited for a command", action);
  }
}

} // namespace platform::gui
