// The hand-over between starts: a start finds the running application or becomes it, takes over a
// socket that a dead one has left, gives up on one that does not answer; the running application
// answers every connection and nothing one sends keeps it from serving the next.
#include "HandOverTestSupport.h"

#include "platform/core/HandOverMessage.h"
#include "platform/gui/handover/CommandLineNames.h"
#include "platform/gui/handover/DisplayName.h"
#include "platform/gui/handover/HandOverServer.h"
#include "platform/gui/handover/InstanceEndpoint.h"
#include "platform/gui/handover/RunningInstance.h"
#include "platform/gui/handover/StartLock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace hand_over = platform::hand_over;
using gui_testing::startElsewhere;
using platform::gui::HandOverLimits;
using platform::gui::HandOverServer;
using platform::gui::InstanceEndpoint;
using platform::gui::RunningInstance;
using Start = RunningInstance::Start;

// A local socket bound at the path, not yet listening.
int boundSocket(const std::string& path) {
  const int bound = ::socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_GE(bound, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  return bound;
}

class RunningInstanceTest : public ::testing::Test {
protected:
  static InstanceEndpoint endpointIn(const QTemporaryDir& folder, std::string_view display) {
    std::string why;
    std::optional<InstanceEndpoint> endpoint =
        InstanceEndpoint::inFolder(folder.path().toStdString(), "Brantwell", display, why);
    EXPECT_TRUE(endpoint) << why;
    return *endpoint;
  }

  // Connects the start, hands the name over and waits for the answer, which must be "ok"; the start
  // stays connected for what the test sends next.
  void handOverAndAwaitOk(QLocalSocket& start, const std::string& name) {
    start.connectToServer(endpoint.socketName());
    ASSERT_TRUE(start.waitForConnected(1000));
    const std::string message = *hand_over::encodeRequest({name});
    start.write(message.data(), static_cast<qint64>(message.size()));
    QByteArray answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          answer += start.readAll();
          return answer.contains('\n');
        },
        5000));
    ASSERT_EQ(answer, "ok\n");
  }

  // Sends the bytes as a start would, then, once answered, what follows (a receipt) unless it is
  // empty; gives back the answer, empty when the connection closed without one.
  std::string send(const std::string& bytes, const std::string& afterAnswer = std::string(hand_over::kReceipt)) {
    QLocalSocket start;
    start.connectToServer(endpoint.socketName());
    EXPECT_TRUE(start.waitForConnected(1000));
    start.write(bytes.data(), static_cast<qint64>(bytes.size()));
    QByteArray answer;
    const bool answered = QTest::qWaitFor(
        [&] {
          answer += start.readAll();
          return answer.contains('\n') || start.state() == QLocalSocket::UnconnectedState;
        },
        5000);
    EXPECT_TRUE(answered) << "the connection was left open without an answer";
    answer += start.readAll();
    if (!afterAnswer.empty() && start.state() == QLocalSocket::ConnectedState) {
      start.write(afterAnswer.data(), static_cast<qint64>(afterAnswer.size()));
      start.flush();
    }
    return answer.toStdString();
  }

  // Lets the running application serve what has come.
  static void serve() { QTest::qWait(200); }

  QTemporaryDir folder; // the user's alone
  InstanceEndpoint endpoint = endpointIn(folder, "xcb\n:7\n");
  std::vector<std::vector<std::string>> delivered;
  HandOverServer::Delivery record = [this](const std::vector<std::string>& names) { delivered.push_back(names); };
};

