// The yield point of a running command. A command (a menu command, a document handed over) runs to
// its end before the next user action is handled; while it runs long, the yield point lets the
// window system map, expose and repaint the windows, and handles no input. Whatever would start
// something new while it yields (a window's close request, another command, a file handed over, a
// failure message) is held back and done once no command runs.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

class QObject;
class QWidget;

namespace platform::gui {

class CommandYield {
public:
  CommandYield();
  ~CommandYield();
  CommandYield(const CommandYield&) = delete;
  CommandYield& operator=(const CommandYield&) = delete;

  // Marks a command as running for its lifetime; none (nullptr) marks nothing.
  class Command {
  public:
    explicit Command(CommandYield* yield);
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

  private:
    CommandYield* m_yield;
  };

  bool commandRunning() const { return m_commands > 0; }
  // Whether a yield is letting the window system's events through right now.
  bool yielding() const { return m_yielding; }

  // Lets the window system's pending events through, but no input and no timers; a nested call
  // does nothing.
  void yield();
  // Runs the action once no command runs and nothing yields, after what was held back before it.
  void holdBack(std::function<void()> action);

private:
  class CloseRequests;
  void holdBackClose(QWidget& window);
  void runHeldBackSoon();
  void runHeldBack();

  int m_commands = 0;
  bool m_yielding = false;
  bool m_runPending = false;
  std::deque<std::function<void()>> m_heldBack;
  std::vector<QPointer<QWidget>> m_closing; // windows whose close request is held back
  std::unique_ptr<QObject> m_context;       // runs what was held back; the pending run goes with it
  std::unique_ptr<CloseRequests> m_closeRequests;
};

} // namespace platform::gui
