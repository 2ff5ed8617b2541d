#include "GuiTestSupport.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/gate/CommandGate.h"
#include "platform/gui/list/ListBox.h"
#include "platform/gui/runtime/MenuDispatch.h"
#include "platform/gui/widgets/Application.h"
#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/Window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileOpenEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using gui_testing::passYieldPoint;
using gui_testing::SteppedClock;
using platform::gui::ListBox;
using platform::gui::ListRefresh;

constexpr int kRows = 40;
constexpr std::string_view kListed = "listed.tif";

std::vector<std::string> g_log; // commands begun and ended, and what else ran, in order

platform::gui::CommandGate& gate() { return platform::gui::Runtime::current().commandGate(); }
void choose(platform::gui::MenuItem& item) { platform::gui::Runtime::current().menuDispatch().runMenuCommand(item); }

bool logged(const std::string& entry) { return std::find(g_log.begin(), g_log.end(), entry) != g_log.end(); }

class ListWindow final : public platform::gui::Window {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "Layout" || name == "CreateControls"; }
  void Layout() override { applyDesign({.width = 400, .height = 300, .title = "Listing", .visible = false}); }
  void CreateControls() override {
    platform::gui::Runtime& runtime = platform::gui::Runtime::current();
    registerControl("List", std::make_unique<ListBox>(*this, runtime.listRefresh(), runtime.commandGate()));
    list().applyDesign({.control = {.width = 400, .height = 300, .anchors = {}},
                        .columnCount = 2,
                        .columnWidths = "60",
                        .initialValue = "Row\tText"});
  }
  ListBox& list() { return controlAs<ListBox>("List"); }
};

// Each handed-over document gets a new window that lists rows, passing the yield point once per
// value as the listing does, all inside the open-document event. A document named kBroken cannot
// be read.
class ListingApplication final : public platform::gui::Application {
public:
  static constexpr std::string_view kBroken = "broken.tif";

  bool IsEventImplemented(std::string_view name) const override { return name == "OpenDocument" || name == "Activate"; }
  void Event_Activate() override { g_log.emplace_back("activated"); }
  void Event_OpenDocument(const platform::FileReference& item) override {
    const std::string name = item.displayName();
    if (name == kBroken)
      throw platform::IOException("unreadable");
    // Its own failure would be told so; a failure of what waits for it is not.
    gate().setFailureHeadline([name] { return "Listing " + name + " stopped."; });
    g_log.push_back("begin " + name);
    auto opened = platform::gui::makeWindow<ListWindow>(platform::gui::Runtime::current());
    opened->show();
    if (stoppable)
      gate().letStop(*opened->widget());
    if (name == kListed) {
      window = opened;
      if (afterShow)
        afterShow();
    }
    platform::ListModel& rows = opened->list().rows();
    for (int row = 0; row < kRows; ++row) {
      rows.addRow(std::to_string(row));
      rows.setCell(rows.lastIndex(), 1, "text");
      rows.redraw();
      passYieldPoint(ListRefresh::kPassesPerClockRead);
    }
    if (name == kListed && atEnd)
      atEnd();
    g_log.push_back("end " + name);
  }

  bool stoppable = false;             // whether each listing lets its window's closing or Quit stop it
  std::shared_ptr<ListWindow> window; // the window of kListed
  std::function<void()> afterShow;    // once that window is shown, before its first row
  std::function<void()> atEnd;        // after its last row, still inside its command
};

// The fixture's parts are public: the tables of arrivals below work on them.
class CommandGateTest : public gui_testing::RuntimeTest {
public:
  CommandGateTest() {
    g_log.clear();
    auto made = std::make_unique<ListingApplication>();
    app = made.get();
    app->addMenuHandler("Command", [] {
      g_log.emplace_back("menu command");
      return true;
    });
    app->addMenuHandler("Failing", []() -> bool { throw platform::IOException("disk gone"); });
    runtime.registerApplication(std::move(made));
    quit.setName("Quit");
    quit.setText("Quit");
    command.setName("Command");
    command.setText("Command");
    failing.setName("Failing");
    failing.setText("Failing");
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { g_log.emplace_back("timer"); });
    // Every clock read finds the interval passed: the command yields every kPassesPerClockRead passes.
    clock.stepEachRead(ListRefresh::kInterval);
    other->show();
  }

  void openListed() { runtime.openDocument("/tmp/" + std::string(kListed)); }
  bool holds(const platform::gui::Window& window) const {
    return std::any_of(runtime.windows().begin(), runtime.windows().end(),
                       [&](const auto& held) { return held.get() == &window; });
  }

  using RuntimeTest::dialogs;
  using RuntimeTest::runtime;
  ListingApplication* app = nullptr; // owned by the runtime
  platform::gui::MenuItem command;   // its handler is the application's
  platform::gui::MenuItem failing;   // its handler throws
  platform::gui::QuitMenuItem quit;
  QTimer timer;
  SteppedClock clock{runtime.listRefresh()};
  std::shared_ptr<ListWindow> other = platform::gui::makeWindow<ListWindow>(runtime); // not the listed one
};

