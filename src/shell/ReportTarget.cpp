/*
 * Decides whether a Save As report may go to the chosen file. An existing destination is refused
 * when its device and inode match the listed file's, and the listed file is examined afresh with
 * stat, links followed, on every call. A second helper words the refusal of a target that the
 * writer found not to be a regular file.
 */
#include "shell/ReportTarget.h"

#include "platform/core/PlatformErrors.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace shell {

namespace {

// What the listed file's path leads to, links followed; nothing when nothing is there.
std::optional<struct stat> fileStatus(const platform::FileReference& file) {
  struct stat status {};
  if (::stat(file.path().c_str(), &status) == 0)
    return status;
  const int error = errno;
  // A listed file that has vanished cannot be the destination, so its absence is no refusal.
  if (error == ENOENT)
    return std::nullopt;
  throw platform::IOException("Cannot examine " + file.path().string() + ": " + std::strerror(error));
}

} // namespace

std::optional<std::string> reportTargetRefusal(const platform::ReportDestination& destination,
                                               const std::optional<platform::FileReference>& listedFile) {
  const std::optional<platform::ExistingFile>& existing = destination.existing;
  if (!existing || !listedFile)
    return std::nullopt;
  const std::optional<struct stat> listed = fileStatus(*listedFile);
  if (listed && listed->st_dev == existing->device && listed->st_ino == existing->inode)
    return "The report cannot be saved over the file being listed.";
  return std::nullopt;
}

std::string notARegularFileRefusal(const platform::FileReference& target) {
  return "The report cannot be saved to \"" + target.path().string() + "\", which is not a regular file.";
}

} // namespace shell
