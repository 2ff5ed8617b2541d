// Files that a later start hands over open in the running application as documents that the desktop
// hands over: placed by its one window counter and listed in its Window menu, once a listing that
// runs has ended, and the application comes to the front after them, as it does for a start without
// files.
#include "HandOverTestSupport.h"
#include "ShellTestSupport.h"

#include "platform/core/HandOverMessage.h"
#include "platform/gui/handover/InstanceEndpoint.h"
#include "platform/gui/list/ListRefresh.h"
#include "shell/MenuBar1.h"

#include <QLocalSocket>

#include <algorithm>
#include <functional>

namespace {

using platform::gui::InstanceEndpoint;
using platform::gui::RunningInstance;
using shell::WinList;
using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TempFile;
using testing_support::TiffBuilder;

TiffBuilder fileOf(int entries) {
  std::vector<Entry> directory;
  for (int tag = 1; tag <= entries; ++tag)
    directory.push_back(Entry{static_cast<std::uint16_t>(tag), 3, 1, testing_support::ValueField::u16(7)});
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8).ifd(8, directory);
  return builder;
}

class HandOverTest : public shell_testing::StartedApp {
protected:
  HandOverTest() { EXPECT_FALSE(runtime.handOverToRunningInstance()) << "none ran: this application runs now"; }

  static InstanceEndpoint endpoint() {
    std::string why;
    const std::optional<InstanceEndpoint> found = InstanceEndpoint::forThisDisplay("Brantwell", why);
    EXPECT_TRUE(found) << why;
    return *found;
  }

  // Another start of the application on this display, with these names on its command line.
  RunningInstance::Start startWith(const std::vector<std::string>& names) {
    RunningInstance start(endpoint(), [](const std::vector<std::string>&) {});
    const RunningInstance::Start outcome = gui_testing::startElsewhere(start, names);
    settle();
    return outcome;
  }

  // Asks for the file as a start does, by hand, and reads the answer; the receipt is the caller's.
  static QByteArray requestOpening(QLocalSocket& start, const std::string& file) {
    start.connectToServer(endpoint().socketName());
    const std::string message = *platform::hand_over::encodeRequest({file});
    start.write(message.data(), static_cast<qint64>(message.size()));
    start.flush();
    QByteArray answer;
    while (!answer.contains('\n') && start.waitForReadyRead(5000))
      answer += start.readAll();
    return answer;
  }

  static std::vector<std::string> windowMenuTexts() {
    const platform::gui::MenuItem& menu = shell::requireChild(*shell::MenuBar1::instance(), "WindowMenu");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < menu.count(); ++i)
      texts.push_back(menu.item(i).text());
    return texts;
  }

  // A platform may shift a window whose frame would cross the screen's edge by the frame's width.
  static ::testing::AssertionResult placedAt(const WinList& window, std::int64_t left, std::int64_t top) {
    constexpr std::int64_t kFrameWidth = 2;
    if (window.top() == top && window.left() >= left && window.left() <= left + kFrameWidth)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << window.left() << ", " << window.top();
  }

  gui_testing::PrivateTemporaryFolder temporary; // where the endpoint and the files are
  TempFile scan = fileOf(1).write("scan.tif");
};