TEST_F(CommandGateTest, AWindowShownByALongCommandIsExposedAndPaintedWhileTheCommandRuns) {
  gui_testing::EventCounter counter{QEvent::Paint};
  bool exposed = false;
  int paints = 0;
  int rowsShown = 0;
  app->afterShow = [&] { app->window->list().view()->viewport()->installEventFilter(&counter); };
  app->atEnd = [&] {
    exposed = app->window->widget()->windowHandle()->isExposed();
    paints = counter.count;
    rowsShown = app->window->list().view()->rowCount();
  };
  openListed();
  EXPECT_TRUE(exposed);
  EXPECT_GT(paints, 0);
  EXPECT_GT(rowsShown, 0);
}

void later(std::function<void()> call) { QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection); }

// When something arrives during the command: at its first yield, once its window is shown, or
// while it shows a message at its end (the dialog's loop delivers it).
enum class Moment { WhileItYields, WhileItShowsAMessage };

// Something that arrives while a command runs, and whether it has been done.
struct Arrival {
  const char* name;
  std::function<void(CommandGateTest&)> arrive;
  std::function<bool(CommandGateTest&)> done;
  std::vector<Moment> moments;
};

const std::vector<Moment> kBoth = {Moment::WhileItYields, Moment::WhileItShowsAMessage};

const Arrival kArrivals[] = {
    {"ACloseRequestForTheListedWindow",
     // As the window system hands it over: to the window, which asks its widget. While a message is
     // shown the window is blocked and gets none.
     [](CommandGateTest& t) { QCoreApplication::postEvent(t.app->window->widget()->windowHandle(), new QCloseEvent); },
     [](CommandGateTest& t) { return !t.app->window->visible(); },
     {Moment::WhileItYields}},
    {"AnotherWindowClosed", [](CommandGateTest& t) { later([window = t.other] { window->close(); }); },
     [](CommandGateTest& t) { return !t.holds(*t.other); }, kBoth},
    {"AFileDroppedOnTheWindow",
     [](CommandGateTest& t) {
       later([window = t.app->window] {
         QMimeData files;
         files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dropped.tif"))});
         QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(window->widget(), &enter);
         QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(window->widget(), &drop);
       });
     },
     [](CommandGateTest&) { return logged("begin dropped.tif"); }, kBoth},
    {"AFileTheDesktopHandsOver",
     [](CommandGateTest&) {
       QCoreApplication::postEvent(qApp, new QFileOpenEvent(QStringLiteral("/tmp/handed.tif")));
     },
     [](CommandGateTest&) { return logged("begin handed.tif"); }, kBoth},
    {"AMenuCommand", [](CommandGateTest& t) { later([item = &t.command] { choose(*item); }); },
     [](CommandGateTest&) { return logged("menu command"); }, kBoth},
    {"TheApplicationBecomingActive",
     [](CommandGateTest&) {
       QCoreApplication::postEvent(qApp, new QApplicationStateChangeEvent(Qt::ApplicationActive));
     },
     [](CommandGateTest&) { return logged("activated"); }, kBoth},
    {"AFailureMessage",
     [](CommandGateTest&) {
       gate().reportFailureLater("Painting a cell", platform::OutOfBoundsException("no such row"));
     },
     [](CommandGateTest& t) {
       return std::count(t.dialogs.messages.begin(), t.dialogs.messages.end(),
                         "Painting a cell failed.\n\nOut of bounds: no such row.") == 1;
     },
     kBoth},
    {"ADueTimer", [](CommandGateTest& t) { t.timer.start(0); }, [](CommandGateTest&) { return logged("timer"); },
     {Moment::WhileItYields}},
};

struct ArrivalAt {
  Arrival arrival;
  Moment moment;
};

void PrintTo(const ArrivalAt& at, std::ostream* os) { *os << at.arrival.name; }

std::vector<ArrivalAt> arrivalsAt(Moment moment) {
  std::vector<ArrivalAt> cases;
  for (const Arrival& arrival : kArrivals)
    if (std::find(arrival.moments.begin(), arrival.moments.end(), moment) != arrival.moments.end())
      cases.push_back({arrival, moment});
  return cases;
}

