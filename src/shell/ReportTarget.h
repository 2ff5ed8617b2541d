// Which chosen files a Save As report may go to: never over the image being listed, under whatever
// name, and never over anything that is not a regular file.
#pragma once

#include "platform/core/FileReference.h"

#include <optional>
#include <string>

namespace shell {

// The sentence that tells the user why the report cannot go to target, or nothing when it can. A
// target that does not exist yet can. Files are told apart by device and inode, links followed.
// Raises IOException when a file cannot be examined for another reason than its absence.
std::optional<std::string> reportTargetRefusal(const platform::FileReference& target,
                                               const std::optional<platform::FileReference>& listedFile);

} // namespace shell
