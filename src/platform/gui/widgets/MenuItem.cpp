#include "platform/gui/widgets/MenuItem.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/DisplayText.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <algorithm>

namespace platform::gui {

namespace {

constexpr std::string_view kCommandPrefix = "Cmd+";

QKeySequence keySequence(std::string_view shortcut) {
  std::string portable(shortcut);
  if (shortcut.starts_with(kCommandPrefix))
    portable = "Ctrl+" + portable.substr(kCommandPrefix.size()); // Qt reads Ctrl as Command on macOS
  return QKeySequence(QString::fromStdString(portable), QKeySequence::PortableText);
}

QAction::MenuRole menuRole(MenuItemKind kind) {
  switch (kind) {
  case MenuItemKind::ApplicationMenu:
    return QAction::ApplicationSpecificRole;
  case MenuItemKind::Quit:
    return QAction::QuitRole;
  case MenuItemKind::Plain:
    break;
  }
  // Not the toolkit's guess from the text: a plain "About..." item stays where the tree puts it.
  return QAction::NoRole;
}

// Forgets the interfaces that the toolkit keeps for the entry, its popup and all that is in it. Tools
// keep the parent that they learnt of each interface, by its id, and are told of no new one: after a
// popup has moved to another window, they would still find its items in the old one. New interfaces,
// made when asked for, come under new ids, whose parents the tools ask for afresh.
void forgetForTools(QAction& entry) {
  if (auto* popup = entry.menu<QMenu*>()) {
    for (QAction* item : popup->actions())
      forgetForTools(*item);
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(popup))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
  }
  if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(&entry)) // only one kept
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

// Tools reach a popup's items through its entry, whose interface the toolkit keeps for whichever bar
// or menu asked for it first; every bar that shows the entry tells tools of it when one moves to it.
// When that is not the opener, the entry and all below it are forgotten, and the entry is made anew
// as the opener's child before any other bar asks.
void claimForTools(QAction& entry, QWidget& opener) {
  if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(&entry)) {
    const QAccessibleInterface* owner = kept->parent();
    if (owner && owner->object() == &opener)
      return;
    forgetForTools(entry);
  }
  const auto index = opener.actions().indexOf(&entry);
  if (QAccessibleInterface* openerForTools = QAccessible::queryAccessibleInterface(&opener); openerForTools && index >= 0)
    openerForTools->child(static_cast<int>(index));
}

// A popup belongs to the menu bar or menu that opens it (the one whose active entry it is), so that
// it is a menu of that window: assistive tools then present it as part of the window, not as a new
// frame. The bars of all windows show the same popups, so the parent follows each opening.
void followOpener(QMenu& popup) {
  QAction* entry = popup.menuAction();
  for (QObject* object : entry->associatedObjects()) {
    auto* bar = qobject_cast<QMenuBar*>(object);
    auto* menu = qobject_cast<QMenu*>(object);
    QWidget* opener = bar && bar->activeAction() == entry ? static_cast<QWidget*>(bar)
                      : menu && menu->activeAction() == entry ? static_cast<QWidget*>(menu)
                                                                : nullptr;
    if (!opener)
      continue;
    claimForTools(*entry, *opener);
    if (popup.parentWidget() != opener)
      popup.setParent(opener, popup.windowFlags()); // the flags keep it a popup
    return;
  }
}

// Gives the popup back to no parent, so that it stays with the item that owns it.
void release(QMenu& popup) {
  if (popup.parentWidget())
    popup.setParent(nullptr, popup.windowFlags());
}

// A window's menu bar. The popups it has opened are its children until it goes; their items own
// them, so it lets go of them first.
class MenuBarView final : public QMenuBar {
public:
  ~MenuBarView() override {
    for (QAction* entry : actions())
      if (QMenu* popup = entry->menu<QMenu*>(); popup && popup->parentWidget() == this)
        release(*popup);
  }
};

} // namespace

MenuItem::MenuItem() = default;

MenuItem::~MenuItem() {
  // Children go first: their actions live in this item's menu.
  m_children.clear();
}

bool MenuItem::IsEventImplemented(std::string_view) const { return false; }

void MenuItem::setText(std::string text) {
  m_text = std::move(text);
  applyToAction();
}

void MenuItem::setPlaceholder(std::string placeholder) {
  m_placeholder = std::move(placeholder);
  applyToAction();
}

void MenuItem::setShortcut(std::string shortcut) {
  m_shortcut = std::move(shortcut);
  applyToAction();
}

void MenuItem::setVisible(bool visible) {
  m_visible = visible;
  applyToAction();
}

void MenuItem::setEnabled(bool enabled) {
  m_enabled = enabled;
  applyToAction();
}

