#include "platform/gui/ListRefresh.h"

#include "platform/gui/CommandYield.h"
#include "platform/gui/EventBoundary.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListTableModel.h"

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
  postRefresh();
}

void ListRefresh::postRefresh() {
  if (m_refreshPosted)
    return;
  m_refreshPosted = true;
  QMetaObject::invokeMethod(
      m_context.get(), [this] { atEventBoundary("Showing the new rows of a list", [this] { refreshAll(); }); },
      Qt::QueuedConnection);
}

void ListRefresh::forget(ListBox& list) { std::erase(m_dirty, &list); }

bool ListRefresh::isDirty(const ListBox& list) const {
  return std::find(m_dirty.begin(), m_dirty.end(), &list) != m_dirty.end();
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
  refreshMarked(ListTableModel::Pace::FirstRows);
  // Also without new rows: a window that has just been shown must be mapped and painted.
  m_yield.yield();
  // The command gets at least as much time as showing its rows took: painting long cells can take
  // longer than the interval, and refreshing again at once would leave the command no time at all.
  m_lastRefresh = m_clock();
  m_wait = std::max<std::chrono::steady_clock::duration>(kInterval, m_lastRefresh - now);
}

void ListRefresh::refreshAll() {
  m_refreshPosted = false;
  // Inside a running command's yield its rows are still coming: the views show the first ones, and
  // a refresh posted anew completes them after it.
  refreshMarked(m_yield.yielding() ? ListTableModel::Pace::FirstRows : ListTableModel::Pace::AllRows);
  if (!m_dirty.empty())
    postRefresh();
  m_lastRefresh = m_clock();
}

void ListRefresh::refreshMarked(ListTableModel::Pace pace) {
  const std::vector<ListBox*> due = std::move(m_dirty);
  m_dirty.clear();
  // A list that a paced refresh left behind stays marked; the refresh posted for it completes it.
  for (ListBox* list : due)
    if (!list->refreshNow(pace))
      m_dirty.push_back(list);
}

} // namespace platform::gui
