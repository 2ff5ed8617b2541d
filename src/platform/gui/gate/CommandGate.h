// The gate for whatever starts something, and the one owner of stopping and quitting. A command (a
// menu command, a document handed over) runs to its end before the next user action is handled:
// everything that would start something (another command, a file handed over, the application's
// activation, a window's close handling, a failure message posted for later) enters through
// startCommand, which holds it back while a command runs. While a command runs long, its yields let
// the window system map, expose and repaint the windows; input waits for the command's end. Close
// and quit requests come in through requestClose and requestQuit: a close request for the command's
// own window, or a quit, stops a command that lets itself be stopped, and a quit drops whatever
// waits or comes later, until the application has ended. A close waits for the running command
// alone: it goes ahead of the commands that wait, which still run after it. The gate also shows
// failures, and passes the input that waits before a modal dialog blocks it.
#pragma once

#include "platform/core/BackgroundTask.h"
#include "platform/gui/gate/EventBoundary.h"
#include "platform/gui/widgets/Dialogs.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

class QEvent;
class QObject;
class QWidget;

namespace platform::gui {

// What a quit does beyond the gate: the runtime's part.
class QuitSteps {
public:
  // At the moment a quit is asked for: from then on nothing may be taken on that would never be done
  // (the files of later starts).
  virtual void quitAsked() = 0;
  // Once no command runs: ends the event loop.
  virtual void quitNow() = 0;

protected:
  ~QuitSteps() = default;
};

class CommandGate final : public ModalDialogHook {
public:
  // Failures are shown through the dialogs; the quit's own steps are the runtime's. Both must outlive
  // the gate.
  CommandGate(Dialogs& dialogs, QuitSteps& quit);
  ~CommandGate();
  CommandGate(const CommandGate&) = delete;
  CommandGate& operator=(const CommandGate&) = delete;

  // The one way in for everything that starts something. When no command runs, the action is done
  // at once, after what was held back before it, marked as the running command for its length, and
  // a failure ends only it and is shown as "WHAT failed." or under the headline the command set;
  // otherwise it is held back and done the same way once no command runs. The action must stay valid
  // until then.
  void startCommand(std::string what, std::function<void()> action);
  // The same for what the window system asks that takes no time: a window's closing or letting a
  // closed one go, the application's activation. Held back, it waits for the running command alone
  // and is done ahead of the commands that wait, after what went ahead of them before it.
  void startAhead(std::string what, std::function<void()> action);
  // Lets the running command say how its failure is told: the text that headline gives at the
  // failure heads the message in place of "WHAT failed.", unless it is empty. It holds until the
  // command ends; with no command running it is not kept. It must not throw.
  void setFailureHeadline(FailureHeadline headline);
  // Lets the running command be stopped: a close request for the window (which must outlive the
  // command), or a quit, makes its next yield throw platform::StopRequested, which ends it with no
  // message. It holds until the command ends. A failure of the command is told over the window.
  void letStop(QWidget& window);

  // The one way in for a request to close a top-level window while a command yields: the window
  // closes once the command has ended, ahead of the commands that wait, and the command stops when
  // the window is its own.
  void requestClose(QWidget& window);
  // The one way in for a quit, however it is asked for (a key, a menu, the system, the last window
  // closed): from this moment later starts are refused their files, the running command stops at
  // its next yield when it lets itself be stopped, what waits at the gate or comes later is dropped,
  // and the event loop ends once no command runs, as soon as it runs again.
  void requestQuit();
  bool quitAsked() const { return m_quitAsked; }

  // Whether a yield is letting the window system's events through right now.
  bool yielding() const { return m_yielding; }

  // Lets the window system's pending events through, and no timers; input is kept for the end of
  // the running command. A nested call does nothing. Throws platform::StopRequested as letStop says.
  void yield();
  // Called before a running command shows a modal dialog. The input that its yields kept would
  // reach the dialog's own event loop, which drops it as input to windows the dialog blocks; close
  // requests and menu commands among it would be lost. This lets that input through once before
  // the dialog blocks anything: close requests and menu commands are held back for the command's
  // end, and the rest of it, which the dialog would drop, is dropped here.
  void beforeModalDialog() override;

  // Shows "WHAT failed." (or the headline) and why in a modal message box; while a yield runs,
  // through the gate once the command has ended, since a message box handles input.
  void reportFailure(std::string_view what, const std::exception& error, const FailureHeadline& headline = {});
  // The same, once control is back in the event loop and then through the gate, after a command that
  // runs: for failures while painting.
  void reportFailureLater(std::string_view what, const std::exception& error);

  // Where the toolkit calls into the system: runs the handler, and an error ends only it and is
  // shown to the user, because an exception must never unwind through the toolkit's event dispatch.
  // A stop that the user asked for ends it quietly. Returns false when it failed or was stopped.
  template <class Handler>
  bool atEventBoundary(std::string_view what, Handler&& handler, const FailureHeadline& headline = {}) noexcept {
    try {
      handler();
      return true;
    } catch (const std::exception& error) {
      reportFailure(what, error, headline);
    } catch (const platform::StopRequested&) {
    }
    return false;
  }

private:
  class Command;
  class YieldFilter;
  struct Waiting {
    std::string what;
    std::function<void()> action;
    bool ahead = false; // of the commands that wait
  };
  struct KeptInput {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  void keepInput(QObject& receiver, const QEvent& event);
  void passKeptInput();
  void start(Waiting command);
  void run(const Waiting& command);
  void holdBack(Waiting command);
  void runHeldBackSoon();
  void runHeldBack();
  void quitSoon();
  void installFilter();
  void showMessage(const std::string& text, QWidget* about = nullptr);
  void startShowing(const std::string& text, QPointer<QWidget> about = nullptr);

  Dialogs& m_dialogs;
  QuitSteps& m_quit;
  // A command is made only when none runs, since what comes meanwhile is held back: one at most.
  bool m_commandRunning = false;
  FailureHeadline m_failureHeadline; // the running command's
  QPointer<QWidget> m_stopWindow;    // the running command's, when it lets itself be stopped
  bool m_stopRequested = false;
  bool m_quitAsked = false; // from the request on, until the application has ended
  bool m_yielding = false;
  bool m_droppingInput = false; // in the pass of beforeModalDialog
  bool m_inputMayWait = false;  // a running command has yielded since its last modal dialog
  bool m_runPending = false;
  std::deque<Waiting> m_heldBack;
  std::vector<KeptInput> m_keptInput;       // in the order it came, for the command's end
  std::vector<QPointer<QWidget>> m_closing; // windows whose close request is held back
  std::unique_ptr<QObject> m_context;       // runs what was held back; the pending run goes with it
  std::unique_ptr<YieldFilter> m_filter;
};

} // namespace platform::gui
