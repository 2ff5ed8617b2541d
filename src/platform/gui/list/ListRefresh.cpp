#include "platform/gui/list/ListRefresh.h"

#include "platform/gui/gate/CommandGate.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <utility>

namespace platform::gui {

ListRefresh::ListRefresh(CommandGate& gate)
    : m_gate(gate), m_clock([] { return std::chrono::steady_clock::now(); }), m_lastRefresh(m_clock()),
      m_context(std::make_unique<QObject>()) {}

ListRefresh::~ListRefresh() = default;

void ListRefresh::addWaiting(RefreshedList& list) {
  if (!isWaiting(list))
    m_waiting.push_back(&list);
  postRefresh();
}

void ListRefresh::postRefresh() {
  if (m_refreshPosted)
    return;
  m_refreshPosted = true;
  QMetaObject::invokeMethod(
      m_context.get(), [this] { m_gate.atEventBoundary("Showing the new rows of a list", [this] { refreshAll(); }); },
      Qt::QueuedConnection);
}

void ListRefresh::forget(RefreshedList& list) { std::erase(m_waiting, &list); }

bool ListRefresh::isWaiting(const RefreshedList& list) const {
  return std::find(m_waiting.begin(), m_waiting.end(), &list) != m_waiting.end();
}

void ListRefresh::setClock(Clock clock) {
  m_clock = std::move(clock);
  m_lastRefresh = m_clock();
  m_wait = kInterval;
  m_passesBeforeClockRead = kPassesPerClockRead;
}

void ListRefresh::refreshIfDue() {
  m_passesBeforeClockRead = kPassesPerClockRead;
  const auto now = m_clock();
  if (now - m_lastRefresh < m_wait)
    return;
  showWaiting();
  // Also without new rows: a window that has just been shown must be mapped and painted.
  m_gate.yield();
  // The command gets at least as much time as showing its rows took: painting long cells can take
  // longer than the interval, and refreshing again at once would leave the command no time at all.
  m_lastRefresh = m_clock();
  m_wait = std::max<std::chrono::steady_clock::duration>(kInterval, m_lastRefresh - now);
}

void ListRefresh::refreshAll() {
  m_refreshPosted = false;
  showWaiting();
  m_lastRefresh = m_clock();
}

void ListRefresh::showWaiting() {
  // Showing rows only tells the views what to repaint, so no list can come or go meanwhile.
  for (RefreshedList* list : std::exchange(m_waiting, {}))
    list->showRows();
}

} // namespace platform::gui