TEST_F(HandOverTest, FilesOfLaterStartsOpenByTheRunningApplicationsCounterAndInItsWindowMenu) {
  const TempFile raw = fileOf(1).write("IMG_0002.dng");
  const TempFile latin = fileOf(1).write("caf\xE9.tif"); // a name that is not UTF-8
  EXPECT_EQ(startWith({scan.path().string()}), RunningInstance::Start::HandedOver);
  EXPECT_EQ(startWith({raw.path().string(), latin.path().string()}), RunningInstance::Start::HandedOver);

  const std::vector<std::shared_ptr<WinList>> opened = visibleTagLists();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_TRUE(placedAt(*opened[0], 0, 44));
  EXPECT_TRUE(placedAt(*opened[1], 10, 66));
  EXPECT_TRUE(placedAt(*opened[2], 20, 88));
  EXPECT_EQ(windowMenuTexts(), (std::vector<std::string>{"scan", "IMG_0002", "caf\xE9"}));
  EXPECT_EQ(opened[2]->title(), "caf\xE9.tif");
  EXPECT_GT(opened[2]->LstTags()->rowCount(), 4) << "the file was found by its name's bytes";
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(HandOverTest, AFileHandedOverWhileAListingRunsIsAnsweredAtOnceAndOpensAndComesUpOnceTheListingHasEnded) {
  const TempFile big = fileOf(6000).write("long.tif");
  gui_testing::SteppedClock clock(runtime.listRefresh());
  clock.stepEachRead(platform::gui::ListRefresh::kInterval); // the listing yields at every clock read
  QLocalSocket start;
  QByteArray answer;
  int answeredAt = 0;
  std::size_t mostWindowsWhileListing = 0;
  bool raisedWhileListing = false; // the listed window, which the user has minimised
  clock.onRead([&](int reads) {
    if (reads < 3)
      return;
    const std::vector<std::shared_ptr<WinList>> listed = visibleTagLists();
    ASSERT_FALSE(listed.empty()) << "the window of the file being listed";
    if (reads == 3) {
      listed.front()->widget()->showMinimized();
      // Answered while this step of the listing holds the thread that opens the files.
      answer = requestOpening(start, scan.path().string());
      answeredAt = reads;
      start.write(platform::hand_over::kReceipt.data(), static_cast<qint64>(platform::hand_over::kReceipt.size()));
      start.flush();
      start.waitForDisconnected(5000); // the names are on their way
    } else {
      mostWindowsWhileListing = std::max(mostWindowsWhileListing, listed.size());
      raisedWhileListing = raisedWhileListing || !listed.front()->widget()->isMinimized();
    }
  });
  runtime.openDocument(big.path().string());
  const int readsInAll = clock.reads();
  EXPECT_EQ(answer, "ok\n");
  EXPECT_LT(answeredAt, readsInAll) << "the start had its answer while the listing ran";
  EXPECT_EQ(mostWindowsWhileListing, 1u) << "nothing opened inside the listing";
  EXPECT_FALSE(raisedWhileListing) << "nothing came to the front inside the listing";

  settle();
  const std::vector<std::shared_ptr<WinList>> opened = visibleTagLists();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]->LstTags()->rowCount(), 6000 + 5) << "the listing ran to its end";
  EXPECT_TRUE(placedAt(*opened[1], 10, 66));
  EXPECT_EQ(windowMenuTexts(), (std::vector<std::string>{"long", "scan"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return runtime.frontWindow() == opened[1].get(); }, 5000))
      << "the handed-over file's window came to the front after the listing";
}

// How a quit is asked for during a listing.
struct QuitAsked {
  const char* name;
  std::function<void(platform::gui::Runtime&)> ask;
  friend void PrintTo(const QuitAsked& c, std::ostream* os) { *os << c.name; }
};

class QuitRefusalTest : public HandOverTest, public ::testing::WithParamInterface<QuitAsked> {};

