// The running application's end of the hand-over: a local socket server that reads each
// connection's message within a time and a size bound, answers it, and passes the names of a message
// it takes on from the event loop. Nothing that arrives can end the application or keep it waiting.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

class QLocalServer;

namespace platform::gui {

class InstanceEndpoint;

struct HandOverLimits {
  // A connection whose message is not whole by then is closed unanswered.
  std::chrono::milliseconds read{5000};
  // Connections beyond these are closed at once; each buffers one message at most.
  int connections = 8;
};

class HandOverServer final : public QObject {
public:
  // Called from the event loop with the names of each message taken; no names asks for the front.
  using Delivery = std::function<void(const std::vector<std::string>& names)>;

  explicit HandOverServer(Delivery delivery, HandOverLimits limits = {});
  ~HandOverServer() override;
  HandOverServer(const HandOverServer&) = delete;
  HandOverServer& operator=(const HandOverServer&) = delete;

  // Listens at the endpoint's socket, first removing whatever file is there: the caller has made
  // sure that no live application listens at it. False when the socket cannot be made.
  bool listen(const InstanceEndpoint& endpoint);

private:
  class Connection;
  void takeConnections();

  Delivery m_delivery;
  HandOverLimits m_limits;
  std::unique_ptr<QLocalServer> m_server;
  int m_connections = 0; // open Connection objects, children of this server
};

} // namespace platform::gui
