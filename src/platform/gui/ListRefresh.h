// Keeps list views up with their rows cheaply: a redraw request only marks the list; marked lists
// are brought up to date at most every kInterval while a long loop runs (through the background-task
// hook, without handling user input), and all at once when the event loop runs again.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace platform::gui {

class ListBox;

class ListRefresh {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::milliseconds kInterval{30};
  // The hook is passed once per entry and once per value; reading the clock costs more than a
  // pass, so it is read only every so many passes, a few microseconds of listing apart.
  static constexpr int kPassesPerClockRead = 64;

  ListRefresh();
  ~ListRefresh();
  ListRefresh(const ListRefresh&) = delete;
  ListRefresh& operator=(const ListRefresh&) = delete;

  void markDirty(ListBox& list);
  void forget(ListBox& list);
  bool isDirty(const ListBox& list) const;

  // Replaces the steady clock, so that tests can step time; the interval starts again on it.
  void setClock(Clock clock);

  // The background-task hook: refreshes the marked lists once the interval has passed.
  void backgroundTask() {
    if (--m_passesBeforeClockRead > 0)
      return;
    refreshIfDue();
  }
  void refreshAll();

private:
  void refreshIfDue();
  void refreshMarked();

  std::vector<ListBox*> m_dirty; // not owned; a list takes itself out when it goes
  Clock m_clock;
  std::chrono::steady_clock::time_point m_lastRefresh;
  int m_passesBeforeClockRead = kPassesPerClockRead;
  std::unique_ptr<QObject> m_context; // receives the posted refresh, which goes with it
  bool m_refreshPosted = false;
};

} // namespace platform::gui
