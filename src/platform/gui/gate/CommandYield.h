// The gate for whatever starts something, and the yield point of a running command. A command (a
// menu command, a document handed over) runs to its end before the next user action is handled:
// everything that would start something (another command, a file handed over, the application's
// activation, a window's close handling, a failure message posted for later) enters through
// startCommand, which holds it back while a command runs. While a command runs long, the yield point
// lets the window system map, expose and repaint the windows, and handles no input; a window's close
// request that arrives then waits as well.
#pragma once

#include "platform/gui/gate/EventBoundary.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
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

  // The one way in for everything that starts something. When no command runs and nothing yields,
  // the action is done at once, marked as a running command for its length, and a failure ends only
  // it and is reported as "WHAT failed." or under the headline the command set; otherwise it is held
  // back and done the same way once no command runs, after what was held back before it. The action
  // must stay valid until then.
  void startCommand(std::string what, std::function<void()> action);
  // Lets the running command say how its failure is told: the text that headline gives at the
  // failure heads the message in place of "WHAT failed.", unless it is empty. It holds until the
  // command ends; with no command running it is not kept. It must not throw.
  void setFailureHeadline(FailureHeadline headline);

  // Whether a yield is letting the window system's events through right now.
  bool yielding() const { return m_yielding; }

  // Lets the window system's pending events through, but no input and no timers; a nested call
  // does nothing.
  void yield();
  // Called before a running command shows a modal dialog. The input that its yields left waiting
  // would reach the dialog's own event loop, which drops it as input to windows the dialog blocks:
  // a window's close request and a menu shortcut among it would be lost. This lets that input
  // through once before the dialog blocks anything: close requests and menu commands are held back
  // for the command's end, and the rest of it, which the dialog would drop, is dropped here.
  void beforeModalDialog();

private:
  class Command;
  class YieldFilter;
  struct Waiting {
    std::string what;
    std::function<void()> action;
  };
  void holdBackClose(QWidget& window);
  void runHeldBackSoon();
  void runHeldBack();
  void installFilter();
  bool commandRunning() const { return m_commands > 0; }

  int m_commands = 0;
  FailureHeadline m_failureHeadline; // the running command's
  bool m_yielding = false;
  bool m_droppingInput = false; // in the pass of beforeModalDialog
  bool m_inputMayWait = false;  // a running command has yielded since its last modal dialog
  bool m_runPending = false;
  std::deque<Waiting> m_heldBack;
  std::vector<QPointer<QWidget>> m_closing; // windows whose close request is held back
  std::unique_ptr<QObject> m_context;       // runs what was held back; the pending run goes with it
  std::unique_ptr<YieldFilter> m_filter;
};

// CommandYield::startCommand at the platform runtime's yield point; with no runtime nothing can be
// running, and the action is done at once at the event boundary.
void startCommand(std::string what, std::function<void()> action);
// CommandYield::setFailureHeadline at the platform runtime's yield point; with no runtime no command
// runs through the gate, and nothing is kept.
void setFailureHeadline(FailureHeadline headline);

} // namespace platform::gui
