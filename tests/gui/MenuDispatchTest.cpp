/*
 * Tests how the runtime's menu dispatch routes menu commands and enabling passes. The fixture
 * builds one File menu of six items on a shared bar and hands it to a logging application that has
 * three named handlers. Every handler and enabling call appends to a global log, so each test can
 * compare the exact order of calls. frontWindow adds an active window with its own WindowCommand
 * handler. The logs show that a command's handlers run first and the enabling pass follows, front
 * window before application.
 */
#include "GuiTestSupport.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/runtime/MenuDispatch.h"
#include "platform/gui/widgets/Application.h"
#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/Window.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

using platform::gui::MenuBar;
using platform::gui::MenuItem;

// Each helper looks the dispatch up through Runtime::current() on every call rather than holding
// on to it.
void runMenuCommand(MenuItem& item) { platform::gui::Runtime::current().menuDispatch().runMenuCommand(item); }
void updateMenuItems() { platform::gui::Runtime::current().menuDispatch().updateMenuItems(); }

// A global rather than a fixture member, because the captureless lambdas and the overridden events
// have no way to reach the fixture; the constructor clears it, and tests clear it again after
// setup steps that log.
std::vector<std::string> g_log; // what the handlers did, in order

// Claims only EnableMenuItems, so each enabling pass that reaches the application logs
// "application enables".
class LoggingApplication final : public platform::gui::Application {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "EnableMenuItems"; }
  void Event_EnableMenuItems() override { g_log.push_back("application enables"); }
};

// Lays out with the shared bar as its menu bar, hidden at first, and logs its own enabling pass.
class LoggingWindow final : public platform::gui::Window {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "Layout" || name == "EnableMenuItems"; }
  void Layout() override {
    setMenuBar(bar);
    applyDesign({.width = 300, .height = 200, .title = "Logging", .visible = false});
  }
  void Event_EnableMenuItems() override { g_log.push_back("window enables"); }
  // Static because makeWindow builds the window itself and no bar can be passed in; it must be set
  // before a window is made, and the fixture destructor resets it.
  static inline std::shared_ptr<MenuBar> bar;
};

// Handles its own Action event. Event_Action returns stops, and a true result ends the command
// before the application's Own handler runs.
class OwnActionItem final : public MenuItem {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "Action"; }
  bool Event_Action() override {
    g_log.push_back("item acts");
    return stops;
  }
  bool stops = true;
};

class MenuDispatchTest : public gui_testing::RuntimeTest {
protected:
  // File gets six items. WindowCommand and AppCommand carry shortcuts, Nothing has no handler yet,
  // and Quit is the platform's quit kind. Own handles itself, and Manual is switched off with
  // auto-enable off.
  MenuDispatchTest() {
    g_log.clear();
    MenuItem& file = bar->append(item<MenuItem>("FileMenu", "&File"));
    windowCommand = &file.append(item<MenuItem>("WindowCommand", "Window Command", "Cmd+K"));
    appCommand = &file.append(item<MenuItem>("AppCommand", "App Command", "Cmd+L"));
    nothing = &file.append(item<MenuItem>("Nothing", "Nothing"));
    quit = &file.append(item<platform::gui::QuitMenuItem>("Quit", "Quit"));
    // append returns a base reference; the cast holds because the appended object was made as an
    // OwnActionItem.
    own = static_cast<OwnActionItem*>(&file.append(item<OwnActionItem>("Own", "Own")));
    manual = &file.append(item<MenuItem>("Manual", "Manual"));
    manual->setAutoEnable(false);
    manual->setEnabled(false);
    // There are handlers for AppCommand, WindowCommand and Own but none for Nothing, so Nothing is
    // the auto-enabled item that the enabling pass leaves off.
    auto application = std::make_unique<LoggingApplication>();
    application->setMenuBar(bar);
    application->addMenuHandler("AppCommand", [] {
      g_log.push_back("application runs AppCommand");
      return true;
    });
    application->addMenuHandler("WindowCommand", [] {
      g_log.push_back("application runs WindowCommand");
      return true;
    });
    application->addMenuHandler("Own", [] {
      g_log.push_back("application runs Own");
      return true;
    });
    // Ownership moves to the runtime; later tests reach the application again through
    // runtime.application().
    runtime.registerApplication(std::move(application));
    LoggingWindow::bar = bar;
  }
  // Drops the static reference so the shared MenuBar does not outlive this fixture into the next
  // test.
  ~MenuDispatchTest() override { LoggingWindow::bar.reset(); }

  // An empty keys string gives the item no shortcut, as MenuItemTest's empty case shows.
  template <class Item> static std::unique_ptr<Item> item(const char* name, const char* text, const char* keys = "") {
    auto made = std::make_unique<Item>();
    made->setName(name);
    made->setText(text);
    made->setShortcut(keys);
    return made;
  }

  // The window's WindowCommand handler returns !passesOn. With passesOn true it returns false, and
  // the command goes on to the application's handler of the same name.
  std::shared_ptr<LoggingWindow> frontWindow(bool passesOn) {
    auto window = platform::gui::makeWindow<LoggingWindow>(platform::gui::Runtime::current());
    window->addMenuHandler("WindowCommand", [passesOn] {
      g_log.push_back("window runs WindowCommand");
      return !passesOn;
    });
    window->show();
    // Activating the widget is what puts this window in front for the dispatch, ahead of the
    // application in both commands and enabling.
    activate(window->widget());
    return window;
  }

