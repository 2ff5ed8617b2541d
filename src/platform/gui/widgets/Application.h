// The platform's application object: its events, the auto-quit switch, the version data, the
// application's menu bar and the menu command handlers registered on it. The runtime that owns it
// hears of a new menu bar through a callback.
#pragma once

#include "platform/core/FileReference.h"
#include "platform/gui/widgets/MenuHandlers.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::gui {

class MenuBar;

struct VersionData {
  int major = 0;
  int minor = 0;
  int fix = 0;
  int nonRelease = 0;
  int stage = 0;
  std::string longVersion;
  std::string shortVersion;
  std::string packageInfo;
};

// Names of the application events that the platform raises.
namespace application_event {
inline constexpr std::string_view kOpenDocument = "OpenDocument";
inline constexpr std::string_view kEnableMenuItems = "EnableMenuItems";
inline constexpr std::string_view kActivate = "Activate";
} // namespace application_event

class Application {
public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Whether the class handles the application event of that name; the platform raises no other.
  virtual bool IsEventImplemented(std::string_view eventName) const;

  // A file handed over by the desktop (opened with or dropped on the application).
  virtual void Event_OpenDocument(const platform::FileReference& item);
  // Raised while the platform brings the menu items up to date, after the front window's.
  virtual void Event_EnableMenuItems() {}
  // The application has become the active one.
  virtual void Event_Activate() {}

  void setVersion(int major, int minor, int fix, int nonRelease, int stage, std::string longVersion,
                  std::string shortVersion, std::string packageInfo);
  const VersionData& version() const { return m_version; }
  // The short version text.
  const std::string& versionText() const { return m_version.shortVersion; }

  // When on, the application quits as its last window closes.
  bool autoQuit() const { return m_autoQuit; }
  void setAutoQuit(bool on);

  const std::shared_ptr<MenuBar>& menuBar() const { return m_menuBar; }
  void setMenuBar(std::shared_ptr<MenuBar> bar);
  // Runs after each setMenuBar; the runtime sets it when it takes the application.
  void whenMenuBarChanged(std::function<void()> callback) { m_menuBarChanged = std::move(callback); }

  void addMenuHandler(std::string itemName, MenuHandler handler) { m_menuHandlers.add(std::move(itemName), std::move(handler)); }
  bool hasMenuHandler(std::string_view itemName) const { return m_menuHandlers.has(itemName); }
  bool runMenuHandler(std::string_view itemName) { return m_menuHandlers.run(itemName); }

private:
  VersionData m_version;
  bool m_autoQuit = false;
  std::shared_ptr<MenuBar> m_menuBar;
  std::function<void()> m_menuBarChanged;
  MenuHandlers m_menuHandlers;
};

} // namespace platform::gui
