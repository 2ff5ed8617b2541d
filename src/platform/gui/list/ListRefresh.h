// Keeps list views up with their rows cheaply, and is the one place that knows which lists wait to
// be shown: a redraw request only puts the list on the list of those that wait; they are shown all
// at once when the event loop runs again and, while a long loop runs, at most every kInterval at
// the loop's yield point, which then also lets the window system show them (the running command's
// yield: windows map and repaint, input waits). It knows a list only as one whose rows it shows.
#pragma once

#include "platform/core/BackgroundTask.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace platform::gui {

class CommandGate;

// A list whose new rows the refresh shows; it takes itself out of the refresh before it goes.
class RefreshedList {
public:
  // Tells the list's view of the rows come since the last time.
  virtual void showRows() = 0;

protected:
  ~RefreshedList() = default;
};

class ListRefresh final : public platform::BackgroundTaskHook {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::milliseconds kInterval{30};
  // The hook is passed once per entry and once per value; reading the clock costs more than a
  // pass, so it is read only every so many passes, well under a millisecond of listing apart.
  static constexpr int kPassesPerClockRead = 64;

  explicit ListRefresh(CommandGate& gate);
  ~ListRefresh();
  ListRefresh(const ListRefresh&) = delete;
  ListRefresh& operator=(const ListRefresh&) = delete;

  // A listing asks after every row: a list that waits already, as the one that asked last does,
  // costs one comparison.
  void requestRefresh(RefreshedList& list) {
    if (m_waiting.empty() || m_waiting.back() != &list)
      addWaiting(list);
  }
  void forget(RefreshedList& list);
  bool isWaiting(const RefreshedList& list) const;

  // Replaces the steady clock, so that tests can step time; the interval starts again on it.
  void setClock(Clock clock);

  // The yield point: once the interval has passed, shows the waiting lists and yields.
  void yieldOrStop() override {
    if (--m_passesBeforeClockRead > 0)
      return;
    refreshIfDue();
  }
  // Shows every waiting list.
  void refreshAll();

private:
  void addWaiting(RefreshedList& list);
  void refreshIfDue();
  void showWaiting();
  void postRefresh();

  CommandGate& m_gate;  // the runtime's, which outlives this
  std::vector<RefreshedList*> m_waiting; // not owned; a list takes itself out when it goes
  Clock m_clock;
  std::chrono::steady_clock::time_point m_lastRefresh; // when the last refresh ended
  std::chrono::steady_clock::duration m_wait = kInterval; // from then to the next one
  int m_passesBeforeClockRead = kPassesPerClockRead;
  std::unique_ptr<QObject> m_context; // receives the posted refresh, which goes with it
  bool m_refreshPosted = false;
};

} // namespace platform::gui
