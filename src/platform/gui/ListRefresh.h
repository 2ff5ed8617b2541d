// Keeps list views up with their rows cheaply: a redraw request only marks the list; marked lists
// are brought up to date all at once when the event loop runs again and, while a long loop runs, at
// most every kInterval through the background-task hook, which then also lets the window system
// show them (the running command's yield: windows map and repaint, input waits).
#pragma once

#include "platform/gui/ListTableModel.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace platform::gui {

class CommandYield;
class ListBox;

class ListRefresh {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::milliseconds kInterval{30};
  // The hook is passed once per entry and once per value; reading the clock costs more than a
  // pass, so it is read only every so many passes, well under a millisecond of listing apart.
  static constexpr int kPassesPerClockRead = 64;

  explicit ListRefresh(CommandYield& yield);
  ~ListRefresh();
  ListRefresh(const ListRefresh&) = delete;
  ListRefresh& operator=(const ListRefresh&) = delete;

  void markDirty(ListBox& list);
  void forget(ListBox& list);
  bool isDirty(const ListBox& list) const;

  // Replaces the steady clock, so that tests can step time; the interval starts again on it.
  void setClock(Clock clock);

  // The background-task hook: once the interval has passed, refreshes the marked lists and yields.
  void backgroundTask() {
    if (--m_passesBeforeClockRead > 0)
      return;
    refreshIfDue();
  }
  void refreshAll();

private:
  void refreshIfDue();
  void refreshMarked(ListTableModel::Pace pace);
  void postRefresh();

  CommandYield& m_yield; // the runtime's, which outlives this
  std::vector<ListBox*> m_dirty; // not owned; a list takes itself out when it goes
  Clock m_clock;
  std::chrono::steady_clock::time_point m_lastRefresh; // when the last refresh ended
  std::chrono::steady_clock::duration m_wait = kInterval; // from then to the next one
  int m_passesBeforeClockRead = kPassesPerClockRead;
  std::unique_ptr<QObject> m_context; // receives the posted refresh, which goes with it
  bool m_refreshPosted = false;
};

} // namespace platform::gui