class HeldBackTest : public CommandGateTest, public ::testing::WithParamInterface<ArrivalAt> {};

TEST_P(HeldBackTest, WaitsForTheRunningCommandToEndAndIsDoneThen) {
  const Arrival& arrival = GetParam().arrival;
  bool doneInside = true;
  if (GetParam().moment == Moment::WhileItYields) {
    app->afterShow = [&] { arrival.arrive(*this); };
    app->atEnd = [&] { doneInside = arrival.done(*this); };
  } else {
    app->atEnd = [&] {
      // The dialog's own loop delivers what arrives while it is shown.
      dialogs.whileShown = [&] {
        arrival.arrive(*this);
        settle();
      };
      platform::gui::Runtime::current().dialogs().messageBox("The listing has ended.");
      doneInside = arrival.done(*this);
    };
  }
  openListed();
  EXPECT_FALSE(doneInside) << ::testing::PrintToString(g_log);
  settle();
  EXPECT_TRUE(arrival.done(*this)) << ::testing::PrintToString(g_log);
  // Commands run one after the other, never one inside another.
  std::vector<std::string> commands;
  for (const std::string& entry : g_log)
    if (entry.rfind("begin ", 0) == 0 || entry.rfind("end ", 0) == 0)
      commands.push_back(entry);
  for (std::size_t i = 0; i + 1 < commands.size(); i += 2)
    EXPECT_EQ(commands[i].substr(6), commands[i + 1].substr(4)) << "a command began inside another";
}

std::string caseName(const ::testing::TestParamInfo<ArrivalAt>& info) { return info.param.arrival.name; }

INSTANTIATE_TEST_SUITE_P(WhileItYields, HeldBackTest, ::testing::ValuesIn(arrivalsAt(Moment::WhileItYields)), caseName);
INSTANTIATE_TEST_SUITE_P(WhileItShowsAMessage, HeldBackTest,
                         ::testing::ValuesIn(arrivalsAt(Moment::WhileItShowsAMessage)), caseName);

TEST_F(CommandGateTest, AMenuCommandThatWaitedIsNotDoneWhenItsItemCanNoLongerBeChosen) {
  app->afterShow = [&] { later([item = &command] { choose(*item); }); };
  app->atEnd = [&] { command.setEnabled(false); };
  openListed();
  settle();
  EXPECT_FALSE(logged("menu command")) << ::testing::PrintToString(g_log);
}

// Something that fails after it has waited for the running command, and the one message it gives.
struct Failure {
  const char* name;
  std::function<void(CommandGateTest&)> arrive;
  const char* message;
};

void PrintTo(const Failure& failure, std::ostream* os) { *os << failure.name; }

const Failure kFailures[] = {
    {"AMenuCommand", [](CommandGateTest& t) { later([item = &t.failing] { choose(*item); }); },
     "The command \"Failing\" failed.\n\nInput/output error: disk gone."},
    {"AHandedOverDocument",
     [](CommandGateTest&) {
       QCoreApplication::postEvent(qApp, new QFileOpenEvent(QStringLiteral("/tmp/broken.tif")));
     },
     "Opening /tmp/broken.tif failed.\n\nInput/output error: unreadable."},
    {"AHandlerThatRunsInTheYield",
     [](CommandGateTest&) {
       later([] {
         gate().atEventBoundary("Bringing the menus up to date",
                                        [] { throw platform::NilObjectException("no menu bar"); });
       });
     },
     "Bringing the menus up to date failed.\n\nMissing object: no menu bar."},
};

class FailureTest : public CommandGateTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailureTest, IsReportedOnceAfterTheRunningCommand) {
  std::vector<std::string> shownInside;
  app->afterShow = [&] { GetParam().arrive(*this); };
  app->atEnd = [&] { shownInside = dialogs.messages; };
  openListed();
  EXPECT_TRUE(shownInside.empty()) << ::testing::PrintToString(shownInside);
  settle();
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{GetParam().message});
}

TEST_F(CommandGateTest, AFailureHeadlineHeadsTheFailureOfTheCommandThatSetItAndNoOther) {
  platform::gui::CommandGate& gate = runtime.commandGate();
  auto headed = [](std::string headline) { return [headline] { return headline; }; };
  auto fail = [](const char* why) { throw platform::IOException(why); };

  gate.setFailureHeadline(headed("Not in a command.")); // not kept
  gate.startCommand("Plain", [&] { fail("a"); });
  int rows = 0;
  gate.startCommand("Headed", [&] {
    gate.setFailureHeadline([&rows] { return "Stopped after " + std::to_string(rows) + " rows."; });
    rows = 3; // the headline tells what holds at the failure
    fail("b");
  });
  gate.startCommand("Ended well", [&] { gate.setFailureHeadline(headed("Stale.")); });
  gate.startCommand("After it", [&] { fail("c"); });
  gate.startCommand("Headed with nothing", [&] {
    gate.setFailureHeadline(headed(""));
    fail("d");
  });
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Plain failed.\n\nInput/output error: a.",
                                                        "Stopped after 3 rows.\n\nInput/output error: b.",
                                                        "After it failed.\n\nInput/output error: c.",
                                                        "Headed with nothing failed.\n\nInput/output error: d."}));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// What a stop asks of a running command, and whether it ends it at its next yield.