  std::shared_ptr<MenuBar> bar = std::make_shared<MenuBar>();
  MenuItem* windowCommand = nullptr;
  MenuItem* appCommand = nullptr;
  MenuItem* nothing = nullptr;
  MenuItem* quit = nullptr;
  OwnActionItem* own = nullptr;
  MenuItem* manual = nullptr;
};

// With no window in front, only the application's handlers and the item kinds decide, and only the
// application's enabling event is logged.
TEST_F(MenuDispatchTest, WithNoWindowInFrontItemsFollowTheApplicationsHandlers) {
  updateMenuItems();
  EXPECT_TRUE(appCommand->enabled());
  EXPECT_TRUE(windowCommand->enabled()) << "the application has a handler of that name too";
  EXPECT_FALSE(nothing->enabled());
  EXPECT_TRUE(quit->enabled()) << "the platform serves the quit item itself";
  EXPECT_TRUE(own->enabled()) << "an item that handles its own choice can be chosen";
  EXPECT_FALSE(manual->enabled()) << "items without auto-enable keep what they were given";
  EXPECT_EQ(g_log, std::vector<std::string>{"application enables"});
}

TEST_F(MenuDispatchTest, TheFrontWindowEnablesBeforeTheApplication) {
  auto window = frontWindow(false);
  g_log.clear();
  updateMenuItems();
  EXPECT_EQ(g_log, (std::vector<std::string>{"window enables", "application enables"}));
}

// In the first block the window's handler returns true, so the application's handler never runs;
// the second window passes the command on.
TEST_F(MenuDispatchTest, TheFrontWindowsHandlerRunsFirstAndCanPassTheCommandOn) {
  {
    auto window = frontWindow(false);
    g_log.clear();
    runMenuCommand(*windowCommand);
    EXPECT_EQ(g_log, (std::vector<std::string>{"window runs WindowCommand", "window enables", "application enables"}));
    // Closing and settling first leaves the passing window alone in front.
    window->close();
    settle();
  }
  auto passing = frontWindow(true);
  g_log.clear();
  runMenuCommand(*windowCommand);
  EXPECT_EQ(g_log, (std::vector<std::string>{"window runs WindowCommand", "application runs WindowCommand",
                                             "window enables", "application enables"}));
}

// No window exists, so the only enabling logged after each command is the application's.
TEST_F(MenuDispatchTest, AnItemsOwnActionComesFirstAndCanEndTheCommand) {
  runMenuCommand(*own);
  EXPECT_EQ(g_log, (std::vector<std::string>{"item acts", "application enables"}));
  g_log.clear();
  own->stops = false;
  runMenuCommand(*own);
  EXPECT_EQ(g_log, (std::vector<std::string>{"item acts", "application runs Own", "application enables"}));
}

// The thrown IOException becomes exactly one message, built from the quoted command name and the
// error's text, and the next command still runs.
TEST_F(MenuDispatchTest, AFailingCommandIsReportedAndTheApplicationGoesOn) {
  runtime.application()->addMenuHandler("Nothing", []() -> bool { throw platform::IOException("disk gone"); });
  runMenuCommand(*nothing);
  // ASSERT stops the test before messages[0] is read if no message came.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], "The command \"Nothing\" failed.\n\nInput/output error: disk gone.");
  g_log.clear();
  runMenuCommand(*appCommand);
  EXPECT_EQ(g_log.front(), "application runs AppCommand");
}

// The test presses Ctrl+J for Cmd+J, as Cmd maps to Control in MenuItemTest's shortcut cases.
// While Nothing is switched off by hand, the key runs nothing; once updateMenuItems finds the new
// handler and enables the item, the same key runs it.
TEST_F(MenuDispatchTest, AShortcutDoesNothingWhileItsItemIsDisabled) {
  auto window = frontWindow(false);
  runtime.application()->addMenuHandler("Nothing", [] {
    g_log.push_back("application runs Nothing");
    return true;
  });
  nothing->setShortcut("Cmd+J");
  nothing->setEnabled(false);
  g_log.clear();
  QTest::keyClick(window->widget(), Qt::Key_J, Qt::ControlModifier);
  EXPECT_TRUE(g_log.empty());
  updateMenuItems();
  EXPECT_TRUE(nothing->enabled());
  g_log.clear();
  QTest::keyClick(window->widget(), Qt::Key_J, Qt::ControlModifier);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "application runs Nothing");
}

// Showing the File menu runs an enabling pass, which picks up a handler added after the last
// update without a call to updateMenuItems.
TEST_F(MenuDispatchTest, OpeningAMenuBringsItsItemsUpToDate) {
  updateMenuItems();
  ASSERT_FALSE(nothing->enabled());
  runtime.application()->addMenuHandler("Nothing", [] { return true; });
  g_log.clear();
  // bar->item(0) is the File item, whose QMenu is shown.
  QMenu* fileMenu = bar->item(0).menu();
  fileMenu->popup(QPoint(0, 0));
  fileMenu->hide();
  EXPECT_TRUE(nothing->enabled());
  EXPECT_EQ(g_log, std::vector<std::string>{"application enables"});
}

// initialiseFramework makes the menu window. A bar set on the application afterwards replaces the
// one that window shows, so only the Help menu remains.
TEST_F(MenuDispatchTest, TheMenuWindowTakesTheApplicationsNewMenuBar) {
  runtime.initialiseFramework(nullptr);
  auto* menuWindow = qobject_cast<QMainWindow*>(runtime.menuWindow());
  ASSERT_NE(menuWindow, nullptr);
  auto help = std::make_shared<MenuBar>();
  help->append(item<MenuItem>("HelpMenu", "&Help"));
  runtime.application()->setMenuBar(help);
  const QList<QAction*> menus = menuWindow->menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("&Help"));
}

} // namespace