TEST_F(RunningInstanceTest, AStartHandsItsNamesToTheRunningApplicationWhichLaterStartsFindGoneOnceItHasQuit) {
  auto running = std::make_unique<RunningInstance>(endpoint, record);
  ASSERT_EQ(running->start({"/tmp/first.tif"}), Start::Running) << running->why();

  const std::vector<std::string> names = {"/tmp/caf\xE9.tif", "/tmp/b.tif"};
  RunningInstance second(endpoint, record);
  EXPECT_EQ(startElsewhere(second, names), Start::HandedOver) << second.why();
  RunningInstance third(endpoint, record);
  EXPECT_EQ(startElsewhere(third, {}), Start::HandedOver) << third.why();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{names, {}}));

  running.reset();
  EXPECT_FALSE(std::filesystem::exists(endpoint.socketPath())) << "the socket goes with the application";
  RunningInstance fourth(endpoint, record);
  EXPECT_EQ(fourth.start({}), Start::Running) << fourth.why();
}

TEST_F(RunningInstanceTest, ASocketLeftByAnApplicationThatDiedIsTakenOver) {
  ::close(boundSocket(endpoint.socketPath())); // as a killed process leaves it: listened at by no one
  ASSERT_TRUE(std::filesystem::exists(endpoint.socketPath()));

  RunningInstance running(endpoint, record);
  ASSERT_EQ(running.start({}), Start::Running) << running.why();
  RunningInstance later(endpoint, record);
  EXPECT_EQ(startElsewhere(later, {"/tmp/a.tif"}), Start::HandedOver) << later.why();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/a.tif"}}));
}

TEST_F(RunningInstanceTest, AStartGivesUpOnALiveApplicationThatDoesNotAnswerAndLeavesItsSocket) {
  QLocalServer stuck; // takes connections, as the system does for it, and never reads them
  ASSERT_TRUE(stuck.listen(endpoint.socketName()));
  RunningInstance start(endpoint, record, {.whole = std::chrono::milliseconds(300)});
  EXPECT_EQ(start.start({"/tmp/a.tif"}), Start::Alone);
  EXPECT_EQ(start.why(), "the running application did not answer in time");
  EXPECT_TRUE(stuck.isListening());
  EXPECT_TRUE(std::filesystem::exists(endpoint.socketPath()));
}

TEST_F(RunningInstanceTest, AStartBecomesTheRunningApplicationWhenTheOneItReachedWasQuitting) {
  // Takes the first connection and goes, socket and all, without an answer.
  const int listening = boundSocket(endpoint.socketPath());
  ASSERT_EQ(::listen(listening, 1), 0);
  std::thread quitting([&] {
    const int connection = ::accept(listening, nullptr, nullptr);
    ::unlink(endpoint.socketPath().c_str());
    ::close(listening);
    ::close(connection);
  });
  RunningInstance start(endpoint, record);
  EXPECT_EQ(start.start({"/tmp/a.tif"}), Start::Running) << start.why();
  quitting.join();
  RunningInstance later(endpoint, record);
  EXPECT_EQ(startElsewhere(later, {"/tmp/b.tif"}), Start::HandedOver) << later.why();
}

