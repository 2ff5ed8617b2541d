// Menu commands and enabling: what happens when an item is chosen and before menus are shown. The
// runtime makes the one dispatch, and the menu bars it shows hand their items' choices to it.
#pragma once

#include "platform/gui/widgets/MenuItem.h"

namespace platform::gui {

class Application;
class CommandGate;
class Window;

// What menu commands need of the platform's runtime.
class MenuContext {
public:
  // The active window when it is one of the platform's windows, else nullptr.
  virtual Window* frontWindow() const = 0;
  virtual Application* application() const = 0;

protected:
  ~MenuContext() = default;
};

class MenuDispatch final : public MenuHook {
public:
  // Both must outlive the dispatch.
  MenuDispatch(MenuContext& context, CommandGate& gate) : m_context(context), m_gate(gate) {}
  MenuDispatch(const MenuDispatch&) = delete;
  MenuDispatch& operator=(const MenuDispatch&) = delete;

  // Runs the chosen item's command as a command of its own (see CommandGate::startCommand): its own
  // Action, then the front window's handler, then the application's. A quit item that none of them
  // takes asks the gate to quit at once, so that the quit waits for no long listing. Enabled states
  // are brought up to date after.
  void runMenuCommand(MenuItem& item);
  // Enables each auto-enable item that has a handler on the front window or the application (or its
  // own Action, or the platform's quit), disables the rest, then raises EnableMenuItems on the front
  // window and on the application.
  void updateMenuItems();

  void itemChosen(MenuItem& item) override { runMenuCommand(item); }
  void menuAboutToShow() override { updateMenuItems(); }

private:
  bool takenByAHandler(MenuItem& item) const;

  MenuContext& m_context;
  CommandGate& m_gate;
};

} // namespace platform::gui
