// Sends messages that no start of the application would send to the application running on this
// display: garbage, a message longer than the bound, one that names no file and one whose name is
// longer than the system can open, each of which must be refused at once, while a message that never
// ends holds a connection of its own; prints the answers and how long each took.
#include "platform/core/HandOverMessage.h"
#include "platform/gui/handover/InstanceEndpoint.h"
#include "shell/AppInfo.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocalSocket>

#include <cstdio>
#include <string>

namespace {

namespace hand_over = platform::hand_over;

constexpr int kWaitMilliseconds = 3000;

// Sends the bytes and gives back the answer, "" when the connection was closed unanswered.
std::string send(const platform::gui::InstanceEndpoint& endpoint, const std::string& bytes) {
  QLocalSocket socket;
  socket.connectToServer(endpoint.socketName());
  if (!socket.waitForConnected(kWaitMilliseconds))
    return "(not connected: " + socket.errorString().toStdString() + ")";
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  const QDeadlineTimer deadline(kWaitMilliseconds);
  QByteArray answer;
  while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
    socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    answer += socket.readAll();
  }
  return answer.toStdString();
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication toolkit(argc, argv); // the platform and the display name the endpoint
  std::string why;
  const std::optional<platform::gui::InstanceEndpoint> endpoint =
      platform::gui::InstanceEndpoint::forThisDisplay(shell::kApplicationName, why);
  if (!endpoint) {
    std::fprintf(stderr, "No endpoint: %s\n", why.c_str());
    return 1;
  }
  const std::string header = std::string(hand_over::kMark) + std::string("\0\0\0\1", 4);
  QLocalSocket neverEnds; // open until this client ends
  neverEnds.connectToServer(endpoint->socketName());
  const std::string unfinished = header + std::string("\0\0\0\x10", 4) + "/tmp/";
  neverEnds.write(unfinished.data(), static_cast<qint64>(unfinished.size()));
  if (!neverEnds.waitForBytesWritten(kWaitMilliseconds)) {
    std::fprintf(stderr, "The message that never ends could not be sent\n");
    return 1;
  }
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"garbage", "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n"},
      {"too long", header + std::string("\x7F\xFF\xFF\xFF", 4) + std::string(2 * hand_over::kMaxMessageBytes, '/')},
      {"no file", header + std::string(4, '\0')},
      {"a name of 1 MiB", header + std::string("\0\x0F\xFF\xC0", 4) + "/" + std::string(0xFFFC0 - 1, 'a')},
  };
  bool allRefused = true;
  for (const auto& c : cases) {
    const QElapsedTimer took = [] {
      QElapsedTimer started;
      started.start();
      return started;
    }();
    const std::string answer = send(*endpoint, c.bytes);
    std::printf("%s (%lld ms): %s", c.what, static_cast<long long>(took.elapsed()),
                answer.empty() ? "(no answer)\n" : answer.c_str());
    if (answer.rfind(hand_over::kRefusedPrefix, 0) != 0 || answer.back() != '\n')
      allRefused = false;
  }
  return allRefused ? 0 : 1;
}
