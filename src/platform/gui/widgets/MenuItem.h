// Menu items and the menu bar: one tree of named items that every window showing it shares. An item
// chosen and a menu opened are passed to the menu hook of the bar at the tree's root.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

namespace platform::gui {

enum class MenuItemKind {
  Plain,
  ApplicationMenu, // placed in the application menu where the desktop has one
  Quit,            // quits the application when chosen and no handler takes the command
};

class MenuItem;

// Hears of the user's choices in the menus: the menu dispatch.
class MenuHook {
public:
  virtual void itemChosen(MenuItem& item) = 0;
  // A menu is about to be shown, and its items should be brought up to date.
  virtual void menuAboutToShow() = 0;

protected:
  ~MenuHook() = default;
};

class MenuItem {
public:
  MenuItem();
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  virtual MenuItemKind kind() const { return MenuItemKind::Plain; }

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  // "-" makes the item a separator line; an item with empty text is not shown unless it has a
  // placeholder.
  const std::string& text() const { return m_text; }
  void setText(std::string text);
  // Shown in place of an empty text, so that an item that must stay choosable stays visible.
  const std::string& placeholder() const { return m_placeholder; }
  void setPlaceholder(std::string placeholder);
  // "Cmd+" and a key: the desktop's standard command modifier (Ctrl on Linux and Windows).
  const std::string& shortcut() const { return m_shortcut; }
  void setShortcut(std::string shortcut);
  bool autoEnable() const { return m_autoEnable; }
  void setAutoEnable(bool on) { m_autoEnable = on; }
  bool visible() const { return m_visible; }
  void setVisible(bool visible);
  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  bool isSeparator() const { return !m_literalText && m_text == "-"; }
  // A literal text is shown as it stands: "&" marks no access key and "-" makes no separator. For
  // file names, which are shown as names are (see displayFileName).
  void setLiteralText(bool literal);

  // The tree owns its items; appending makes this item a menu.
  MenuItem& append(std::unique_ptr<MenuItem> item);
  // Takes the item out of this menu and hands it back; nullptr when it is not a child here.
  std::unique_ptr<MenuItem> remove(const MenuItem& item);
  std::size_t count() const { return m_children.size(); }
  // Raises OutOfBoundsException for an index past the last child.
  MenuItem& item(std::size_t index) const;
  MenuItem* parent() const { return m_parent; }
  // The direct child of that name, or nullptr.
  MenuItem* child(std::string_view name) const;
  // The item of that name anywhere below this one, depth first in menu order, or nullptr.
  MenuItem* findItem(std::string_view name) const;

  // The item's own handling of being chosen; true ends the command there.
  virtual bool Event_Action() { return false; }
  virtual bool IsEventImplemented(std::string_view eventName) const;

  // The toolkit's side of the item, made on first use; shared by every menu bar that shows it.
  QAction* action();
  // The item's menu, or nullptr while it is shown as a plain entry.
  QMenu* menu() const { return m_menu.get(); }

protected:
  virtual void childAppended(MenuItem& item);

private:
  friend class MenuBar;
  // The hook of the menu bar at the root of this item's tree, or nullptr.
  MenuHook* hook() const;
  // A child of the menu bar, or an item with children, is shown as a menu of its own.
  void becomeMenu();
  void applyToAction();

  std::string m_name;
  std::string m_text;
  std::string m_placeholder;
  bool m_literalText = false;
  std::string m_shortcut;
  bool m_autoEnable = true;
  bool m_visible = true;
  bool m_enabled = true;
  MenuItem* m_parent = nullptr; // the menu that owns this item
  std::vector<std::unique_ptr<MenuItem>> m_children;
  // Set once the item is a menu; its own action stands for the item. Its parent is the bar or menu
  // that last opened it: a bar gives it back before it goes, and a menu goes only after its items,
  // this one among them.
  std::unique_ptr<QMenu> m_menu;
  std::unique_ptr<QAction> m_action; // the entry of an item that is no menu
};

class ApplicationMenuItem : public MenuItem {
public:
  MenuItemKind kind() const override { return MenuItemKind::ApplicationMenu; }
};

class QuitMenuItem : public MenuItem {
public:
  MenuItemKind kind() const override { return MenuItemKind::Quit; }
};

// The root of a menu tree; its children are the menus across the top of a window.
class MenuBar : public MenuItem {
public:
  MenuBar();
  ~MenuBar() override;

  // Makes a toolkit menu bar that shows this tree, for the caller to hand to its window.
  std::unique_ptr<QMenuBar> makeView();
  // Where the items' choices go; set by the runtime, or the window, that shows the bar. Not owned;
  // while none is set, choosing an item does nothing.
  void setHook(MenuHook* hook) { m_hook = hook; }

protected:
  void childAppended(MenuItem& item) override;

private:
  friend class MenuItem;
  std::vector<QPointer<QMenuBar>> m_views; // owned by their windows; cleared when they go
  MenuHook* m_hook = nullptr;
};

} // namespace platform::gui
