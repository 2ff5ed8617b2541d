#include "platform/gui/ListRefresh.h"

#include "platform/gui/EventBoundary.h"
#include "platform/gui/ListBox.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

namespace platform::gui {

ListRefresh::ListRefresh() : m_context(std::make_unique<QObject>()) { m_sinceRefresh.start(); }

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

void ListRefresh::backgroundTask() {
  if (m_dirty.empty() || m_sinceRefresh.elapsed() < kInterval.count())
    return;
  const std::vector<ListBox*> due = std::move(m_dirty);
  m_dirty.clear();
  for (ListBox* list : due)
    list->refreshNow();
  m_sinceRefresh.restart();
}

void ListRefresh::refreshAll() {
  m_refreshPosted = false;
  const std::vector<ListBox*> due = std::move(m_dirty);
  m_dirty.clear();
  for (ListBox* list : due)
    list->refreshNow();
  m_sinceRefresh.restart();
}

} // namespace platform::gui
