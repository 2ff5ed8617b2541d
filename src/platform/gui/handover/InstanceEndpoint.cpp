/*
 * Finds where one user's application on one display is reached. forThisDisplay takes
 * XDG_RUNTIME_DIR when privacyFault finds nothing wrong with it, and otherwise falls back to a
 * folder of the user's own in the temporary folder. inFolder then checks that folder once more and
 * names the socket after the application and a hash of the display's description, with the lock
 * path beside it. Each failure gives back nothing, with the reason in why.
 */
#include "platform/gui/handover/InstanceEndpoint.h"

#include "platform/gui/handover/DisplayName.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform::gui {

namespace {

// Enough of the display's hash that two displays of one user never share a name in practice.
constexpr int kDisplayNameHexDigits = 16;

// An unset variable and an empty one both come back as an empty string, so the callers treat them
// alike.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The toolkit's platform and the display connections it may use: applications that share all of
// them show their windows on the same display.
std::string thisDisplay() {
  // One field per line: the platform name, DISPLAY made one spelling by xDisplayName, then
  // WAYLAND_DISPLAY, empty when unset.
  return QGuiApplication::platformName().toStdString() + '\n' +
         xDisplayName(environment("DISPLAY"), QSysInfo::machineHostName().toStdString()) + '\n' +
         environment("WAYLAND_DISPLAY");
}

QString toolkitName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string lowerCase(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

// The folder of the user's own in the temporary folder; made for the user alone when missing.
std::optional<std::filesystem::path> temporaryFolder(std::string_view application, std::string& why) {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) {
    why = "no temporary folder: " + error.message();
    return std::nullopt;
  }
  // Named after the lowercased application and the effective user id, so each user has a folder of
  // their own: application "Viewer" for user id 1000 gives "viewer-1000".
  std::filesystem::path folder = temporary / (lowerCase(application) + '-' + std::to_string(geteuid()));
  // An existing folder is accepted here without a look at it; inFolder's privacyFault turns it
  // down when it is not the user's alone.
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    why = "cannot make " + folder.string() + ": " + std::generic_category().message(errno);
    return std::nullopt;
  }
  return folder;
}

} // namespace

InstanceEndpoint::InstanceEndpoint(std::string socketPath, std::string lockPath)
    : m_socketPath(std::move(socketPath)), m_lockPath(std::move(lockPath)) {}

std::optional<InstanceEndpoint> InstanceEndpoint::forThisDisplay(std::string_view application, std::string& why) {
  const std::string runtimeFolder = environment("XDG_RUNTIME_DIR");
  std::optional<std::filesystem::path> folder;
  // An empty or unfit runtime folder leads to the fallback without a reason; why is set only when
  // the fallback fails too.
  if (!runtimeFolder.empty() && !privacyFault(runtimeFolder))
    folder = runtimeFolder;
  else
    folder = temporaryFolder(application, why);
  if (!folder)
    return std::nullopt;
  return inFolder(*folder, application, thisDisplay(), why);
}

std::optional<InstanceEndpoint> InstanceEndpoint::inFolder(const std::filesystem::path& folder,
                                                           std::string_view application, std::string_view display,
                                                           std::string& why) {
  if (std::optional<std::string> fault = privacyFault(folder)) {
    why = folder.string() + ' ' + *fault;
    return std::nullopt;
  }
  // The name has the same length for any display text: the lowercased application, '-', then the
  // first 16 hex digits of the SHA-256 of the description.
  const QByteArray hash = QCryptographicHash::hash(QByteArray(display.data(), static_cast<qsizetype>(display.size())),
                                                   QCryptographicHash::Sha256)
                              .toHex()
                              .left(kDisplayNameHexDigits);
  const std::string socketPath = (folder / (lowerCase(application) + '-' + hash.toStdString())).string();
  // The toolkit's local sockets and lock files take names as text: the bytes must come back whole.
  if (QFile::encodeName(toolkitName(socketPath)).toStdString() != socketPath) {
    why = folder.string() + " has a name that the toolkit cannot keep";
    return std::nullopt;
  }
  // The lock file sits beside the socket, so both come from one folder that has passed the same
  // check.
  return InstanceEndpoint(socketPath, socketPath + ".lock");
}

QString InstanceEndpoint::socketName() const { return toolkitName(m_socketPath); }

QString InstanceEndpoint::lockName() const { return toolkitName(m_lockPath); }

std::optional<std::string> InstanceEndpoint::privacyFault(const std::filesystem::path& folder) {
  // lstat, not stat, so that a symbolic link is seen as itself rather than as the folder it points
  // to.
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0)
    return "cannot be read: " + std::generic_category().message(errno);
  if (S_ISLNK(status.st_mode))
    return std::string("is a symbolic link");
  if (!S_ISDIR(status.st_mode))
    return std::string("is not a folder");
  if (status.st_uid != geteuid())
    return std::string("belongs to another user");
  // Any group or other permission bit, even read alone, counts as a fault.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return std::string("can be entered by other users");
  return std::nullopt;
}

} // namespace platform::gui