TEST_F(RunningInstanceTest, EveryBadMessageIsRefusedAndTheNextGoodOneIsTaken) {
  HandOverServer server(record);
  ASSERT_TRUE(server.listen(endpoint));
  struct Case {
    const char* what;
    std::string sent;
    std::string answer;
  };
  const std::string header = std::string(hand_over::kMark) + std::string("\0\0\0\1", 4);
  std::string manyLongNames = std::string(hand_over::kMark) + std::string("\0\0\1\0", 4); // 256 names
  for (int i = 0; i < 256; ++i)
    manyLongNames += std::string("\0\0\x0F\xFF", 4) + "/" + std::string(4094, 'a');
  const Case cases[] = {
      {"garbage", "\x7F" "ELF\2\1\1", "refused: not a message that hands files over\n"},
      {"longer than the bound", manyLongNames, "refused: longer than " + std::to_string(hand_over::kMaxMessageBytes) + " bytes\n"},
      {"a name the system cannot open", header + std::string("\0\0\x10\0", 4) + "/" + std::string(4095, 'a'),
       "refused: a file name longer than 4095 bytes\n"},
      {"no file", header + std::string(4, '\0'), "refused: an empty file name\n"},
      {"a relative name", header + std::string("\0\0\0\x08", 4) + "scan.tif", "refused: a file name that is not absolute\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(send(c.sent), c.answer);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered.empty());

  EXPECT_EQ(send(*hand_over::encodeRequest({"/tmp/caf\xE9.tif"})), "ok\n");
  serve();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/caf\xE9.tif"}}));
}

TEST_F(RunningInstanceTest, AStartWaitsForASlotThatSilentConnectionsHoldAndIsServedOnceTheyAreClosedUnanswered) {
  HandOverServer server(record, HandOverLimits{.read = std::chrono::milliseconds(500), .connections = 2});
  ASSERT_TRUE(server.listen(endpoint));
  QLocalSocket silent, halfSent;
  for (QLocalSocket* holder : {&silent, &halfSent}) {
    holder->connectToServer(endpoint.socketName());
    ASSERT_TRUE(holder->waitForConnected(1000));
  }
  halfSent.write(hand_over::kMark.data(), 5);
  halfSent.flush();
  serve(); // both slots are held now

  RunningInstance start(endpoint, record);
  EXPECT_EQ(startElsewhere(start, {"/tmp/a.tif"}), Start::HandedOver) << start.why();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/a.tif"}}));
  for (QLocalSocket* holder : {&silent, &halfSent}) {
    EXPECT_EQ(holder->state(), QLocalSocket::UnconnectedState);
    EXPECT_TRUE(holder->readAll().isEmpty()) << "no answer";
  }
}

// A connection that went while it waited for a slot is not read: the slot goes on to the next at
// once, not after a bound for a connection that says nothing.
TEST_F(RunningInstanceTest, AConnectionThatWentWhileItWaitedGivesTheSlotOnAtOnce) {
  HandOverServer server(record, HandOverLimits{.read = std::chrono::milliseconds(3000),
                                               .silence = std::chrono::milliseconds(3000), .connections = 1});
  ASSERT_TRUE(server.listen(endpoint));
  QLocalSocket holder, gone, start;
  for (QLocalSocket* connection : {&holder, &gone}) {
    connection->connectToServer(endpoint.socketName());
    ASSERT_TRUE(connection->waitForConnected(1000));
    serve(); // the holder has the one slot; the other waits
  }
  gone.abort();
  serve();
  start.connectToServer(endpoint.socketName());
  ASSERT_TRUE(start.waitForConnected(1000));
  const std::string message = *hand_over::encodeRequest({"/tmp/a.tif"});
  start.write(message.data(), static_cast<qint64>(message.size()));
  start.flush();
  serve();

  QElapsedTimer waited;
  waited.start();
  holder.abort(); // the slot comes free
  QByteArray answer;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        answer += start.readAll();
        return answer.contains('\n');
      },
      5000));
  EXPECT_EQ(answer, "ok\n");
  EXPECT_LT(waited.elapsed(), 1000) << "the connection that went held the slot";
}

