/*
 * Builds the shared menu bar from one flat table. instance makes the bar on the first request and
 * registers its release at runtime finalisation. The constructor calls one Untitled method per
 * top-level menu, and each walks the whole table through buildMenu, adding the menu itself and
 * then each row whose parent names it. makeItem picks the item class from the row's kind.
 * requireChild finds a direct child by name and throws NilObjectException when it is missing,
 * which is how a row naming an absent parent fails.
 */
#include "shell/MenuBar1.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/runtime/Runtime.h"

#include <array>
#include <string>

namespace shell {

namespace {

using platform::gui::MenuItemKind;

struct MenuRow {
  std::string_view menu; // the parent; empty for the menus across the top
  std::string_view name;
  std::string_view text;
  std::string_view shortcut;
  MenuItemKind kind;
};

// The tree in building order, which is also the order of the items in each menu.
constexpr std::array<MenuRow, 21> kMenuTree{{
    {"", "UntitledMenu2", "", "", MenuItemKind::Plain},
    {"", "FileMenu", "&File", "", MenuItemKind::Plain},
    {"FileMenu", "FileAboutBrantwell", "About Brantwell", "", MenuItemKind::ApplicationMenu},
    {"FileMenu", "FileOpen", "Open...", "Cmd+O", MenuItemKind::Plain},
    {"FileMenu", "FileSaveAs", "Save As...", "Cmd+S", MenuItemKind::Plain},
    {"FileMenu", "UntitledMenu1", "-", "", MenuItemKind::Plain},
    {"FileMenu", "FileQuit", "Quit", "Cmd+Q", MenuItemKind::Quit},
    {"FileMenu", "UntitledMenu6", "", "", MenuItemKind::Plain},
    {"", "EditMenu", "&Edit", "", MenuItemKind::Plain},
    {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", MenuItemKind::Plain},
    {"EditMenu", "UntitledMenu0", "-", "", MenuItemKind::Plain},
    {"EditMenu", "EditCut", "Cu&t", "Cmd+X", MenuItemKind::Plain},
    {"EditMenu", "EditCopy", "&Copy", "Cmd+C", MenuItemKind::Plain},
    {"EditMenu", "EditPaste", "&Paste", "Cmd+V", MenuItemKind::Plain},
    {"EditMenu", "EditClear", "Clear", "", MenuItemKind::Plain},
    {"EditMenu", "UntitledMenu5", "", "", MenuItemKind::Plain},
    {"EditMenu", "UntitledMenu4", "", "", MenuItemKind::ApplicationMenu},
    {"", "WindowMenu", "Window", "", MenuItemKind::Plain},
    {"", "UntitledMenu3", "", "", MenuItemKind::Plain},
    {"", "HelpMenu", "Help", "", MenuItemKind::Plain},
    {"HelpMenu", "HelpAboutBrantwell", "About Brantwell...", "", MenuItemKind::Plain},
}};

std::shared_ptr<MenuBar1> g_instance; // the shared instance; empty until the first request

std::unique_ptr<platform::gui::MenuItem> makeItem(const MenuRow& row) {
  std::unique_ptr<platform::gui::MenuItem> item;
  // Each kind used in the table must have a case here, since item is used unchecked below.
  switch (row.kind) {
  case MenuItemKind::ApplicationMenu:
    item = std::make_unique<platform::gui::ApplicationMenuItem>();
    break;
  case MenuItemKind::Quit:
    item = std::make_unique<platform::gui::QuitMenuItem>();
    break;
  case MenuItemKind::Plain:
    item = std::make_unique<platform::gui::MenuItem>();
    break;
  }
  item->setName(std::string(row.name));
  item->setAutoEnable(true);
  item->setText(std::string(row.text));
  item->setVisible(true);
  item->setShortcut(std::string(row.shortcut));
  return item;
}

} // namespace

std::shared_ptr<MenuBar1> MenuBar1::instance() {
  if (!g_instance) {
    // bar is stored only after construction returns and atFinalise accepts the hook, so a throwing
    // build leaves g_instance empty and the next request tries again.
    auto bar = std::make_shared<MenuBar1>();
    // The tree holds toolkit menus, which must go before the toolkit does.
    platform::gui::Runtime::current().atFinalise([] { g_instance.reset(); });
    g_instance = std::move(bar);
  }
  return g_instance;
}

// The order of these calls sets the order of the menus across the top, since each one appends its
// top-level menu to the bar.
MenuBar1::MenuBar1() {
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
  Untitled5();
}

void MenuBar1::Untitled0() { buildMenu("UntitledMenu2"); }
void MenuBar1::Untitled1() { buildMenu("FileMenu"); }
void MenuBar1::Untitled2() { buildMenu("EditMenu"); }
void MenuBar1::Untitled3() { buildMenu("WindowMenu"); }
void MenuBar1::Untitled4() { buildMenu("UntitledMenu3"); }
void MenuBar1::Untitled5() { buildMenu("HelpMenu"); }

void MenuBar1::buildMenu(std::string_view menuName) {
  for (const MenuRow& row : kMenuTree) {
    // A top-level row matches on its own name; the check on the empty parent keeps a child that
    // shares a menu's name from being added to the bar.
    if (row.menu.empty() && row.name == menuName)
      append(makeItem(row));
    else if (row.menu == menuName)
      requireChild(*this, menuName).append(makeItem(row)); // found anew for each item
  }
}

// Only direct children are searched, so a nested item needs one call per level, as
// Event_EnableMenuItems does.
platform::gui::MenuItem& requireChild(const platform::gui::MenuItem& menu, std::string_view name) {
  platform::gui::MenuItem* found = menu.child(name);
  if (!found)
    throw platform::NilObjectException("The menu " + menu.name() + " has no item named " + std::string(name));
  return *found;
}

} // namespace shell
