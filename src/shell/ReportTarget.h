// Which chosen files a Save As report may go to: never over the image being listed, under whatever
// name, and never over anything that is not a regular file (which the report's writer refuses).
#pragma once

#include "platform/core/FileReference.h"
#include "platform/core/ReportDestination.h"

#include <optional>
#include <string>

namespace shell {

// The sentence that tells the user why the report cannot go to the chosen destination, over the file
// being listed, or nothing when it can. A destination where no file is yet can. Files are told apart by
// device and inode. Raises IOException when the listed file cannot be examined for another reason
// than its absence.
std::optional<std::string> reportTargetRefusal(const platform::ReportDestination& destination,
                                               const std::optional<platform::FileReference>& listedFile);

// The sentence that tells the user that the report cannot go to the target, which the writer has
// refused as not a regular file.
std::string notARegularFileRefusal(const platform::FileReference& target);

} // namespace shell
