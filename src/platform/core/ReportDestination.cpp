#include "platform/core/ReportDestination.h"

#include "platform/core/PlatformErrors.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Symbolic links followed at most in a chain; the system itself gives up sooner.
constexpr int kMaxLinkHops = 40;

// What the link at path says, or nothing when path is no link (or is nothing at all).
std::optional<std::string> linkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) >= text.size())
    return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

[[noreturn]] void cannotExamine(const FileReference& chosen, int error) {
  throw IOException("Cannot examine " + chosen.path().string() + ": " + std::strerror(error));
}

} // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

ReportDestination reportDestination(const FileReference& chosen) {
  // Only names are looked at, never opened: opening a FIFO to look at it would block until a writer came.
  std::string path = chosen.path().string();
  int hops = 0;
  for (std::optional<std::string> link = linkText(path); link; link = linkText(path)) {
    if (++hops > kMaxLinkHops)
      cannotExamine(chosen, ELOOP);
    path = link->starts_with('/') ? *link : folderOf(path) + "/" + *link;
  }
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    const int error = errno;
    // A missing folder on the way is left for the writer, which cannot create the file there.
    if (error == ENOENT)
      return ReportDestination{std::move(path), std::nullopt};
    cannotExamine(chosen, error);
  }
  // A link whose text is too long to read is not followed; nothing may be written over it.
  if (S_ISLNK(status.st_mode))
    cannotExamine(chosen, ENAMETOOLONG);
  return ReportDestination{std::move(path), ExistingFile{S_ISREG(status.st_mode), status.st_dev, status.st_ino,
                                                         status.st_mode & 0777, status.st_uid, status.st_gid}};
}

} // namespace platform
