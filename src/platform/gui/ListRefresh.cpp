#include "platform/gui/ListRefresh.h"

#include "platform/gui/CommandYield.h"
#include "platform/gui/EventBoundary.h"
#include "platform/gui/ListBox.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

namespace platform::gui {

ListRefresh::ListRefresh(CommandYield& yield)
    : m_yield(yield), m_clock([] { return std::chrono::steady_clock::now(); }), m_lastRefresh(m_clock()),
      m_context(std::make_unique<QObject>()) {}

ListRefresh::~ListRefresh() = default;

void ListRefresh::markDirty(ListBox& list) {
  if (!isDirty(list))
    m_dirty.push_back(&list);
  if (!m_refreshPosted) {
    m_refreshPosted = true;
    QMetaObject::invokeMethod(
        m_context.get(), [this] { atEventBoundary("Showing the new rows of a list", [this] { refreshAll(); }); },
        Qt::QueuedConnection);
  }
}

void ListRefresh::forget(ListBox& list) { std::erase(m_dirty, &list); }

bool ListRefresh::isDirty(const ListBox& list) const {
  return std::find(m_dirty.begin(), m_dirty.end(), &list) != m_dirty.end();
}

void ListRefresh::setClock(Clock clock) {
  m_clock = std::move(clock);
  m_lastRefresh = m_clock();
  m_passesBeforeClockRead = kPassesPerClockRead;
}

void ListRefresh::refreshIfDue() {
  m_passesBeforeClockRead = kPassesPerClockRead;
  const auto now = m_clock();
  if (now - m_lastRefresh < kInterval)
    return;
  refreshMarked();
  m_lastRefresh = now;
  // Also without new rows: a window that has just been shown must be mapped and painted.
  m_yield.yield();
}

void ListRefresh::refreshAll() {
  m_refreshPosted = false;
  refreshMarked();
  m_lastRefresh = m_clock();
}

void ListRefresh::refreshMarked() {
  const std::vector<ListBox*> due = std::move(m_dirty);
  m_dirty.clear();
  for (ListBox* list : due)
    list->refreshNow();
}

} // namespace platform::gui
