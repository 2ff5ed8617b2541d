#include "platform/gui/handover/RunningInstance.h"

#include "platform/core/HandOverMessage.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLockFile>

#include <optional>
#include <utility>

namespace platform::gui {

namespace hand_over = platform::hand_over;

namespace {

// A running application that is quitting closes a connection without answering; by the next look
// its socket has gone and this start becomes the running one.
constexpr int kAttempts = 3;

int milliseconds(std::chrono::milliseconds wait) { return static_cast<int>(wait.count()); }

} // namespace

RunningInstance::RunningInstance(InstanceEndpoint endpoint, HandOverServer::Delivery delivery, StartWaits waits,
                                 HandOverLimits limits)
    : m_endpoint(std::move(endpoint)), m_delivery(std::move(delivery)), m_waits(waits), m_limits(limits) {}

RunningInstance::~RunningInstance() = default;

RunningInstance::Start RunningInstance::start(const std::vector<std::string>& names) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QLockFile lock(m_endpoint.lockName()); // a lock left by a process that died is taken over
    if (!lock.tryLock(milliseconds(m_waits.lock))) {
      m_why = "another start kept " + m_endpoint.lockPath() + " locked";
      return Start::Alone;
    }
    QLocalSocket socket;
    socket.connectToServer(m_endpoint.socketName());
    if (!socket.waitForConnected(milliseconds(m_waits.connect))) {
      // Only a socket that is missing or that no one listens at any more is taken over: one that is
      // there but slow to accept belongs to a live application.
      const QLocalSocket::LocalSocketError error = socket.error();
      if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError) {
        m_why = "the running application could not be reached: " + socket.errorString().toStdString();
        return Start::Alone;
      }
      m_server = std::make_unique<HandOverServer>(m_delivery, m_limits);
      if (!m_server->listen(m_endpoint)) {
        m_why = "cannot listen at " + m_endpoint.socketPath();
        m_server.reset();
        return Start::Alone;
      }
      return Start::Running;
    }
    lock.unlock(); // the live one answers; other starts need not wait for that
    switch (handOver(socket, names)) {
    case Answer::Accepted:
      return Start::HandedOver;
    case Answer::Refused:
      return Start::Alone;
    case Answer::None:
      m_why = "the running application did not answer in time";
      return Start::Alone;
    case Answer::Closed:
      break;
    }
  }
  m_why = "the running application closed every connection without an answer";
  return Start::Alone;
}

RunningInstance::Answer RunningInstance::handOver(QLocalSocket& socket, const std::vector<std::string>& names) {
  const std::optional<std::string> message = hand_over::encodeRequest(names);
  if (!message) {
    m_why = "the file names are too many to hand over";
    return Answer::Refused;
  }
  const QDeadlineTimer deadline(m_waits.answer);
  const auto failed = [&socket] {
    return socket.state() == QLocalSocket::UnconnectedState ? Answer::Closed : Answer::None;
  };
  socket.write(message->data(), static_cast<qint64>(message->size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return failed();
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (answer.size() > static_cast<qsizetype>(hand_over::kMaxAnswerBytes)) {
      m_why = "the running application gave an answer too long to read";
      return Answer::Refused;
    }
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return failed();
    answer.append(socket.read(static_cast<qint64>(hand_over::kMaxAnswerBytes) + 1 - answer.size()));
  }
  const std::string line = answer.left(answer.indexOf('\n') + 1).toStdString();
  if (line == hand_over::kAccepted)
    return Answer::Accepted;
  m_why = "the running application refused the files: " + line.substr(0, line.size() - 1);
  return Answer::Refused;
}

} // namespace platform::gui
