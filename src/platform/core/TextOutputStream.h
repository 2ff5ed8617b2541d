// A text file written line by line, each line ended by "\n"; the bytes are written as given.
#pragma once

#include "platform/core/FileReference.h"
#include "platform/core/ReportDestination.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The lines go to a new file beside the target, which takes the target's place only when close()
// has written all of it: until then, and after any failure, the target keeps its old bytes and no
// partial file is left. The file goes where reportDestination() says: a symbolic link stays a link.
// A replaced file's permission bits carry over, set-user-ID and set-group-ID not, and so do its owner
// and group where the process may set them; a new file gets what the file-creation mask lets through.
// The writer changes nothing process-wide: a write past the file-size limit fails like a full disk
// only where the program's start has chosen so (FileSizeLimit.h).
class TextOutputStream {
public:
  // Starts the file anew, empty; raises IOException naming the file and the system's reason, and
  // NotARegularFileException when something other than a regular file is there: the writer is the one
  // place that refuses it.
  static std::unique_ptr<TextOutputStream> create(const FileReference& file);
  // The same, where the caller has decided the destination already.
  static std::unique_ptr<TextOutputStream> create(const FileReference& file, ReportDestination destination);

  // Discards what was written if close() was not reached: the target stays as it was.
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // Raises IOException when the line cannot be written.
  void writeLine(std::string_view line);
  // Puts the file in the target's place; raises IOException when the file cannot be completed, and
  // replaces nothing when the destination is no longer what it was when the writer was made.
  void close();

private:
  // Lines are handed to the system in blocks of this size, not one by one.
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  TextOutputStream(FileReference reference, ReportDestination destination);
  void createTemporaryFile();
  // Gives the finished file the replaced file's owner, group and permissions.
  void takeOverAttributes();
  void writePending();
  // Closes and removes the unfinished file.
  void discard();
  [[noreturn]] void fail(std::string_view doing, int error);

  FileReference m_reference;
  ReportDestination m_destination;
  std::string m_temporaryName; // the file being written, until it takes the target's place
  int m_fd = -1;               // -1 once closed or discarded
  std::string m_pending;       // lines not yet handed to the system
};

} // namespace platform
