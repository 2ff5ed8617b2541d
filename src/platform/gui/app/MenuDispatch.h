// Menu commands and enabling: what happens when an item is chosen and before menus are shown. The
// items reach it through the menu hook, which it installs while a menu context is set.
#pragma once

namespace platform::gui {

class Application;
class MenuItem;
class Window;

// What menu commands need of the platform's runtime, which installs itself as it while it runs.
class MenuContext {
public:
  // The active window when it is one of the platform's windows, else nullptr.
  virtual Window* frontWindow() const = 0;
  virtual Application* application() const = 0;
  virtual void quit() = 0;

protected:
  ~MenuContext() = default;
};

// Not owned; nullptr removes it, and it must be removed before it goes. While it is set, items
// chosen and menus about to show come to runMenuCommand and updateMenuItems; without one, menu
// commands run directly find no window and no application, and a quit item quits the toolkit's
// application.
void setMenuContext(MenuContext* context);

// Runs the chosen item's command as a command of its own (see startCommand): its own Action, then
// the front window's handler, then the application's; a quit item that nobody takes quits. Enabled
// states are brought up to date after. A quit item chosen while a command runs asks that command to
// stop, so that the quit waits for no long listing.
void runMenuCommand(MenuItem& item);

// Enables each auto-enable item that has a handler on the front window or the application (or its
// own Action, or the platform's quit), disables the rest, then raises EnableMenuItems on the front
// window and on the application.
void updateMenuItems();

} // namespace platform::gui
