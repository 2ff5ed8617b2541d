// The application that runs for one user on one display. A later start there hands it the files
// named on its command line and ends; the running one answers every message it gets and passes the
// names of each that it takes on, to be opened as documents handed over by the desktop.
#pragma once

#include "platform/gui/handover/HandOverServer.h"
#include "platform/gui/handover/InstanceEndpoint.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QLocalSocket;

namespace platform::gui {

// How long a start waits, before it opens its files itself.
struct StartWaits {
  std::chrono::milliseconds lock{3000};    // for another start to finish looking
  std::chrono::milliseconds connect{2000}; // to reach the running application
  std::chrono::milliseconds answer{5000};  // for its answer to the names
};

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

  // Looks for the running application under the endpoint's lock. A live one takes the names (no
  // names: it comes to the front). When none lives, this process becomes it, taking over the socket
  // that one which died has left. Blocks for the waits at most; why says what made a start Alone.
  Start start(const std::vector<std::string>& names);
  const std::string& why() const { return m_why; }

private:
  enum class Answer { Accepted, Refused, Closed, None };
  Answer handOver(QLocalSocket& socket, const std::vector<std::string>& names);

  InstanceEndpoint m_endpoint;
  HandOverServer::Delivery m_delivery;
  StartWaits m_waits;
  HandOverLimits m_limits;
  std::unique_ptr<HandOverServer> m_server; // listening once this process is the running one
  std::string m_why;
};

} // namespace platform::gui