// Once a connection has been heard it has until the read bound for the rest of its message, and
// what came while this thread was held up past the bound for silence is heard too.
TEST_F(RunningInstanceTest, AMessageBegunWithinTheBoundForSilenceIsReadWhole) {
  HandOverServer server(record, HandOverLimits{.read = std::chrono::milliseconds(3000),
                                               .silence = std::chrono::milliseconds(500)});
  ASSERT_TRUE(server.listen(endpoint));
  const std::string message = *hand_over::encodeRequest({"/tmp/a.tif"});
  const auto answerTo = [](QLocalSocket& start) {
    QByteArray answer;
    const bool ended = QTest::qWaitFor(
        [&] {
          answer += start.readAll();
          return answer.contains('\n') || start.state() != QLocalSocket::ConnectedState;
        },
        5000);
    EXPECT_TRUE(ended) << "left open without an answer";
    return answer + start.readAll();
  };

  QLocalSocket slow;
  slow.connectToServer(endpoint.socketName());
  ASSERT_TRUE(slow.waitForConnected(1000));
  slow.write(message.data(), 5);
  slow.flush();
  QTest::qWait(900); // past the bound for silence, in parts
  slow.write(message.data() + 5, static_cast<qint64>(message.size()) - 5);
  slow.flush();
  EXPECT_EQ(answerTo(slow), "ok\n") << "a message sent in parts";

  QLocalSocket held;
  held.connectToServer(endpoint.socketName());
  ASSERT_TRUE(held.waitForConnected(1000));
  QTest::qWait(50); // it has a slot, and the bound for silence runs
  // Due before that bound, so that both fire in the same pass, this one first: the message is in the
  // system, unread, when the bound for silence comes.
  QTimer write;
  write.setSingleShot(true);
  write.setTimerType(Qt::PreciseTimer);
  QObject::connect(&write, &QTimer::timeout, [&] {
    held.write(message.data(), static_cast<qint64>(message.size()));
    held.flush();
  });
  write.start(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(800)); // past both
  EXPECT_EQ(answerTo(held), "ok\n") << "a message that came while the server was held up";
}

// A crowd of connections that send nothing, as an idle or hostile local program may make, fills the
// slots and the queue before a start: each gives its slot up soon, and the start is served well
// within its wait instead of going on as a second application.
class SilentCrowdTest : public RunningInstanceTest, public ::testing::WithParamInterface<int> {};

TEST_P(SilentCrowdTest, AStartBehindSilentConnectionsIsServedWithinItsWait) {
  RunningInstance running(endpoint, record);
  ASSERT_EQ(running.start({}), Start::Running) << running.why();
  std::vector<std::unique_ptr<QLocalSocket>> silent;
  for (int i = 0; i < GetParam(); ++i) {
    silent.push_back(std::make_unique<QLocalSocket>());
    silent.back()->connectToServer(endpoint.socketName());
    ASSERT_TRUE(silent.back()->waitForConnected(1000)) << i;
  }
  QElapsedTimer waited;
  waited.start();
  RunningInstance start(endpoint, record);
  EXPECT_EQ(startElsewhere(start, {"/tmp/a.tif"}), Start::HandedOver) << start.why();
  std::cout << "[ measured ] a start behind " << GetParam() << " silent connections ended after "
            << waited.elapsed() << " ms\n";
  EXPECT_LT(std::chrono::milliseconds(waited.elapsed()), platform::gui::StartWaits{}.whole / 2)
      << "served well within its wait";
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/a.tif"}}));
}

