#include "GuiTestSupport.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/Application.h"
#include "platform/gui/EventBoundary.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Window.h"

#include <QCloseEvent>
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

bool logged(const std::string& entry) { return std::find(g_log.begin(), g_log.end(), entry) != g_log.end(); }

class ListWindow final : public platform::gui::Window {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "Layout" || name == "CreateControls"; }
  void Layout() override { applyDesign({.width = 400, .height = 300, .title = "Listing", .visible = false}); }
  void CreateControls() override {
    registerControl("List", std::make_unique<ListBox>(*this));
    list().applyDesign({.control = {.width = 400, .height = 300, .anchors = {}},
                        .columnCount = 2,
                        .columnWidths = "60",
                        .initialValue = "Row\tText"});
  }
  ListBox& list() { return controlAs<ListBox>("List"); }
};

// Each handed-over document gets a new window that lists rows, passing the yield point once per
// value as the listing does, all inside the open-document event.
class ListingApplication final : public platform::gui::Application {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "OpenDocument"; }
  void Event_OpenDocument(const platform::FileReference& item) override {
    const std::string name = item.displayName();
    g_log.push_back("begin " + name);
    auto opened = platform::gui::makeWindow<ListWindow>();
    opened->show();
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

  std::shared_ptr<ListWindow> window; // the window of kListed
  std::function<void()> afterShow;    // once that window is shown, before its first row
  std::function<void()> atEnd;        // after its last row, still inside its command
};

// The fixture's parts are public: the table of arrivals below works on them.
class CommandYieldTest : public gui_testing::RuntimeTest {
public:
  CommandYieldTest() {
    g_log.clear();
    auto made = std::make_unique<ListingApplication>();
    app = made.get();
    app->addMenuHandler("Command", [] {
      g_log.emplace_back("menu command");
      return true;
    });
    runtime.registerApplication(std::move(made));
    command.setName("Command");
    command.setText("Command");
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { g_log.emplace_back("timer"); });
    // Every clock read finds the interval passed: the command yields every kPassesPerClockRead passes.
    clock.stepEachRead(ListRefresh::kInterval);
  }

  void openListed() { runtime.openDocument("/tmp/" + std::string(kListed)); }

  using RuntimeTest::dialogs;
  using RuntimeTest::runtime;
  ListingApplication* app = nullptr; // owned by the runtime
  platform::gui::MenuItem command;   // its handler is the application's
  QTimer timer;
  SteppedClock clock{runtime.listRefresh()};
};

TEST_F(CommandYieldTest, AWindowShownByALongCommandIsExposedAndPaintedWhileTheCommandRuns) {
  gui_testing::PaintCounter counter;
  bool exposed = false;
  int paints = 0;
  int rowsShown = 0;
  app->afterShow = [&] { app->window->list().view()->viewport()->installEventFilter(&counter); };
  app->atEnd = [&] {
    exposed = app->window->widget()->windowHandle()->isExposed();
    paints = counter.paints;
    rowsShown = app->window->list().view()->rowCount();
  };
  openListed();
  EXPECT_TRUE(exposed);
  EXPECT_GT(paints, 0);
  EXPECT_GT(rowsShown, 0);
}

// Something that arrives while a command runs, and whether it has been done. It arrives once the
// command's window is shown, so the command's first yield delivers it.
struct Arrival {
  const char* name;
  std::function<void(CommandYieldTest&)> arrive;
  std::function<bool(CommandYieldTest&)> done;
};

void PrintTo(const Arrival& arrival, std::ostream* os) { *os << arrival.name; }

void later(std::function<void()> call) { QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection); }

const Arrival kArrivals[] = {
    {"ACloseRequestForTheListedWindow",
     // As the window system hands it over: to the window, which asks its widget.
     [](CommandYieldTest& t) { QCoreApplication::postEvent(t.app->window->widget()->windowHandle(), new QCloseEvent); },
     [](CommandYieldTest& t) { return !t.app->window->visible(); }},
    {"AFileDroppedOnTheWindow",
     [](CommandYieldTest& t) {
       later([window = t.app->window] {
         QMimeData files;
         files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dropped.tif"))});
         QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(window->widget(), &enter);
         QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(window->widget(), &drop);
       });
     },
     [](CommandYieldTest&) { return logged("begin dropped.tif"); }},
    {"AFileTheDesktopHandsOver",
     [](CommandYieldTest&) {
       QCoreApplication::postEvent(qApp, new QFileOpenEvent(QStringLiteral("/tmp/handed.tif")));
     },
     [](CommandYieldTest&) { return logged("begin handed.tif"); }},
    {"AMenuCommand", [](CommandYieldTest& t) { later([item = &t.command] { platform::gui::runMenuCommand(*item); }); },
     [](CommandYieldTest&) { return logged("menu command"); }},
    {"AFailureMessage",
     [](CommandYieldTest&) {
       platform::gui::reportFailureLater("Painting a cell", platform::OutOfBoundsException("no such row"));
     },
     [](CommandYieldTest& t) { return !t.dialogs.messages.empty(); }},
    {"ADueTimer", [](CommandYieldTest& t) { t.timer.start(0); }, [](CommandYieldTest&) { return logged("timer"); }},
};

class HeldBackTest : public CommandYieldTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(HeldBackTest, WaitsForTheRunningCommandToEndAndIsDoneThen) {
  bool doneInside = true;
  app->afterShow = [&] { GetParam().arrive(*this); };
  app->atEnd = [&] { doneInside = GetParam().done(*this); };
  openListed();
  EXPECT_FALSE(doneInside) << ::testing::PrintToString(g_log);
  settle();
  EXPECT_TRUE(GetParam().done(*this)) << ::testing::PrintToString(g_log);
  // Commands run one after the other, never one inside another.
  std::vector<std::string> commands;
  for (const std::string& entry : g_log)
    if (entry.rfind("begin ", 0) == 0 || entry.rfind("end ", 0) == 0)
      commands.push_back(entry);
  for (std::size_t i = 0; i + 1 < commands.size(); i += 2)
    EXPECT_EQ(commands[i].substr(6), commands[i + 1].substr(4)) << "a command began inside another";
}

INSTANTIATE_TEST_SUITE_P(Arrivals, HeldBackTest, ::testing::ValuesIn(kArrivals),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return std::string(info.param.name); });

} // namespace
