/*
 * Tests MenuItem and MenuBar on their own, with no dispatch involved. It checks how an item's
 * text, shortcut, kind and flags appear on the QAction it owns. It also checks how a bar's tree is
 * searched and edited, and that every QMenuBar view made from one bar shares its menus. The
 * separator test renders a menu and counts dark pixels to check what is actually drawn.
 */
#include "GuiTestSupport.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/MenuItem.h"
#include "support/TestNames.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <memory>

#include <gtest/gtest.h>

namespace {

using platform::gui::ApplicationMenuItem;
using platform::gui::MenuBar;
using platform::gui::MenuItem;
using platform::gui::QuitMenuItem;

// Builds a bare MenuItem through the same setters the application uses; an empty shortcut is
// allowed and yields an empty key sequence.
std::unique_ptr<MenuItem> item(const char* name, const char* text, const char* shortcut = "") {
  auto made = std::make_unique<MenuItem>();
  made->setName(name);
  made->setText(text);
  made->setShortcut(shortcut);
  return made;
}

// One shortcut spelling and the key sequence the item's action should carry.
struct ShortcutCase {
  const char* shortcut;
  QKeySequence keys;
};

class MenuShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(MenuShortcutTest, CommandShortcutsUseTheDesktopsCommandModifier) {
  auto entry = item("Entry", "Entry", GetParam().shortcut);
  EXPECT_EQ(entry->action()->shortcut(), GetParam().keys);
}

// Cmd maps to the Control modifier. Each case is named from its shortcut text by the support
// helper, the empty one included.
INSTANTIATE_TEST_SUITE_P(Shortcuts, MenuShortcutTest,
                         ::testing::Values(ShortcutCase{"Cmd+O", QKeySequence(Qt::CTRL | Qt::Key_O)},
                                           ShortcutCase{"Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                           ShortcutCase{"", QKeySequence()}),
                         [](const auto& info) { return testing_support::caseName(info.param.shortcut); });

// Only ApplicationMenuItem and QuitMenuItem get a special role. A plain item whose text reads like
// an About entry keeps NoRole, so the toolkit cannot move it on a guess from its text.
TEST(MenuItemKinds, UseTheToolkitsMenuRolesAndNeverItsGuessFromTheText) {
  ApplicationMenuItem about;
  about.setText("About Brantwell");
  QuitMenuItem quit;
  quit.setText("Quit");
  MenuItem helpAbout;
  helpAbout.setText("About Brantwell...");
  EXPECT_EQ(about.action()->menuRole(), QAction::ApplicationSpecificRole);
  EXPECT_EQ(quit.action()->menuRole(), QAction::QuitRole);
  EXPECT_EQ(helpAbout.action()->menuRole(), QAction::NoRole);
}

// A lone dash makes a separator that stays visible, while an empty text hides the item; setEnabled
// reaches the action directly.
TEST(MenuItemLook, SeparatorsAndEmptyTexts) {
  auto separator = item("Line", "-");
  auto empty = item("Empty", "");
  auto hidden = item("Hidden", "Hidden");
  hidden->setVisible(false);
  auto plain = item("Plain", "&Copy");
  EXPECT_TRUE(separator->action()->isSeparator());
  EXPECT_TRUE(separator->action()->isVisible());
  EXPECT_FALSE(empty->action()->isVisible()) << "an item with empty text is not shown";
  EXPECT_FALSE(hidden->action()->isVisible());
  EXPECT_TRUE(plain->action()->isVisible());
  EXPECT_EQ(plain->action()->text(), QStringLiteral("&Copy"));
  plain->setEnabled(false);
  EXPECT_FALSE(plain->action()->isEnabled());
}

// The separator's action text is emptied, so nothing dark may appear in its rectangle. The Open
// row, counted the same way, shows that dark text is drawn at all.
TEST(MenuItemLook, ASeparatorIsDrawnAsALineWithoutItsDash) {
  MenuBar bar;
  MenuItem& file = bar.append(item("FileMenu", "&File"));
  file.append(item("Open", "Open..."));
  MenuItem& line = file.append(item("Line", "-"));
  file.append(item("Quit", "Quit"));
  EXPECT_TRUE(line.action()->isSeparator());
  EXPECT_TRUE(line.action()->text().isEmpty()) << "the style draws a separator's text as a section title";

  QMenu& menu = *file.menu();
  // Gives the menu, which was never shown, its geometry before grab renders it.
  menu.adjustSize();
  const QImage drawn = menu.grab().toImage();
  const QRect separator = menu.actionGeometry(line.action());
  ASSERT_FALSE(separator.isEmpty());
  EXPECT_EQ(gui_testing::countPixels(drawn, separator, gui_testing::isDark), 0) << "no dash beside the line";
  const QRect open = menu.actionGeometry(menu.actions().at(0));
  EXPECT_GT(gui_testing::countPixels(drawn, open, gui_testing::isDark), 0) << "an item's text is drawn dark";
}

// With an empty text, the placeholder keeps the item visible and becomes the action's label, while
// text() still returns the empty string; setting a text replaces the label.
TEST(MenuItemLook, AnEmptyTextShowsItsPlaceholderWhenItHasOne) {
  auto entry = item("Window1", "");
  entry->setLiteralText(true);
  entry->setPlaceholder(".tif");
  EXPECT_TRUE(entry->action()->isVisible());
  EXPECT_EQ(entry->action()->text(), QStringLiteral(".tif"));
  EXPECT_EQ(entry->text(), "") << "the item's own text stays as it was set";
  entry->setText("scan");
  EXPECT_EQ(entry->action()->text(), QStringLiteral("scan")) << "a text wins over the placeholder";
}

// Literal text doubles each ampersand in the action's label so that no access key is made, keeps
// text() as given, and turns off the dash-means-separator rule.
TEST(MenuItemLook, LiteralTextsShowFileNamesAsTheyStand) {
  auto ampersand = item("Window1", "Tom & Jerry.tif");
  auto dash = item("Window2", "-");
  ampersand->setLiteralText(true);
  dash->setLiteralText(true);
  EXPECT_EQ(ampersand->action()->text(), QStringLiteral("Tom && Jerry.tif")) << "no access key from a file name";
  EXPECT_EQ(ampersand->text(), "Tom & Jerry.tif");
  EXPECT_FALSE(dash->action()->isSeparator());
  EXPECT_TRUE(dash->action()->isVisible());
}

// child searches one level only, while findItem searches the whole tree. item() throws
// OutOfBoundsException past the end, and append throws NilObjectException for null.
TEST(MenuTree, FindsDirectChildrenByNameAndItemsAnywhereBelow) {
  MenuBar bar;
  MenuItem& file = bar.append(item("FileMenu", "&File"));
  MenuItem& open = file.append(item("FileOpen", "Open..."));
  EXPECT_EQ(bar.child("FileMenu"), &file);
  EXPECT_EQ(bar.child("FileOpen"), nullptr) << "child looks among direct children only";
  EXPECT_EQ(bar.findItem("FileOpen"), &open);
  EXPECT_EQ(bar.findItem("Nothing"), nullptr);
  EXPECT_EQ(open.parent(), &file);
  EXPECT_EQ(&file.item(0), &open);
  EXPECT_THROW(file.item(1), platform::OutOfBoundsException);
  EXPECT_THROW(file.append(nullptr), platform::NilObjectException);
}

// Each makeView call gives a new QMenuBar. All views hold the same menu actions, so menus and
// items appended later appear in every view without a rebuild.
TEST(MenuTree, EveryViewOfABarShowsTheSameMenusAndLaterItems) {
  MenuBar bar;
  MenuItem& window = bar.append(item("WindowMenu", "Window"));
  const std::unique_ptr<QMenuBar> first = bar.makeView();
  const std::unique_ptr<QMenuBar> second = bar.makeView();
  ASSERT_EQ(first->actions().size(), 1);
  EXPECT_EQ(first->actions().at(0), second->actions().at(0));
  EXPECT_EQ(first->actions().at(0)->menu(), window.menu());

  MenuItem& entry = window.append(item("", "scan.tif"));
  EXPECT_TRUE(window.menu()->actions().contains(entry.action())) << "a later item reaches every view";
  MenuItem& help = bar.append(item("HelpMenu", "Help"));
  EXPECT_TRUE(first->actions().contains(help.action()));
  EXPECT_TRUE(second->actions().contains(help.action()));
}

// remove hands the same object back as a unique_ptr and takes its action out of the QMenu; for an
// item that is not a child it returns null.
TEST(MenuTree, RemovingAnItemTakesItOutOfItsMenu) {
  MenuBar bar;
  MenuItem& window = bar.append(item("WindowMenu", "Window"));
  MenuItem& entry = window.append(item("", "scan.tif"));
  QAction* shown = entry.action();
  std::unique_ptr<MenuItem> removed = window.remove(entry);
  ASSERT_EQ(removed.get(), &entry);
  EXPECT_EQ(window.count(), 0u);
  EXPECT_FALSE(window.menu()->actions().contains(shown));
  EXPECT_EQ(window.remove(*removed), nullptr) << "an item that is not a child is left alone";
}

} // namespace
