#include "ShellTestSupport.h"

#include "shell/MenuBar1.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::gui::MenuItem;
using platform::gui::MenuItemKind;
using shell::MenuBar1;

struct Expected {
  const char* menu;
  const char* name;
  const char* text;
  QKeySequence keys;
  MenuItemKind kind;
};

// The tree as the user gets it, menu by menu in order.
const Expected kTree[] = {
    {"", "UntitledMenu2", "", {}, MenuItemKind::Plain},
    {"", "FileMenu", "&File", {}, MenuItemKind::Plain},
    {"FileMenu", "FileAboutBrantwell", "About Brantwell", {}, MenuItemKind::ApplicationMenu},
    {"FileMenu", "FileOpen", "Open...", QKeySequence(Qt::CTRL | Qt::Key_O), MenuItemKind::Plain},
    {"FileMenu", "FileSaveAs", "Save As...", QKeySequence(Qt::CTRL | Qt::Key_S), MenuItemKind::Plain},
    {"FileMenu", "UntitledMenu1", "-", {}, MenuItemKind::Plain},
    {"FileMenu", "FileQuit", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), MenuItemKind::Quit},
    {"FileMenu", "UntitledMenu6", "", {}, MenuItemKind::Plain},
    {"", "EditMenu", "&Edit", {}, MenuItemKind::Plain},
    {"EditMenu", "EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), MenuItemKind::Plain},
    {"EditMenu", "UntitledMenu0", "-", {}, MenuItemKind::Plain},
    {"EditMenu", "EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), MenuItemKind::Plain},
    {"EditMenu", "EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), MenuItemKind::Plain},
    {"EditMenu", "EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), MenuItemKind::Plain},
    {"EditMenu", "EditClear", "Clear", {}, MenuItemKind::Plain},
    {"EditMenu", "UntitledMenu5", "", {}, MenuItemKind::Plain},
    {"EditMenu", "UntitledMenu4", "", {}, MenuItemKind::ApplicationMenu},
    {"", "WindowMenu", "Window", {}, MenuItemKind::Plain},
    {"", "UntitledMenu3", "", {}, MenuItemKind::Plain},
    {"", "HelpMenu", "Help", {}, MenuItemKind::Plain},
    {"HelpMenu", "HelpAboutBrantwell", "About Brantwell...", {}, MenuItemKind::Plain},
};

class MenuBarTest : public shell_testing::StartedApp {};

TEST_F(MenuBarTest, TheTreeHasEveryItemInItsPlaceWithItsTextShortcutAndKind) {
  const std::shared_ptr<MenuBar1> bar = MenuBar1::instance();
  std::vector<MenuItem*> walked;
  for (std::size_t top = 0; top < bar->count(); ++top) {
    walked.push_back(&bar->item(top));
    for (std::size_t i = 0; i < bar->item(top).count(); ++i)
      walked.push_back(&bar->item(top).item(i));
  }
  ASSERT_EQ(walked.size(), std::size(kTree));
  for (std::size_t i = 0; i < walked.size(); ++i) {
    MenuItem& item = *walked[i];
    const Expected& expected = kTree[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(item.name(), expected.name);
    EXPECT_EQ(item.parent() == bar.get() ? std::string() : item.parent()->name(), expected.menu);
    EXPECT_EQ(item.text(), expected.text);
    EXPECT_EQ(item.kind(), expected.kind);
    EXPECT_TRUE(item.autoEnable());
    EXPECT_TRUE(item.visible());
    EXPECT_EQ(item.action()->shortcut(), expected.keys);
  }
}

TEST_F(MenuBarTest, EveryNameIsFoundOnceAnywhereInTheTree) {
  const std::shared_ptr<MenuBar1> bar = MenuBar1::instance();
  std::set<std::string> names;
  for (const Expected& expected : kTree) {
    EXPECT_TRUE(names.insert(expected.name).second) << expected.name;
    const MenuItem* found = bar->findItem(expected.name);
    ASSERT_NE(found, nullptr) << expected.name;
    EXPECT_EQ(found->name(), expected.name);
  }
}

TEST_F(MenuBarTest, TheMenuBarIsMadeOnceAndSharedByTheApplication) {
  EXPECT_EQ(MenuBar1::instance(), MenuBar1::instance());
  EXPECT_EQ(shell::App::instance().menuBar(), MenuBar1::instance());
  EXPECT_EQ(MenuBar1::instance()->count(), 6u);
}

TEST_F(MenuBarTest, AWindowShowsOnlyTheMenusWithTextAndItsItemsAsTheTreeSays) {
  auto window = platform::gui::makeWindow<shell::WinList>(platform::gui::Runtime::current());
  QMenuBar* view = menuBarOf(*window);
  ASSERT_NE(view, nullptr);
  QStringList menus;
  for (QAction* menu : view->actions())
    if (menu->isVisible())
      menus << menu->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Window", "Help"}));

  QStringList fileItems;
  for (QAction* item : window->FileMenu().menu()->actions())
    fileItems << (item->isSeparator() ? QStringLiteral("---") : item->isVisible() ? item->text() : QString());
  EXPECT_EQ(fileItems, (QStringList{"About Brantwell", "Open...", "Save As...", "---", "Quit", ""}));
  EXPECT_EQ(window->FileQuit().action()->menuRole(), QAction::QuitRole);
  EXPECT_EQ(window->FileAboutBrantwell().action()->menuRole(), QAction::ApplicationSpecificRole);
  EXPECT_EQ(window->HelpAboutBrantwell().action()->menuRole(), QAction::NoRole);
}

// The window that assistive tools find above the widget: the nearest window or dialog up its parents.
QObject* accessibleWindowOf(QWidget& widget) {
  QAccessibleInterface* at = QAccessible::queryAccessibleInterface(&widget);
  while (at && at->role() != QAccessible::Window && at->role() != QAccessible::Dialog)
    at = at->parent();
  return at ? at->object() : nullptr;
}

// What a screen reader keeps of the interfaces it has met, as the tools' client library keeps it: the
// parent of each, learnt once by its id and not asked for again, and whether it is a window.
class ToolsMemory {
public:
  // The window above the interface, found going up through the parents as first learnt; nullptr
  // where the way up ends at an interface that is gone.
  QObject* windowAbove(QAccessibleInterface& at) {
    QAccessible::Id id = QAccessible::uniqueId(&at);
    while (id) {
      auto known = m_learnt.find(id);
      if (known == m_learnt.end()) {
        QAccessibleInterface* live = QAccessible::accessibleInterface(id);
        if (!live)
          return nullptr;
        const bool window = live->role() == QAccessible::Window || live->role() == QAccessible::Dialog;
        QAccessibleInterface* parent = live->parent();
        known = m_learnt.emplace(id, Learnt{window ? live->object() : nullptr,
                                            parent ? QAccessible::uniqueId(parent) : 0}).first;
      }
      if (known->second.window)
        return known->second.window;
      id = known->second.parent;
    }
    return nullptr;
  }

private:
  struct Learnt {
    QObject* window;
    QAccessible::Id parent;
  };
  std::map<QAccessible::Id, Learnt> m_learnt;
};

// A screen reader listening to the application: it hears each focus event on a menu item and finds
// at once the window above the item, as its memory of the interfaces has it. The toolkit tells of
// its events only while its platform has accessibility switched on, as on an accessibility bus (the
// test command runs this there too).
class ListeningTool {
public:
  struct Heard {
    std::string item;
    QObject* window;
  };

  ListeningTool() {
    listening = this;
    m_previousHandler = QAccessible::installUpdateHandler(&hear);
  }
  ~ListeningTool() {
    QAccessible::installUpdateHandler(m_previousHandler);
    listening = nullptr;
  }

  // The window above the interface, as the tool finds it.
  QObject* windowAbove(QAccessibleInterface& at) { return m_memory.windowAbove(at); }
  ListeningTool(const ListeningTool&) = delete;
  ListeningTool& operator=(const ListeningTool&) = delete;

  // What was heard since the last call.
  std::vector<Heard> take() { return std::exchange(m_heard, {}); }

private:
  static void hear(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus)
      return;
    QAccessibleInterface* target = event->accessibleInterface();
    if (target && target->role() == QAccessible::MenuItem)
      listening->m_heard.push_back({target->text(QAccessible::Name).toStdString(), listening->m_memory.windowAbove(*target)});
  }

  static inline ListeningTool* listening = nullptr;
  QAccessible::UpdateHandler m_previousHandler;
  ToolsMemory m_memory; // kept across every opening
  std::vector<Heard> m_heard;
};

struct Opening {
  int window;
  const char* menu;
};

struct OpeningOrder {
  const char* name;
  int windows;
  std::vector<Opening> openings;
};

// Each menu opened first in one window and then in another, in both orders, with windows between.
const OpeningOrder kOpeningOrders[] = {
    {"two windows", 2, {{0, "FileMenu"}, {1, "FileMenu"}, {1, "EditMenu"}, {0, "EditMenu"}, {0, "FileMenu"},
                        {1, "HelpMenu"}, {0, "HelpMenu"}, {1, "EditMenu"}}},
    {"three windows", 3, {{2, "EditMenu"}, {0, "EditMenu"}, {1, "EditMenu"}, {1, "FileMenu"}, {2, "FileMenu"},
                          {0, "HelpMenu"}, {2, "HelpMenu"}, {1, "HelpMenu"}, {0, "FileMenu"}, {2, "EditMenu"}}},
};

TEST_F(MenuBarTest, AMenuIsOfTheWindowThatOpensItForToolsThatKeepWhatTheyLearnt) {
  for (const OpeningOrder& order : kOpeningOrders) {
    SCOPED_TRACE(order.name);
    std::vector<std::shared_ptr<shell::WinList>> windows;
    for (int i = 0; i < order.windows; ++i) {
      windows.push_back(platform::gui::makeWindow<shell::WinList>(platform::gui::Runtime::current()));
      windows.back()->show();
    }
    const auto numberOf = [&windows](QObject* window) {
      for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->widget() == window)
          return static_cast<int>(i);
      return -1;
    };
    ListeningTool tool; // one screen reader hears every opening
    for (const Opening& opening : order.openings) {
      SCOPED_TRACE(std::to_string(opening.window) + " " + opening.menu);
      shell::WinList& window = *windows[static_cast<std::size_t>(opening.window)];
      activate(window.widget());
      tool.take();
      QMenuBar& bar = *menuBarOf(window);
      QMenu* opened = openMenu(bar, *MenuBar1::instance()->child(opening.menu));
      ASSERT_NE(opened, nullptr);
      // The user moves down to the first item (in a window that lists nothing, Edit's are disabled).
      const QList<QAction*> items = opened->actions();
      const auto first = std::find_if(items.begin(), items.end(),
                                      [](QAction* item) { return item->isVisible() && !item->isSeparator(); });
      ASSERT_NE(first, items.end());
      opened->setActiveAction(*first);
      settle();
      EXPECT_EQ(opened->parentWidget(), &bar);
      EXPECT_EQ(accessibleWindowOf(*opened), window.widget());
      // What tools are told of: the entry that the bar moves to, and the item.
      QAccessibleInterface* toldEntry =
          QAccessible::queryAccessibleInterface(&bar)->child(static_cast<int>(bar.actions().indexOf(opened->menuAction())));
      QAccessibleInterface* toldItem =
          QAccessible::queryAccessibleInterface(opened)->child(static_cast<int>(items.indexOf(*first)));
      ASSERT_TRUE(toldEntry && toldItem);
      EXPECT_EQ(numberOf(tool.windowAbove(*toldEntry)), opening.window);
      EXPECT_EQ(numberOf(tool.windowAbove(*toldItem)), opening.window);

      const std::vector<ListeningTool::Heard> heard = tool.take();
      if (!QAccessible::isActive()) {
        closeMenu(*opened, window.widget());
        continue;
      }
      const auto entry = std::find_if(heard.begin(), heard.end(), [&](const ListeningTool::Heard& one) {
        return one.item == opened->menuAction()->text().remove('&').toStdString();
      });
      EXPECT_NE(entry, heard.end()) << "the entry in the bar had the focus";
      if ((*first)->isEnabled()) {
        EXPECT_EQ(heard.empty() ? std::string() : heard.back().item, (*first)->text().remove('&').toStdString());
      }
      for (const ListeningTool::Heard& one : heard)
        EXPECT_EQ(numberOf(one.window), opening.window) << one.item;
      closeMenu(*opened, window.widget());
    }
    for (const auto& window : windows)
      window->close();
    settle();
  }
}

TEST_F(MenuBarTest, AMenuOpenedFromAWindowsBarIsAMenuOfThatWindow) {
  QWidget* menuWindow = runtime.menuWindow();
  ASSERT_NE(menuWindow, nullptr);
  auto first = platform::gui::makeWindow<shell::WinList>(platform::gui::Runtime::current());
  auto second = platform::gui::makeWindow<shell::WinList>(platform::gui::Runtime::current());
  MenuItem& edit = first->EditMenu();
  const QPointer<QMenu> popup = edit.menu();
  const std::pair<const char*, QWidget*> openers[] = {
      {"the menu window", menuWindow}, // while no tag-list window is shown
      {"the first tag-list window", first->widget()},
      {"the second", second->widget()},
      {"the first again", first->widget()},
  };
  for (const auto& [name, opener] : openers) {
    SCOPED_TRACE(name);
    if (opener != menuWindow)
      static_cast<platform::gui::Window&>(opener == first->widget() ? *first : *second).show();
    activate(opener);
    QMenu* opened = openMenu(*opener->findChild<QMenuBar*>(), edit);
    ASSERT_EQ(opened, popup.data());
    ASSERT_NE(opened->parentWidget(), nullptr);
    EXPECT_EQ(opened->parentWidget()->window(), opener);
    EXPECT_EQ(accessibleWindowOf(*opened), opener) << "tools find the menu in the window, not in a frame of its own";
    closeMenu(*opened, opener);
  }

  // The window that last opened the menu goes; the menu stays with its item, for the other window.
  second->show();
  activate(second->widget());
  closeMenu(*openMenu(*menuBarOf(*second), edit), second->widget());
  second->close();
  second.reset();
  settle();
  ASSERT_FALSE(popup.isNull());
  EXPECT_EQ(edit.menu(), popup.data());
  activate(first->widget());
  QMenu* opened = openMenu(*menuBarOf(*first), edit);
  ASSERT_EQ(opened, popup.data());
  EXPECT_EQ(opened->parentWidget()->window(), first->widget());
  closeMenu(*opened, first->widget());
}

} // namespace
