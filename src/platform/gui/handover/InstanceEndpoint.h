// Where the application running for one user on one display is reached: a local socket in a folder
// that only that user can enter, so that no one else can hand it files, named after the display, so
// that applications on different displays (or on none) never meet.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::gui {

class InstanceEndpoint {
public:
  // In XDG_RUNTIME_DIR or, when that is unset or not the user's alone, in a folder of the user's own
  // in the temporary folder, made when missing; named after the application, the toolkit's platform
  // and the display it uses. Empty, with the reason in why, when there is no such folder.
  static std::optional<InstanceEndpoint> forThisDisplay(std::string_view application, std::string& why);
  // In the folder, which must be the user's alone already, under the display's name.
  static std::optional<InstanceEndpoint> inFolder(const std::filesystem::path& folder, std::string_view application,
                                                  std::string_view display, std::string& why);

  // Why the folder will not do (missing, a symbolic link, not a folder, another user's, open to
  // others), or nothing when only this process's user can enter it.
  static std::optional<std::string> privacyFault(const std::filesystem::path& folder);

  const std::string& socketPath() const { return m_socketPath; }
  // Held by a start while it looks for the running application and, finding none, becomes it.
  const std::string& lockPath() const { return m_lockPath; }
  // The paths as the toolkit's local sockets and lock files take them: texts that give back the
  // file system's bytes whole, as only such an endpoint is made.
  QString socketName() const;
  QString lockName() const;

private:
  InstanceEndpoint(std::string socketPath, std::string lockPath);

  std::string m_socketPath; // the file system's bytes
  std::string m_lockPath;
};

} // namespace platform::gui
