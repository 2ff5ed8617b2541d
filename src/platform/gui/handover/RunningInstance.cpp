#include "platform/gui/handover/RunningInstance.h"

#include "platform/core/HandOverMessage.h"
#include "platform/gui/handover/StartLock.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::gui {

namespace hand_over = platform::hand_over;

namespace {

// Between looks at a running application that closed without an answer or is quitting: by a later
// look its socket has gone and this start becomes the running one.
constexpr std::chrono::milliseconds kRetryPause{50};
// A start holds the lock only while it looks and begins to listen.
constexpr std::chrono::milliseconds kClosingLockWait{1000};

int remaining(const QDeadlineTimer& deadline) { return static_cast<int>(deadline.remainingTime()); }

// A socket that is missing or that no one listens at any more may be taken over.
bool nobodyListens(const QLocalSocket& socket) {
  return socket.error() == QLocalSocket::ServerNotFoundError || socket.error() == QLocalSocket::ConnectionRefusedError;
}

} // namespace

RunningInstance::RunningInstance(InstanceEndpoint endpoint, HandOverServer::Delivery delivery, StartWaits waits,
                                 HandOverLimits limits)
    : m_endpoint(std::move(endpoint)), m_delivery(std::move(delivery)), m_waits(waits), m_limits(limits) {}

RunningInstance::~RunningInstance() {
  if (m_serving) {
    // The server removes its socket file only after it has stopped listening. A start that found
    // nobody listening meanwhile must not make its own socket before that removal, which would take
    // it away: a start decides under this lock. Without the lock in time the server goes all the same.
    StartLock lock(m_endpoint.lockPath());
    std::string why;
    lock.lock(kClosingLockWait, why);
    m_serving->quit();
    m_serving->wait(); // the socket has gone with the server: later starts find the endpoint free
  }
}

RunningInstance::Start RunningInstance::start(const std::vector<std::string>& names) {
  const std::optional<std::string> message = hand_over::encodeRequest(names);
  if (!message) {
    m_why = "the file names are too many to hand over";
    return Start::Alone;
  }
  const QDeadlineTimer deadline(m_waits.whole);
  m_why = "the running application did not answer in time";
  do {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_endpoint.socketName());
    if (!socket->waitForConnected(remaining(deadline))) {
      if (!nobodyListens(*socket)) {
        // A live application that is slow to accept: it is looked for again while time is left.
        m_why = "the running application could not be reached: " + socket->errorString().toStdString();
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kRetryPause.count(), deadline.remainingTime())));
        continue;
      }
      // Looked at again under the lock: another start may have become the running one meanwhile.
      StartLock lock(m_endpoint.lockPath());
      if (!lock.lock(std::chrono::milliseconds(deadline.remainingTime()), m_why))
        return Start::Alone;
      socket = std::make_unique<QLocalSocket>();
      socket->connectToServer(m_endpoint.socketName());
      if (!socket->waitForConnected(remaining(deadline))) {
        if (!nobodyListens(*socket)) {
          m_why = "the running application could not be reached: " + socket->errorString().toStdString();
          continue;
        }
        if (!serve())
          return Start::Alone;
        return Start::Running;
      }
    }
    switch (handOver(*socket, *message, deadline)) {
    case Answer::Accepted:
      return Start::HandedOver;
    case Answer::Refused:
      return Start::Alone;
    case Answer::None:
      m_why = "the running application did not answer in time";
      return Start::Alone;
    case Answer::Quitting:
      m_why = "the running application was quitting";
      break;
    case Answer::Closed:
      m_why = "the running application closed every connection without an answer";
      break;
    }
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kRetryPause.count(), deadline.remainingTime())));
  } while (!deadline.hasExpired());
  return Start::Alone;
}

bool RunningInstance::serve() {
  // The names go to the thread that made this instance, where the files are opened, while it lasts.
  m_opener = std::make_unique<QObject>();
  auto server = std::make_unique<HandOverServer>(
      [delivery = m_delivery, opener = m_opener.get()](const std::vector<std::string>& names) {
        QMetaObject::invokeMethod(opener, [delivery, names] { delivery(names); }, Qt::QueuedConnection);
      },
      m_limits);
  if (!server->listen(m_endpoint)) {
    m_why = "cannot listen at " + m_endpoint.socketPath();
    return false;
  }
  m_serving = std::make_unique<QThread>();
  m_server = server.release();
  m_server->moveToThread(m_serving.get());
  QObject::connect(m_serving.get(), &QThread::finished, m_server, &QObject::deleteLater);
  m_serving->start();
  return true;
}

void RunningInstance::refuseHandOvers() {
  if (m_server)
    m_server->refuseAsQuitting();
}

RunningInstance::Answer RunningInstance::handOver(QLocalSocket& socket, const std::string& message,
                                                  const QDeadlineTimer& deadline) {
  const auto failed = [&socket] {
    return socket.state() == QLocalSocket::UnconnectedState ? Answer::Closed : Answer::None;
  };
  socket.write(message.data(), static_cast<qint64>(message.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(remaining(deadline)))
      return failed();
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (answer.size() > static_cast<qsizetype>(hand_over::kMaxAnswerBytes)) {
      m_why = "the running application gave an answer too long to read";
      return Answer::Refused;
    }
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining(deadline)))
      return failed();
    answer.append(socket.read(static_cast<qint64>(hand_over::kMaxAnswerBytes) + 1 - answer.size()));
  }
  const std::string line = answer.left(answer.indexOf('\n') + 1).toStdString();
  if (line == hand_over::kAccepted) {
    // Past the whole wait the running application may have stopped waiting for the receipt: this
    // start opens its files itself and sends none, so that they open once.
    if (deadline.hasExpired())
      return Answer::None;
    socket.write(hand_over::kReceipt.data(), static_cast<qint64>(hand_over::kReceipt.size()));
    socket.flush(); // a failed write closes the socket: the running application went meanwhile
    if (socket.state() != QLocalSocket::ConnectedState)
      return Answer::Closed;
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(remaining(deadline)))
      return failed();
    // The names are the running application's now; once it has closed, they are on their way to be
    // opened there.
    if (socket.state() == QLocalSocket::ConnectedState)
      socket.waitForDisconnected(remaining(deadline));
    return Answer::Accepted;
  }
  const std::string why = line.substr(0, line.size() - 1);
  if (why == std::string(hand_over::kRefusedPrefix) + std::string(hand_over::kQuitting))
    return Answer::Quitting;
  m_why = "the running application refused the files: " + why;
  return Answer::Refused;
}

} // namespace platform::gui