struct StopCase {
  const char* name;
  bool stoppable; // the command let itself be stopped
  std::function<void(CommandGateTest&)> arrive;
  bool stops;
  bool quits = false; // a quit ends whatever would start after it
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

void closeWindow(QWidget* widget) { QCoreApplication::postEvent(widget->windowHandle(), new QCloseEvent); }

const StopCase kStops[] = {
    {"ACloseRequestForItsWindow", true, [](CommandGateTest& t) { closeWindow(t.app->window->widget()); }, true},
    {"QuitChosen", true, [](CommandGateTest& t) { later([item = &t.quit] { choose(*item); }); },
     true, true},
    {"ACloseRequestForAnotherWindow", true, [](CommandGateTest& t) { closeWindow(t.other->widget()); }, false},
    {"ACloseRequestForTheWindowOfACommandThatCannotStop", false,
     [](CommandGateTest& t) { closeWindow(t.app->window->widget()); }, false},
    {"QuitChosenDuringACommandThatCannotStop", false,
     [](CommandGateTest& t) { later([item = &t.quit] { choose(*item); }); }, false,
     true},
};

class StopTest : public CommandGateTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, EndsTheCommandAtItsNextYieldWithNoMessage) {
  app->stoppable = GetParam().stoppable;
  app->afterShow = [&] { GetParam().arrive(*this); };
  openListed();
  const int rows = static_cast<int>(app->window->list().rows().rowCount());
  if (GetParam().stops) {
    EXPECT_FALSE(logged("end listed.tif")) << ::testing::PrintToString(g_log);
    // The clock is read every row, and the first yield comes at the first or the second read.
    EXPECT_LE(rows, 2) << "not stopped at its first yield";
  } else {
    EXPECT_TRUE(logged("end listed.tif")) << ::testing::PrintToString(g_log);
    EXPECT_EQ(rows, kRows);
  }
  settle();
  EXPECT_TRUE(dialogs.messages.empty()) << ::testing::PrintToString(dialogs.messages);
  // A later command is not stopped by the request of an earlier one; after a quit none starts.
  app->afterShow = nullptr;
  const auto endsBefore = std::count(g_log.begin(), g_log.end(), "end listed.tif");
  openListed();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "begin listed.tif"), GetParam().quits ? 1 : 2);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "end listed.tif"), endsBefore + (GetParam().quits ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Notes in the log when the watched window goes from the screen.
class GoneNote final : public QObject {
public:
  explicit GoneNote(std::string note) : m_note(std::move(note)) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide)
      g_log.push_back(m_note);
    return false;
  }

private:
  std::string m_note;
};

// A close request for a window while a listing runs and two more documents wait to be opened: handed
// over during the listing, or named after it as a start names its files, one after the other.
struct CloseWithWaitingCase {
  const char* name;
  bool stoppable;     // the listing lets the close of its window stop it
  bool closeListed;   // else the other window, which waits for the listing's end
  bool handedOver;    // else named right after the listing's command has returned
  bool lastWithAutoQuit = false; // the closed window is the last one shown, and the application ends with its last
};

void PrintTo(const CloseWithWaitingCase& c, std::ostream* os) { *os << c.name; }

const CloseWithWaitingCase kClosesWithWaiting[] = {
    {"TheListedWindowWithDocumentsHandedOver", true, true, true},
    {"TheListedWindowWithDocumentsNamedAfterIt", true, true, false},
    {"AnotherWindowWithDocumentsHandedOver", false, false, true},
    {"TheLastWindowWithAutoQuitOn", true, true, true, true},
};

class CloseWithWaitingTest : public CommandGateTest, public ::testing::WithParamInterface<CloseWithWaitingCase> {};

