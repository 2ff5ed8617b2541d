#include "platform/gui/handover/HandOverServer.h"

#include "platform/core/HandOverMessage.h"
#include "platform/gui/handover/InstanceEndpoint.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <string_view>

namespace platform::gui {

namespace hand_over = platform::hand_over;

namespace {

// Room for a burst of starts to queue in the system while the connections read are busy.
constexpr int kListenBacklog = 256;
// Accepted connections that wait their turn, past which the system holds them; a waiting one
// buffers no more than one byte here.
constexpr std::size_t kMostWaiting = 64;
constexpr qint64 kWaitingBufferBytes = 1;

std::chrono::milliseconds remaining(const QDeadlineTimer& deadline) {
  return std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
}

} // namespace

// One start's connection: reads its message, never more than the bound, answers at once and, when it
// accepted, passes the names on once the start's receipt has come, and goes.
class HandOverServer::Connection final : public QObject {
public:
  Connection(HandOverServer& server, QLocalSocket* socket, QDeadlineTimer heardBy)
      : QObject(&server), m_server(server), m_socket(socket), m_readBy(server.m_limits.read), m_heardBy(heardBy) {
    m_socket->setParent(this);
    m_socket->setReadBufferSize(static_cast<qint64>(hand_over::kMaxMessageBytes) + 1);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Connection::expire);
    connect(m_socket, &QLocalSocket::readyRead, this, &Connection::read);
    connect(m_socket, &QLocalSocket::disconnected, this, &Connection::close);
    m_deadline.start(std::min(remaining(m_heardBy), remaining(m_readBy)));
    read(); // what arrived while it waited
    if (m_socket->state() != QLocalSocket::ConnectedState)
      close(); // gone while it waited: its disconnection was told to no one
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

private:
  enum class Stage { Reading, AwaitingReceipt, Answered };

  void read() {
    if (!m_socket->isOpen())
      return; // closed while it waited, and what it held with it
    switch (m_stage) {
    case Stage::Reading:
      readMessage();
      return;
    case Stage::AwaitingReceipt:
      readReceipt();
      return;
    case Stage::Answered: // what a refused start still sends is dropped, so that it gets to read why
      m_socket->skip(m_socket->bytesAvailable());
      return;
    }
  }

  void readMessage() {
    const bool wasSilent = silent();
    // One byte past the bound is enough to know that a message is too long.
    const qint64 room = static_cast<qint64>(hand_over::kMaxMessageBytes) + 1 - m_received.size();
    m_received.append(m_socket->read(room));
    if (wasSilent && !silent())
      m_deadline.start(remaining(m_readBy)); // heard: the rest of the message has until the read bound
    hand_over::Decoded decoded =
        hand_over::decodeRequest(std::string_view(m_received.constData(), static_cast<std::size_t>(m_received.size())));
    m_received = decoded.state == hand_over::Decoded::State::Incomplete ? m_received : QByteArray();
    switch (decoded.state) {
    case hand_over::Decoded::State::Incomplete:
      return;
    case hand_over::Decoded::State::Refused:
      m_stage = Stage::Answered;
      answer(hand_over::refusalAnswer(decoded.refusal));
      return; // the start closes, or the deadline does
    case hand_over::Decoded::State::Complete:
      if (m_server.m_quitting) {
        m_stage = Stage::Answered;
        answer(hand_over::refusalAnswer(hand_over::kQuitting));
        return;
      }
      m_stage = Stage::AwaitingReceipt;
      m_names = std::move(decoded.names);
      answer(std::string(hand_over::kAccepted));
      m_deadline.start(m_server.m_limits.receipt);
      readReceipt(); // a receipt cannot have come yet, but what else came ends the connection
      return;
    }
  }

  void readReceipt() {
    switch (takeReceipt()) {
    case Receipt::Pending:
      return;
    case Receipt::Taken:
      deliver();
      // After the names have gone on, in the order of this thread's queue: a start that waits for
      // the connection to close knows that they are on their way.
      QMetaObject::invokeMethod(this, &Connection::close, Qt::QueuedConnection);
      return;
    case Receipt::Wrong:
      close();
      return;
    }
  }

