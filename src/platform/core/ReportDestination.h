// Where a report saved under a chosen name goes, decided once: the refusal of a target and the
// writer both follow this one decision, so the file checked is the file written.
#pragma once

#include "platform/core/FileReference.h"

#include <optional>
#include <string>

#include <sys/types.h>

namespace platform {

// The file found at the destination, as the report would replace it.
struct ExistingFile {
  bool regular = false; // a folder, FIFO, device or socket is not
  dev_t device = 0;
  ino_t inode = 0;
  mode_t permissions = 0; // the permission bits alone, without set-user-ID, set-group-ID or sticky
  uid_t owner = 0;
  gid_t group = 0;
};

struct ReportDestination {
  // The chosen path with the links of its last name followed: where a link that points at nothing
  // yet says the file is to be. A link stays a link; the file it leads to is the one replaced.
  std::string path;
  // Nothing when no file is there yet.
  std::optional<ExistingFile> existing;
};

// The folder that holds the file at path, as the system finds it: "." for a bare name.
std::string folderOf(const std::string& path);

// Raises IOException ("Cannot examine ...") when the chosen name cannot be followed for another reason
// than the absence of its file: a loop of links, a folder that may not be searched.
ReportDestination reportDestination(const FileReference& chosen);

} // namespace platform