INSTANTIATE_TEST_SUITE_P(Crowds, SilentCrowdTest, ::testing::Values(16, 100),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// The names of an accepted message are the start's no more only once it says so: whatever else it
// does after the acceptance, they are not opened, and the next start is served.
TEST_F(RunningInstanceTest, AcceptedNamesArePassedOnOnlyWhenTheStartSendsItsReceipt) {
  HandOverServer server(record, HandOverLimits{.receipt = std::chrono::milliseconds(300)});
  ASSERT_TRUE(server.listen(endpoint));
  const struct {
    const char* what;
    std::string afterAnswer;
    bool passedOn;
  } cases[] = {
      {"the receipt", std::string(hand_over::kReceipt), true},
      {"nothing: it closes", "", false},
      {"something else", "gone\n", false},
      {"a receipt cut short", std::string(hand_over::kReceipt.substr(0, 3)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delivered.clear();
    EXPECT_EQ(send(*hand_over::encodeRequest({"/tmp/a.tif"}), c.afterAnswer), "ok\n");
    QTest::qWait(500); // past the wait for the receipt
    EXPECT_EQ(delivered.size(), c.passedOn ? 1u : 0u);
  }
}

// A receipt that comes in the same pass of the event loop as the deadline for it, as when this
// thread was held up past that deadline, counts, and passes the names on once.
TEST_F(RunningInstanceTest, AReceiptThatComesWithItsDeadlineStillPassesTheNamesOnOnce) {
  HandOverServer server(record, HandOverLimits{.receipt = std::chrono::milliseconds(300)});
  ASSERT_TRUE(server.listen(endpoint));
  QLocalSocket start;
  ASSERT_NO_FATAL_FAILURE(handOverAndAwaitOk(start, "/tmp/a.tif"));
  // Due before the deadline for the receipt, so that both fire in the same pass, this one first: the
  // receipt is in the system, unread, when the deadline closes the connection.
  QTimer receipt;
  receipt.setSingleShot(true);
  receipt.setTimerType(Qt::PreciseTimer);
  QObject::connect(&receipt, &QTimer::timeout, [&] {
    start.write(hand_over::kReceipt.data(), static_cast<qint64>(hand_over::kReceipt.size()));
    start.flush();
  });
  receipt.start(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(600)); // past both
  serve();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/a.tif"}}));
}

// A start may send its receipt at any time within its whole wait, which is longer than the bound
// for reading a message.
TEST_F(RunningInstanceTest, AReceiptIsAwaitedPastTheBoundForReadingAMessage) {
  HandOverServer server(record, HandOverLimits{.read = std::chrono::milliseconds(100),
                                               .receipt = std::chrono::milliseconds(2000)});
  ASSERT_TRUE(server.listen(endpoint));
  QLocalSocket start;
  ASSERT_NO_FATAL_FAILURE(handOverAndAwaitOk(start, "/tmp/b.tif"));
  QTest::qWait(400); // past the read bound
  ASSERT_EQ(start.state(), QLocalSocket::ConnectedState) << "the receipt was not awaited";
  start.write(hand_over::kReceipt.data(), static_cast<qint64>(hand_over::kReceipt.size()));
  start.flush();
  serve();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/b.tif"}}));
}

// The running application reads nothing while the start waits (as when it is stopped): the start
// gives up and opens its files itself, and the running application, reading the message later, opens
// nothing of it.
TEST_F(RunningInstanceTest, AStartThatGaveUpIsNeverAlsoServed) {
  HandOverServer running(record); // serves from this thread
  ASSERT_TRUE(running.listen(endpoint));
  RunningInstance start(endpoint, record, {.whole = std::chrono::milliseconds(300)});
  Start outcome = Start::HandedOver;
  std::unique_ptr<QThread> thread(QThread::create([&] { outcome = start.start({"/tmp/a.tif"}); }));
  thread->start();
  thread->wait(); // this thread's event loop, the running application's, serves nothing meanwhile
  EXPECT_EQ(outcome, Start::Alone);
  EXPECT_EQ(start.why(), "the running application did not answer in time");
  serve();
  EXPECT_TRUE(delivered.empty());

  RunningInstance later(endpoint, record);
  EXPECT_EQ(startElsewhere(later, {"/tmp/b.tif"}), Start::HandedOver) << later.why();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/b.tif"}}));
}

// The running application serves from a thread of its own: a start is answered and done while the
// thread that opens the files is busy, and the files open once it is free.
TEST_F(RunningInstanceTest, AStartIsAnsweredWhileTheApplicationIsBusy) {
  RunningInstance running(endpoint, record);
  ASSERT_EQ(running.start({}), Start::Running) << running.why();
  RunningInstance start(endpoint, record);
  Start outcome = Start::Alone;
  std::unique_ptr<QThread> thread(QThread::create([&] { outcome = start.start({"/tmp/a.tif"}); }));
  thread->start();
  thread->wait(); // this thread is busy meanwhile
  EXPECT_EQ(outcome, Start::HandedOver) << start.why();
  EXPECT_TRUE(delivered.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, (std::vector<std::vector<std::string>>{{"/tmp/a.tif"}}));
}

TEST_F(RunningInstanceTest, AStartRefusedByAQuittingApplicationBecomesTheRunningOneOnceItsSocketIsFree) {
  auto running = std::make_unique<RunningInstance>(endpoint, record);
  ASSERT_EQ(running->start({}), Start::Running) << running->why();
  running->refuseHandOvers();
  EXPECT_EQ(send(*hand_over::encodeRequest({"/tmp/a.tif"})), "refused: quitting\n");

  RunningInstance start(endpoint, record);
  std::atomic<bool> done{false};
  Start outcome = Start::Alone;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    outcome = start.start({"/tmp/b.tif"});
    done = true;
  }));
  thread->start();
  QTest::qWait(300); // refused, again and again
  EXPECT_FALSE(done);
  running.reset(); // the application has quit
  thread->wait();
  EXPECT_EQ(outcome, Start::Running) << start.why();
  serve();
  EXPECT_TRUE(delivered.empty()) << "nothing was taken while quitting";
}

