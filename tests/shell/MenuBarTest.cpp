#include "ShellTestSupport.h"

#include "shell/MenuBar1.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <set>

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
