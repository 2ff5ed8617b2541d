#include "platform/gui/runtime/MenuDispatch.h"

#include "platform/gui/gate/CommandGate.h"
#include "platform/gui/widgets/Application.h"
#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/Window.h"

#include <QAction>
#include <QPointer>

#include <string>

namespace platform::gui {

namespace {

constexpr std::string_view kActionEvent = "Action";

// The item's text as the user reads it, without the access-key marks.
std::string shownText(const MenuItem& item) {
  std::string text;
  for (char c : item.text())
    if (c != '&')
      text += c;
  return text;
}

bool hasCommand(MenuItem& item, const Window* front, const Application* application) {
  return item.IsEventImplemented(kActionEvent) || item.kind() == MenuItemKind::Quit ||
         (front && front->hasMenuHandler(item.name())) ||
         (application && application->hasMenuHandler(item.name()));
}

// Menus themselves stay enabled; their items follow whether a command stands behind them.
void autoEnableItems(MenuItem& menu, const Window* front, const Application* application) {
  for (std::size_t i = 0; i < menu.count(); ++i) {
    MenuItem& item = menu.item(i);
    if (item.count() > 0)
      autoEnableItems(item, front, application);
    else if (item.autoEnable() && !item.isSeparator())
      item.setEnabled(hasCommand(item, front, application));
  }
}

// Brings the enabled states up to date when a command ends, however it ends.
class MenusBroughtUpToDate {
public:
  explicit MenusBroughtUpToDate(MenuDispatch& dispatch) : m_dispatch(dispatch) {}
  ~MenusBroughtUpToDate() { m_dispatch.updateMenuItems(); }
  MenusBroughtUpToDate(const MenusBroughtUpToDate&) = delete;
  MenusBroughtUpToDate& operator=(const MenusBroughtUpToDate&) = delete;

private:
  MenuDispatch& m_dispatch;
};

} // namespace

bool MenuDispatch::takenByAHandler(MenuItem& item) const {
  const Window* front = m_context.frontWindow();
  const Application* application = m_context.application();
  return item.IsEventImplemented(kActionEvent) || (front && front->hasMenuHandler(item.name())) ||
         (application && application->hasMenuHandler(item.name()));
}

void MenuDispatch::runMenuCommand(MenuItem& item) {
  if (item.kind() == MenuItemKind::Quit && item.action()->isEnabled() && !takenByAHandler(item)) {
    m_gate.requestQuit();
    return;
  }
  // Chosen while another command runs, it is done once that has ended, if the item is still there
  // and can be chosen then. The item owns its action: while the action lives, so does the item.
  const QPointer<QAction> action = item.action();
  m_gate.startCommand("The command \"" + shownText(item) + "\"", [this, action, &item] {
    if (!action || !action->isEnabled())
      return;
    const MenusBroughtUpToDate afterwards(*this);
    if (item.IsEventImplemented(kActionEvent) && item.Event_Action())
      return;
    // A handler that closes its window leaves the object alive until the event loop runs again.
    if (Window* front = m_context.frontWindow(); front && front->runMenuHandler(item.name()))
      return;
    if (Application* application = m_context.application(); application && application->runMenuHandler(item.name()))
      return;
    if (item.kind() == MenuItemKind::Quit)
      m_gate.requestQuit(); // its handlers passed it on
  });
}

void MenuDispatch::updateMenuItems() {
  Window* front = m_context.frontWindow();
  Application* application = m_context.application();
  m_gate.atEventBoundary("Bringing the menus up to date", [&] {
    const std::shared_ptr<MenuBar>& bar =
        front && front->menuBar() ? front->menuBar() : application ? application->menuBar() : nullptr;
    if (bar)
      for (std::size_t i = 0; i < bar->count(); ++i)
        autoEnableItems(bar->item(i), front, application);
    if (front && front->IsEventImplemented(window_event::kEnableMenuItems))
      front->Event_EnableMenuItems();
    if (application && application->IsEventImplemented(application_event::kEnableMenuItems))
      application->Event_EnableMenuItems();
  });
}

} // namespace platform::gui
