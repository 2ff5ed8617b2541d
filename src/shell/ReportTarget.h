// Which chosen files a Save As report may go to: never over the image being listed, under whatever
// name, and never over anything that is not a regular file.
#pragma once

#include "platform/core/FileReference.h"
#include "platform/core/ReportDestination.h"

#include <optional>
#include <string>

namespace shell {

// The sentence that tells the user why the report chosen as target cannot go to its destination, or
// nothing when it can. A destination where no file is yet can. Files are told apart by device and
// inode. Raises IOException when the listed file cannot be examined for another reason than its
// absence.
std::optional<std::string> reportTargetRefusal(const platform::FileReference& target,
                                               const platform::ReportDestination& destination,
                                               const std::optional<platform::FileReference>& listedFile);

} // namespace shell
