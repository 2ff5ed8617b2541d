// The running application's end of the hand-over: a local socket server that reads each
// connection's message within a time and a size bound and answers it at once. The names of a message
// it accepts are passed on, from the event loop, only once the start has sent its receipt for the
// acceptance: a start that gave up before is never also served. Nothing that arrives can end the
// application or keep it waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QObject>

class QLocalServer;
class QLocalSocket;

namespace platform::gui {

class InstanceEndpoint;

struct HandOverLimits {
  // A connection whose message is not whole by then is closed unanswered.
  std::chrono::milliseconds read{5000};
  // A connection that has sent nothing by then, counted from when it was accepted, gives its slot up
  // unanswered: a start writes as soon as it is connected, and idle connections ahead of it in the
  // queue must not make it wait its whole wait.
  std::chrono::milliseconds silence{500};
  // Longer than a start's whole wait, which it never sends its receipt after: a receipt that a
  // start sent is never missed.
  std::chrono::milliseconds receipt{10000};
  // Connections read at once, each buffering one message at most; later ones wait their turn.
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
  // From now on every message is refused, since the application is quitting and its names would
  // never open; the quit turns it on the moment it is asked for. May be called from any thread.
  void refuseAsQuitting();

private:
  class Connection;
  void takeConnections();
  void connectionEnded();

  Delivery m_delivery;
  HandOverLimits m_limits;
  QLocalServer* m_server; // a child, so that it moves with this server to another thread
  struct Waiting {
    QLocalSocket* socket; // a child of m_server
    QDeadlineTimer heardBy; // when its silence ends, counted from when it was accepted
  };
  std::deque<Waiting> m_waiting; // accepted, not read yet
  int m_connections = 0;               // open Connection objects, children of this server
  std::atomic<bool> m_quitting = false;
};

} // namespace platform::gui
