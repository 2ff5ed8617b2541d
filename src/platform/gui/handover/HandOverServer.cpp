#include "platform/gui/handover/HandOverServer.h"

#include "platform/core/HandOverMessage.h"
#include "platform/gui/handover/InstanceEndpoint.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QTimer>

#include <string_view>

namespace platform::gui {

namespace hand_over = platform::hand_over;

// One start's connection: reads its message, never more than the bound, answers once and goes.
class HandOverServer::Connection final : public QObject {
public:
  Connection(HandOverServer& server, QLocalSocket* socket) : QObject(&server), m_server(server), m_socket(socket) {
    m_socket->setParent(this);
    ++m_server.m_connections;
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Connection::close);
    connect(m_socket, &QLocalSocket::readyRead, this, &Connection::read);
    connect(m_socket, &QLocalSocket::disconnected, this, &Connection::close);
    m_deadline.start(m_server.m_limits.read);
    read(); // what arrived with the connection
  }
  ~Connection() override { --m_server.m_connections; }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

private:
  void read() {
    if (m_answered) { // what a refused start still sends is dropped, so that it gets to read why
      m_socket->skip(m_socket->bytesAvailable());
      return;
    }
    // One byte past the bound is enough to know that a message is too long.
    const qint64 room = static_cast<qint64>(hand_over::kMaxMessageBytes) + 1 - m_received.size();
    m_received.append(m_socket->read(room));
    const hand_over::Decoded decoded =
        hand_over::decodeRequest(std::string_view(m_received.constData(), static_cast<std::size_t>(m_received.size())));
    switch (decoded.state) {
    case hand_over::Decoded::State::Incomplete:
      return;
    case hand_over::Decoded::State::Refused:
      answer(hand_over::refusalAnswer(decoded.refusal));
      return; // the start closes, or the deadline does
    case hand_over::Decoded::State::Complete:
      answer(std::string(hand_over::kAccepted));
      m_socket->disconnectFromServer(); // once the answer is written; then disconnected() ends this
      // The files open from the event loop, not inside this socket's signal.
      QMetaObject::invokeMethod(
          &m_server, [server = &m_server, names = decoded.names] { server->m_delivery(names); }, Qt::QueuedConnection);
      return;
    }
  }

  void answer(const std::string& text) {
    m_answered = true;
    m_received = QByteArray();
    m_socket->write(text.data(), static_cast<qint64>(text.size()));
  }

  void close() {
    if (m_closing)
      return;
    m_closing = true;
    m_deadline.stop();
    m_socket->abort();
    deleteLater();
  }

  HandOverServer& m_server; // the parent
  QLocalSocket* m_socket;   // a child
  QTimer m_deadline;
  QByteArray m_received;
  bool m_answered = false;
  bool m_closing = false;
};

HandOverServer::HandOverServer(Delivery delivery, HandOverLimits limits)
    : m_delivery(std::move(delivery)), m_limits(limits), m_server(std::make_unique<QLocalServer>()) {
  connect(m_server.get(), &QLocalServer::newConnection, this, &HandOverServer::takeConnections);
}

HandOverServer::~HandOverServer() {
  // Connections count themselves out of this server as they go: they go while it is whole.
  const QObjectList connections = children();
  qDeleteAll(connections);
}

bool HandOverServer::listen(const InstanceEndpoint& endpoint) {
  const QString name = endpoint.socketName();
  QLocalServer::removeServer(name);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  return m_server->listen(name);
}

void HandOverServer::takeConnections() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    if (m_connections >= m_limits.connections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    new Connection(*this, socket); // a child of this server, which it deletes itself once done
  }
}

} // namespace platform::gui