// The close waits for the running command alone, and the documents that wait still open after it, in
// their order: a close drops nothing, also when the window was the last one.
TEST_P(CloseWithWaitingTest, IsDoneAheadOfTheDocumentsThatWaitWhichThenOpenInTheirOrder) {
  const CloseWithWaitingCase& c = GetParam();
  app->stoppable = c.stoppable;
  if (c.lastWithAutoQuit) {
    other->close();
    settle();
    app->setAutoQuit(true);
  }
  GoneNote gone("closed window gone");
  app->afterShow = [&] {
    if (c.handedOver)
      for (const char* name : {"/tmp/first.tif", "/tmp/second.tif"})
        runtime.openDocument(name);
    QWidget* closed = c.closeListed ? app->window->widget() : other->widget();
    closed->installEventFilter(&gone);
    closeWindow(closed);
  };
  // In the event loop, where the last window's going would end the application.
  QTimer::singleShot(0, [&] {
    openListed();
    app->afterShow = nullptr;
    if (!c.handedOver)
      for (const char* name : {"/tmp/first.tif", "/tmp/second.tif"})
        runtime.openDocument(name);
  });
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {
    if (logged("end second.tif") || gate().quitAsked())
      QCoreApplication::exit(0);
  });
  watch.start(10);
  QTimer::singleShot(std::chrono::seconds(20), [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the documents that waited never opened";
  const std::vector<std::string> expected{
      "begin listed.tif",   "closed window gone", "begin first.tif", "end first.tif", "begin second.tif",
      "end second.tif"};
  std::vector<std::string> seen;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(seen),
               [](const std::string& entry) { return entry != "end listed.tif" && entry != "activated"; });
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(logged("end listed.tif"), !c.stoppable) << "a listing that lets itself be stopped is stopped";
  EXPECT_FALSE(gate().quitAsked()) << "a close is no quit";
  app->setAutoQuit(false);
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseWithWaitingTest, ::testing::ValuesIn(kClosesWithWaiting),
                         [](const ::testing::TestParamInfo<CloseWithWaitingCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CommandGateTest, AKeyTypedWhileTheCommandYieldsReachesItsWidgetOnceTheCommandHasEnded) {
  gui_testing::EventCounter counter{QEvent::KeyPress};
  other->widget()->installEventFilter(&counter);
  int pressesInside = -1;
  app->afterShow = [&] {
    QCoreApplication::postEvent(other->widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  };
  app->atEnd = [&] { pressesInside = counter.count; };
  openListed();
  EXPECT_EQ(pressesInside, 0);
  settle();
  EXPECT_EQ(counter.count, 1);
}

TEST_F(CommandGateTest, AKeyTypedWhileTheCommandYieldsIsDroppedWhenTheCommandShowsADialog) {
  gui_testing::EventCounter counter{QEvent::KeyPress};
  other->widget()->installEventFilter(&counter);
  app->afterShow = [&] {
    QCoreApplication::postEvent(other->widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  };
  // The dialog would block the window the key was for, and drop it there.
  app->atEnd = [&] { platform::gui::Runtime::current().dialogs().messageBox("The listing has ended."); };
  openListed();
  settle();
  EXPECT_EQ(counter.count, 0);
}

// How a failure's cause is headed, by the kind of error.
struct CauseCase {
  const char* name;
  std::function<void()> fail;
  const char* text;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

class CauseTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(CauseTest, IsHeadedByWhatItIs) {
  try {
    GetParam().fail();
    FAIL() << "did not fail";
  } catch (const std::exception& error) {
    EXPECT_EQ(platform::gui::failureText("Reading", error), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CauseTest,
    ::testing::Values(
        CauseCase{"AFailedRead", [] { throw platform::IOException("Cannot read f: Input/output error"); },
                  "Reading failed.\n\nInput/output error: Cannot read f: Input/output error."},
        CauseCase{"ADamagedFile", [] { throw platform::DamagedFileException("Read past the end of the file"); },
                  "Reading failed.\n\nThe file is damaged: Read past the end of the file."},
        CauseCase{"AShortenedFile", [] { throw platform::ShortenedFileException("Cannot read f: it ended"); },
                  "Reading failed.\n\nThe file became shorter while it was read: Cannot read f: it ended."},
        CauseCase{"AMissingObject", [] { throw platform::NilObjectException("no list"); },
                  "Reading failed.\n\nMissing object: no list."},
        // The cause of a missing file says it all; the error's kind would only be a word of the code.
        CauseCase{"AMissingFile", [] { throw platform::MissingFileException("The file f does not exist"); },
                  "Reading failed.\n\nThe file f does not exist."},
        // A cause that ends its sentence itself keeps its own end.
        CauseCase{"ACauseWithItsOwnEnd", [] { throw platform::IOException("Cannot read f. Try again?"); },
                  "Reading failed.\n\nInput/output error: Cannot read f. Try again?"}),
    [](const ::testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

} // namespace
