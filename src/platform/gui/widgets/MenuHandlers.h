// Menu command handlers registered under menu-item names, on a window or on the application.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::gui {

// Runs a command; true when it has dealt with it, false to pass it on to the next handler.
using MenuHandler = std::function<bool()>;

class MenuHandlers {
public:
  void add(std::string itemName, MenuHandler handler) { m_handlers[std::move(itemName)] = std::move(handler); }
  bool has(std::string_view itemName) const { return m_handlers.find(itemName) != m_handlers.end(); }
  // False when no handler is registered under the name.
  bool run(std::string_view itemName) const {
    const auto found = m_handlers.find(itemName);
    return found != m_handlers.end() && found->second();
  }
  void clear() { m_handlers.clear(); }

private:
  std::map<std::string, MenuHandler, std::less<>> m_handlers;
};

} // namespace platform::gui