// A start that holds the lock has found the running application gone, or is about to, and makes its
// own socket in its place: a quitting application keeps its socket until that start is done, since
// removing it later would take the new one away.
TEST_F(RunningInstanceTest, AQuittingApplicationLetsItsSocketGoOnlyUnderTheStartLock) {
  auto running = std::make_unique<RunningInstance>(endpoint, record);
  ASSERT_EQ(running->start({}), Start::Running) << running->why();
  auto deciding = std::make_unique<platform::gui::StartLock>(endpoint.lockPath());
  std::string why;
  ASSERT_TRUE(deciding->lock(std::chrono::milliseconds(0), why)) << why;
  bool socketWhileLocked = false;
  std::thread start([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    socketWhileLocked = std::filesystem::exists(endpoint.socketPath());
    deciding.reset();
  });
  running.reset();
  start.join();
  EXPECT_TRUE(socketWhileLocked) << "the socket went while a start held the lock";
  EXPECT_FALSE(std::filesystem::exists(endpoint.socketPath())) << "the socket goes with the application";
}

// A lock file that no live start holds is taken over at once, whatever it says; one that a start
// holds is waited for.
TEST_F(RunningInstanceTest, OnlyALockThatALiveStartHoldsIsWaitedFor) {
  const std::string thisProcess = std::to_string(::getpid());
  for (const std::string& left : {std::string("\x01\xFFgarbage"), std::string(), thisProcess + "\nbash\nhost\n",
                                  std::string("99999999\nBrantwell\n\n")}) {
    SCOPED_TRACE(left);
    {
      std::ofstream lockFile(endpoint.lockPath(), std::ios::binary | std::ios::trunc);
      lockFile << left;
    }
    RunningInstance start(endpoint, record, {.whole = std::chrono::milliseconds(300)});
    EXPECT_EQ(start.start({}), Start::Running) << start.why();
  }

  platform::gui::StartLock held(endpoint.lockPath());
  std::string why;
  ASSERT_TRUE(held.lock(std::chrono::milliseconds(0), why)) << why;
  RunningInstance start(endpoint, record, {.whole = std::chrono::milliseconds(300)});
  EXPECT_EQ(start.start({}), Start::Alone);
  EXPECT_EQ(start.why(), "another start kept " + endpoint.lockPath() + " locked");
}