// Once a quit is asked for, a file handed over would never open: the start is refused from that
// moment, within the listing's step that the quit came in, and opens its file itself.
TEST_P(QuitRefusalTest, AFileHandedOverAfterAQuitIsRefusedAndNothingOpens) {
  const TempFile big = fileOf(2000).write("long.tif");
  gui_testing::SteppedClock clock(runtime.listRefresh());
  clock.stepEachRead(platform::gui::ListRefresh::kInterval); // the listing yields at every clock read
  QLocalSocket start;
  QByteArray answer;
  clock.onRead([&](int reads) {
    if (reads == 3) {
      GetParam().ask(runtime);
      answer = requestOpening(start, scan.path().string());
    }
  });
  runtime.openDocument(big.path().string());
  EXPECT_EQ(answer, "refused: quitting\n");
  EXPECT_LE(clock.reads(), 4) << "the quit stopped the listing at its next yield";

  RunningInstance later(endpoint(), [](const std::vector<std::string>&) {}, {.whole = std::chrono::milliseconds(300)});
  EXPECT_EQ(gui_testing::startElsewhere(later, {scan.path().string()}), RunningInstance::Start::Alone);
  EXPECT_EQ(later.why(), "the running application was quitting");
  settle();
  EXPECT_EQ(visibleTagLists().size(), 1u) << "only the file listed before the quit";
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitRefusalTest,
    ::testing::Values(QuitAsked{"ByTheSystem", [](platform::gui::Runtime& runtime) { runtime.quit(); }},
                      QuitAsked{"ByTheQuitItem",
                                [](platform::gui::Runtime& runtime) {
                                  runtime.menuDispatch().runMenuCommand(WinList::instance()->FileQuit());
                                }}),
    [](const ::testing::TestParamInfo<QuitAsked>& info) { return std::string(info.param.name); });

// A later start, with or without a file, while the running application's window is minimised and
// another application's is active; a handed-over file's window is minimised too while it is listed.
struct LaterStart {
  const char* name;
  bool withFile;
  friend void PrintTo(const LaterStart& c, std::ostream* os) { *os << c.name; }
};

class ComingToTheFrontTest : public HandOverTest, public ::testing::WithParamInterface<LaterStart> {};

TEST_P(ComingToTheFrontTest, BringsTheWindowMadeLastToTheFrontAfterTheFiles) {
  EXPECT_EQ(startWith({scan.path().string()}), RunningInstance::Start::HandedOver);
  const std::vector<std::shared_ptr<WinList>> handedOver = visibleTagLists();
  ASSERT_EQ(handedOver.size(), 1u) << "the handed-over file's window";
  handedOver.front()->widget()->showMinimized();
  QWidget elsewhere; // stands for another application's window
  elsewhere.resize(200, 100);
  elsewhere.show();
  activate(&elsewhere);
  ASSERT_EQ(runtime.frontWindow(), nullptr);
  const TempFile big = fileOf(2000).write("long.tif");
  gui_testing::SteppedClock clock(runtime.listRefresh());
  clock.stepEachRead(platform::gui::ListRefresh::kInterval); // the listing yields at every clock read
  clock.onRead([&](int reads) {
    if (reads == 3) {
      const std::vector<std::shared_ptr<WinList>> listed = visibleTagLists();
      ASSERT_EQ(listed.size(), 2u) << "the window of the file being listed";
      listed.back()->widget()->showMinimized();
    }
  });

  EXPECT_EQ(startWith(GetParam().withFile ? std::vector{big.path().string()} : std::vector<std::string>{}),
            RunningInstance::Start::HandedOver);
  const std::vector<std::shared_ptr<WinList>> opened = visibleTagLists();
  ASSERT_EQ(opened.size(), GetParam().withFile ? 2u : 1u) << "nothing else opened";
  if (GetParam().withFile) {
    EXPECT_GT(clock.reads(), 3) << "the file's window was minimised while it was listed";
  }
  EXPECT_FALSE(opened.back()->widget()->isMinimized());
  EXPECT_TRUE(QTest::qWaitFor([&] { return runtime.frontWindow() != nullptr; }, 5000));
  EXPECT_EQ(runtime.frontWindow(), opened.back().get());
}

INSTANTIATE_TEST_SUITE_P(Starts, ComingToTheFrontTest,
                         ::testing::Values(LaterStart{"WithoutFiles", false}, LaterStart{"WithAFile", true}),
                         [](const ::testing::TestParamInfo<LaterStart>& info) { return std::string(info.param.name); });

} // namespace