  enum class Receipt { Pending, Taken, Wrong };
  Receipt takeReceipt() {
    if (m_socket->isOpen())
      m_received.append(m_socket->read(static_cast<qint64>(hand_over::kReceipt.size()) - m_received.size()));
    const std::string_view received(m_received.constData(), static_cast<std::size_t>(m_received.size()));
    if (received == hand_over::kReceipt)
      return Receipt::Taken;
    return received == hand_over::kReceipt.substr(0, received.size()) ? Receipt::Pending : Receipt::Wrong;
  }

  void deliver() {
    m_stage = Stage::Answered;
    // The files open from the event loop, not inside this socket's signal.
    QMetaObject::invokeMethod(
        &m_server, [server = &m_server, names = std::move(m_names)] { server->m_delivery(names); },
        Qt::QueuedConnection);
  }

  void answer(const std::string& text) {
    if (m_socket->state() == QLocalSocket::ConnectedState)
      m_socket->write(text.data(), static_cast<qint64>(text.size()));
  }

  bool silent() const { return m_stage == Stage::Reading && m_received.isEmpty(); }

  void expire() {
    if (silent()) {
      // What came while this thread was kept from reading is not silence.
      if (m_socket->state() == QLocalSocket::ConnectedState)
        m_socket->waitForReadyRead(0);
      if (!silent())
        return;
    }
    close();
  }

  void close() {
    if (m_closing)
      return;
    m_closing = true;
    // A receipt that came before the start closed, or before a deadline that this process kept
    // from firing in time, still counts.
    if (m_stage == Stage::AwaitingReceipt) {
      if (m_socket->state() == QLocalSocket::ConnectedState)
        m_socket->waitForReadyRead(0); // may read the receipt, and deliver, itself
      if (m_stage == Stage::AwaitingReceipt && takeReceipt() == Receipt::Taken)
        deliver();
    }
    m_deadline.stop();
    if (m_socket->state() == QLocalSocket::ConnectedState)
      m_socket->flush(); // an answer written just now
    m_socket->abort();
    deleteLater();
    m_server.connectionEnded();
  }

  HandOverServer& m_server; // the parent
  QLocalSocket* m_socket;   // a child
  QTimer m_deadline; // of the stage it is in
  QDeadlineTimer m_readBy;
  QDeadlineTimer m_heardBy;
  QByteArray m_received;
  std::vector<std::string> m_names; // accepted, until the receipt comes
  Stage m_stage = Stage::Reading;
  bool m_closing = false;
};

HandOverServer::HandOverServer(Delivery delivery, HandOverLimits limits)
    : m_delivery(std::move(delivery)), m_limits(limits), m_server(new QLocalServer(this)) {
  // What the system has not accepted yet buffers nothing here.
  m_server->setMaxPendingConnections(1);
  m_server->setListenBacklogSize(kListenBacklog);
  connect(m_server, &QLocalServer::newConnection, this, &HandOverServer::takeConnections);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen(const InstanceEndpoint& endpoint) {
  const QString name = endpoint.socketName();
  QLocalServer::removeServer(name);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  return m_server->listen(name);
}

void HandOverServer::refuseAsQuitting() { m_quitting = true; }

void HandOverServer::takeConnections() {
  while (m_waiting.size() < kMostWaiting) {
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (!socket)
      break;
    socket->setReadBufferSize(kWaitingBufferBytes);
    m_waiting.push_back(Waiting{socket, QDeadlineTimer(m_limits.silence)});
  }
  while (m_connections < m_limits.connections && !m_waiting.empty()) {
    const Waiting next = m_waiting.front();
    m_waiting.pop_front();
    ++m_connections;
    // A child of this server, which it deletes itself once done; one that was silent all the time
    // it waited is done at its first pass, one that has gone meanwhile at once.
    new Connection(*this, next.socket, next.heardBy);
  }
}

void HandOverServer::connectionEnded() {
  --m_connections;
  // Not from inside the connection's own signal: a waiting one may have to be read at length.
  QMetaObject::invokeMethod(this, &HandOverServer::takeConnections, Qt::QueuedConnection);
}

} // namespace platform::gui