TEST_F(RunningInstanceTest, EndpointsAreOnePerDisplayInAFolderOnlyTheUserCanEnter) {
  EXPECT_EQ(endpointIn(folder, "xcb\n:7\n").socketPath(), endpoint.socketPath());
  for (const char* other : {"xcb\n:8\n", "offscreen\n:7\n", "wayland\n\nwayland-0"})
    EXPECT_NE(endpointIn(folder, other).socketPath(), endpoint.socketPath()) << other;
  EXPECT_EQ(std::filesystem::path(endpoint.socketPath()).parent_path(), folder.path().toStdString());

  const std::filesystem::path root = folder.path().toStdString();
  std::filesystem::create_directory(root / "open");
  ::chmod((root / "open").c_str(), 0750);
  std::filesystem::create_directory_symlink(root, root / "link");
  std::filesystem::create_directory(root / "given-away");
  QFile(QString::fromStdString((root / "plain").string())).open(QIODevice::WriteOnly);
  const struct {
    std::filesystem::path folder;
    std::string fault;
  } faults[] = {
      {root / "open", "can be entered by other users"},
      {root / "link", "is a symbolic link"},
      {root / "plain", "is not a folder"},
      {root / "missing", "cannot be read: No such file or directory"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.folder.string());
    EXPECT_EQ(InstanceEndpoint::privacyFault(f.folder).value_or("private"), f.fault);
    std::string why;
    EXPECT_FALSE(InstanceEndpoint::inFolder(f.folder, "Brantwell", "xcb\n:7\n", why));
    EXPECT_EQ(why, f.folder.string() + ' ' + f.fault);
  }
  // A folder of another user's: root's, or one that the test may give away.
  const std::filesystem::path others = ::geteuid() != 0 ? "/" : root / "given-away";
  ASSERT_TRUE(::geteuid() != 0 || ::chown(others.c_str(), 65534, 65534) == 0);
  EXPECT_EQ(InstanceEndpoint::privacyFault(others).value_or("private"), "belongs to another user");
}

// The toolkit takes the socket's and the lock's names as text: a folder whose name is UTF-8 keeps its
// bytes in them, one whose name is not is refused rather than listened at under another name.
TEST_F(RunningInstanceTest, AnEndpointIsMadeOnlyWhereTheToolkitsNamesKeepTheFolderNamesBytes) {
  const std::filesystem::path root = folder.path().toStdString();
  const std::filesystem::path utf8 = root / "caf\xC3\xA9", latin1 = root / "caf\xE9";
  std::string why;
  ASSERT_EQ(::mkdir(latin1.c_str(), S_IRWXU), 0) << std::strerror(errno);
  EXPECT_FALSE(InstanceEndpoint::inFolder(latin1, "Brantwell", "xcb\n:7\n", why));
  EXPECT_EQ(why, latin1.string() + " has a name that the toolkit cannot keep");
  std::filesystem::remove(latin1); // the temporary folder removes what the toolkit can name

  ASSERT_EQ(::mkdir(utf8.c_str(), S_IRWXU), 0) << std::strerror(errno);
  const std::optional<InstanceEndpoint> kept = InstanceEndpoint::inFolder(utf8, "Brantwell", "xcb\n:7\n", why);
  ASSERT_TRUE(kept) << why;
  EXPECT_EQ(QFile::encodeName(kept->socketName()).toStdString(), kept->socketPath());
  EXPECT_EQ(QFile::encodeName(kept->lockName()).toStdString(), kept->lockPath());
  RunningInstance running(*kept, record);
  ASSERT_EQ(running.start({}), Start::Running) << running.why();
  EXPECT_TRUE(std::filesystem::exists(kept->socketPath())) << "listening under the folder's bytes";
}