MenuItem& MenuItem::append(std::unique_ptr<MenuItem> item) {
  if (!item)
    throw NilObjectException("No menu item to append");
  MenuItem& added = *item;
  added.m_parent = this;
  m_children.push_back(std::move(item));
  childAppended(added);
  return added;
}

std::unique_ptr<MenuItem> MenuItem::remove(const MenuItem& item) {
  const auto found = std::find_if(m_children.begin(), m_children.end(),
                                  [&item](const std::unique_ptr<MenuItem>& child) { return child.get() == &item; });
  if (found == m_children.end())
    return nullptr;
  std::unique_ptr<MenuItem> removed = std::move(*found);
  m_children.erase(found);
  removed->m_parent = nullptr;
  if (m_menu)
    m_menu->removeAction(removed->action());
  if (removed->m_menu)
    release(*removed->m_menu);
  return removed;
}

MenuItem& MenuItem::item(std::size_t index) const {
  if (index >= m_children.size())
    throw OutOfBoundsException("Menu item index " + std::to_string(index) + " is past the last item of " + m_name);
  return *m_children[index];
}

MenuItem* MenuItem::child(std::string_view name) const {
  for (const auto& item : m_children)
    if (item->name() == name)
      return item.get();
  return nullptr;
}

MenuItem* MenuItem::findItem(std::string_view name) const {
  for (const auto& item : m_children) {
    if (item->name() == name)
      return item.get();
    if (MenuItem* below = item->findItem(name))
      return below;
  }
  return nullptr;
}

MenuHook* MenuItem::hook() const {
  const MenuItem* root = this;
  while (root->m_parent)
    root = root->m_parent;
  const auto* bar = dynamic_cast<const MenuBar*>(root);
  return bar ? bar->m_hook : nullptr;
}

void MenuItem::childAppended(MenuItem& item) {
  becomeMenu();
  m_menu->addAction(item.action());
}

void MenuItem::becomeMenu() {
  if (m_menu)
    return;
  m_menu = std::make_unique<QMenu>();
  m_action.reset();
  QObject::connect(m_menu.get(), &QMenu::aboutToShow, m_menu.get(), [this] {
    if (MenuHook* chosen = hook())
      chosen->menuAboutToShow();
    followOpener(*m_menu);
  });
  // A bar or menu that moves to the entry tells tools of the entry at once, before the popup opens;
  // so do all other bars that show it. This comes first: it is connected before any bar shows it.
  QObject::connect(m_menu->menuAction(), &QAction::hovered, m_menu.get(), [this] { followOpener(*m_menu); });
  applyToAction();
}

QAction* MenuItem::action() {
  if (m_menu)
    return m_menu->menuAction();
  if (!m_action) {
    m_action = std::make_unique<QAction>();
    QObject::connect(m_action.get(), &QAction::triggered, m_action.get(), [this] {
      if (MenuHook* chosen = hook())
        chosen->itemChosen(*this);
    });
    applyToAction();
  }
  return m_action.get();
}

void MenuItem::applyToAction() {
  QAction* shown = m_menu ? m_menu->menuAction() : m_action.get();
  if (!shown)
    return;
  const bool separator = !m_menu && isSeparator();
  const std::string& source = m_text.empty() ? m_placeholder : m_text;
  QString text = m_literalText ? displayFileName(source) : QString::fromStdString(source);
  if (m_literalText)
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
  // A separator's text would be drawn as a section title beside its line.
  shown->setText(separator ? QString() : text);
  shown->setSeparator(separator);
  shown->setShortcut(m_menu ? QKeySequence() : keySequence(m_shortcut));
  shown->setMenuRole(m_menu ? QAction::NoRole : menuRole(kind()));
  shown->setVisible(m_visible && !source.empty());
  shown->setEnabled(m_enabled);
}

void MenuItem::setLiteralText(bool literal) {
  m_literalText = literal;
  applyToAction();
}

MenuBar::MenuBar() = default;

MenuBar::~MenuBar() = default;

std::unique_ptr<QMenuBar> MenuBar::makeView() {
  std::unique_ptr<QMenuBar> view = std::make_unique<MenuBarView>();
  for (std::size_t i = 0; i < count(); ++i)
    view->addAction(item(i).action());
  std::erase_if(m_views, [](const QPointer<QMenuBar>& existing) { return existing.isNull(); });
  m_views.emplace_back(view.get());
  return view;
}

void MenuBar::childAppended(MenuItem& item) {
  item.becomeMenu();
  for (const QPointer<QMenuBar>& view : m_views)
    if (view)
      view->addAction(item.action());
}

} // namespace platform::gui
