// Keeps list views up with their rows cheaply: a redraw request only marks the list; marked lists
// are brought up to date at most every kInterval while a long loop runs (through the background-task
// hook, without handling user input), and all at once when the event loop runs again.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <QElapsedTimer>

class QObject;

namespace platform::gui {

class ListBox;

class ListRefresh {
public:
  static constexpr std::chrono::milliseconds kInterval{30};

  ListRefresh();
  ~ListRefresh();
  ListRefresh(const ListRefresh&) = delete;
  ListRefresh& operator=(const ListRefresh&) = delete;

  void markDirty(ListBox& list);
  void forget(ListBox& list);
  bool isDirty(const ListBox& list) const;

  // The background-task hook: refreshes the marked lists once the interval has passed.
  void backgroundTask();
  void refreshAll();

private:
  std::vector<ListBox*> m_dirty; // not owned; a list takes itself out when it goes
  QElapsedTimer m_sinceRefresh;
  std::unique_ptr<QObject> m_context; // receives the posted refresh, which goes with it
  bool m_refreshPosted = false;
};

} // namespace platform::gui
