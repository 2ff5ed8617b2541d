// The application that runs for one user on one display. A later start there hands it the files
// named on its command line and ends; the running one answers every message it gets and opens the
// names of each that it takes on, as documents handed over by the desktop, once the start has
// confirmed that it is done with them.
#pragma once

#include "platform/gui/handover/HandOverServer.h"
#include "platform/gui/handover/InstanceEndpoint.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QDeadlineTimer;
class QLocalSocket;
class QObject;
class QThread;

namespace platform::gui {

// How long a start waits in all, for the lock, the running application and its answer, before it
// opens its files itself.
struct StartWaits {
  std::chrono::milliseconds whole{7000};
};

// A start sends its receipt within its whole wait, which began before the running application took
// its message: the running application, waiting longer for it, never misses one that was sent.
static_assert(HandOverLimits{}.receipt > StartWaits{}.whole);

class RunningInstance {
public:
  enum class Start {
    HandedOver, // the running application has taken the names: this start is done
    Running,    // none was running: this process is the running one now
    Alone       // the running one could not be reached in time or refused: this start goes on by itself
  };

  RunningInstance(InstanceEndpoint endpoint, HandOverServer::Delivery delivery, StartWaits waits = {},
                  HandOverLimits limits = {});
  ~RunningInstance();
  RunningInstance(const RunningInstance&) = delete;
  RunningInstance& operator=(const RunningInstance&) = delete;

  // Looks for the running application and hands it the names (no names: it comes to the front).
  // When none lives, this process becomes it under the endpoint's lock, taking over the socket that
  // one which died has left; one that is quitting is waited for until its socket is free. Returns
  // within the whole wait (plus what the system takes to make a socket); why says what made a start
  // Alone.
  Start start(const std::vector<std::string>& names);
  const std::string& why() const { return m_why; }

  // While this process is the running one: from now on later starts are refused, since the
  // application is quitting, and open their files themselves.
  void refuseHandOvers();

private:
  enum class Answer { Accepted, Refused, Quitting, Closed, None };
  // Listens at the endpoint, from a thread of its own; false, with why, when it cannot.
  bool serve();
  Answer handOver(QLocalSocket& socket, const std::string& message, const QDeadlineTimer& deadline);

  InstanceEndpoint m_endpoint;
  HandOverServer::Delivery m_delivery;
  StartWaits m_waits;
  HandOverLimits m_limits;
  // Once this process is the running one: the server answers from a thread of its own, so that no
  // listing or opening of files keeps a start waiting, and passes names on to this thread.
  std::unique_ptr<QThread> m_serving;
  HandOverServer* m_server = nullptr; // deleted in m_serving as it ends
  std::unique_ptr<QObject> m_opener; // in this thread: names that come after it has gone are dropped
  std::string m_why;
};

} // namespace platform::gui
