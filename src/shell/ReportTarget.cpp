#include "shell/ReportTarget.h"

#include "platform/core/PlatformErrors.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace shell {

namespace {

// What the path leads to, links followed; nothing when nothing is there (a dangling link included).
// Only stat is used: opening a FIFO to look at it would block until a reader came.
std::optional<struct stat> fileStatus(const platform::FileReference& file) {
  struct stat status {};
  if (::stat(file.path().c_str(), &status) == 0)
    return status;
  const int error = errno;
  if (error == ENOENT)
    return std::nullopt;
  throw platform::IOException("Cannot examine " + file.path().string() + ": " + std::strerror(error));
}

} // namespace

std::optional<std::string> reportTargetRefusal(const platform::FileReference& target,
                                               const std::optional<platform::FileReference>& listedFile) {
  const std::optional<struct stat> existing = fileStatus(target);
  if (!existing)
    return std::nullopt;
  if (!S_ISREG(existing->st_mode))
    return "The report cannot be saved to \"" + target.path().string() + "\", which is not a regular file.";
  if (listedFile) {
    const std::optional<struct stat> listed = fileStatus(*listedFile);
    if (listed && listed->st_dev == existing->st_dev && listed->st_ino == existing->st_ino)
      return "The report cannot be saved over the file being listed.";
  }
  return std::nullopt;
}

} // namespace shell
