// An item of the Window menu, bound to one window; choosing it brings that window to the front.
#pragma once

#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/Window.h"

#include <memory>
#include <string_view>

namespace shell {

class WindowMenuItem final : public platform::gui::MenuItem {
public:
  // Holds the window for as long as the item exists.
  explicit WindowMenuItem(std::shared_ptr<platform::gui::Window> window);

  bool Event_Action() override;
  virtual bool IsWindow(const platform::gui::Window& window) const;
  bool IsEventImplemented(std::string_view eventName) const override;

  std::shared_ptr<platform::gui::Window> mWin;
};

// Takes the item of the window out of the Window menu of the shared menu bar, which lets go of
// the window; nothing happens when the menu holds no item for it.
void removeWindowMenuItem(const platform::gui::Window& window);

} // namespace shell