TEST_F(RunningInstanceTest, WithoutARuntimeFolderTheEndpointIsInAFolderMadeForTheUserInTheTemporaryFolder) {
  const gui_testing::PrivateTemporaryFolder temporary;
  std::string why;
  const std::optional<InstanceEndpoint> found = InstanceEndpoint::forThisDisplay("Brantwell", why);
  ASSERT_TRUE(found) << why;
  const std::filesystem::path made = std::filesystem::path(temporary.path()) / ("brantwell-" + std::to_string(::geteuid()));
  EXPECT_EQ(std::filesystem::path(found->socketPath()).parent_path(), made);
  struct stat status {};
  ASSERT_EQ(::lstat(made.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  // A runtime folder that others can enter is passed over; one of the user's own is taken.
  ::chmod(folder.path().toLocal8Bit().constData(), 0755);
  {
    const gui_testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", folder.path().toStdString());
    EXPECT_EQ(std::filesystem::path(InstanceEndpoint::forThisDisplay("Brantwell", why)->socketPath()).parent_path(),
              made);
    ::chmod(folder.path().toLocal8Bit().constData(), 0700);
    EXPECT_EQ(std::filesystem::path(InstanceEndpoint::forThisDisplay("Brantwell", why)->socketPath()).parent_path(),
              folder.path().toStdString());
  }
}

} // namespace

namespace {

// The display a start names, however its screen is spelled; another display, or the same number on
// another host, is another endpoint.
TEST(InstanceEndpointTest, AnEndpointNamesTheDisplayNotTheScreen) {
  const gui_testing::PrivateTemporaryFolder temporary;
  const auto socketFor = [](const char* display) {
    const gui_testing::ScopedEnvironment set("DISPLAY", std::string(display));
    std::string why;
    const std::optional<InstanceEndpoint> endpoint = InstanceEndpoint::forThisDisplay("Brantwell", why);
    EXPECT_TRUE(endpoint) << why;
    return endpoint ? endpoint->socketPath() : std::string();
  };
  const struct {
    const char* display;
    const char* sameAs;
    bool same;
  } cases[] = {
      {":5.0", ":5", true},       {":5.1", ":5", true},        {"host:5.0", "host:5", true},
      {":6", ":5", false},        {"host:5", ":5", false},     {":50", ":5", false},
      {"[::1]:5.0", "[::1]:5", true},
      // One local display however its host is spelled: the server is reached on this machine.
      {"unix:5", ":5", true},     {"localhost:5", ":5", true}, {"127.0.0.1:5.0", ":5", true},
      {"LocalHost:5", ":5", true}, {"unix:6", ":5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display) + " and " + c.sameAs);
    EXPECT_EQ(socketFor(c.display) == socketFor(c.sameAs), c.same);
  }
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(socketFor((std::string(host) + ":5.0").c_str()), socketFor(":5")) << "this machine by its own name";
}

// The display's name as the endpoint takes it, from the spellings that an X display may have.
TEST(InstanceEndpointTest, ALocalDisplayIsNamedAsItsServerIsReachedHoweverItsHostIsSpelled) {
  const struct {
    const char* spelled;
    const char* named;
  } cases[] = {
      {":5", ":5"},           {":5.1", ":5"},           {"unix:5", ":5"},           {"localhost:5", ":5"},
      {"127.0.0.1:5", ":5"},  {"LOCALHOST:5.0", ":5"},  {"vm-7:5.2", ":5"},         {"VM-7:5", ":5"},
      {":50", ":50"},         {"host:5.0", "host:5"},   {"vm-70:5", "vm-70:5"},     {"[::1]:5.0", "[::1]:5"},
      {"localhost.example:5", "localhost.example:5"},   {"", ""},                   {"no display", "no display"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::gui::xDisplayName(c.spelled, "vm-7"), c.named) << c.spelled;
  EXPECT_EQ(platform::gui::xDisplayName("vm-7:5", ""), "vm-7:5") << "no name of its own: no host but the local ones";
  EXPECT_EQ(platform::gui::xDisplayName(":5", ""), ":5");
}

TEST(CommandLineNamesTest, NamesAreTakenAgainstTheWorkingFolderAndEmptyOnesLeftOut) {
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_EQ(platform::gui::absoluteNames({"a.tif", "", "/x/b.dng", "f/c.tif", "../d.tif"}),
            (std::vector<std::string>{(here / "a.tif").string(), "/x/b.dng", (here / "f/c.tif").string(),
                                      (here / "../d.tif").string()}));
}

} // namespace
