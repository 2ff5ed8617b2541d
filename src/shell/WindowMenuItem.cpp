#include "shell/WindowMenuItem.h"

#include "platform/core/PlatformErrors.h"
#include "shell/MenuBar1.h"

namespace shell {

WindowMenuItem::WindowMenuItem(std::shared_ptr<platform::gui::Window> window) : mWin(std::move(window)) {
  setLiteralText(true); // the text is a file's name
}

bool WindowMenuItem::Event_Action() {
  if (!mWin)
    throw platform::NilObjectException("The Window menu item has no window");
  mWin->show();
  return false;
}

bool WindowMenuItem::IsWindow(const platform::gui::Window& window) const { return mWin.get() == &window; }

bool WindowMenuItem::IsEventImplemented(std::string_view eventName) const { return eventName == "Action"; }

void removeWindowMenuItem(const platform::gui::Window& window) {
  platform::gui::MenuItem& menu = requireChild(*MenuBar1::instance(), "WindowMenu");
  for (std::size_t i = 0; i < menu.count(); ++i) {
    auto* item = dynamic_cast<WindowMenuItem*>(&menu.item(i));
    if (item && item->IsWindow(window)) {
      menu.remove(*item); // the removed item goes here, and with it its hold on the window
      return;
    }
  }
}

} // namespace shell
