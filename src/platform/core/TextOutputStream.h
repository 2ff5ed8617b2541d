// A text file written line by line, each line ended by "\n"; the bytes are written as given.
#pragma once

#include "platform/core/FileReference.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The lines go to a new file beside the target, which takes the target's place only when close()
// has written all of it: until then, and after any failure, the target keeps its old bytes and no
// partial file is left. A symbolic link stays a link: the file is written where the link points, and
// where a link that points at nothing yet says the file is to be. A replaced file's permission bits
// carry over, set-user-ID and set-group-ID not. Writing past the process's file-size limit fails like a
// full disk: creating a writer ignores SIGXFSZ unless the program handles that signal itself.
class TextOutputStream {
public:
  // Starts the file anew, empty; raises IOException naming the file and the system's reason.
  static std::unique_ptr<TextOutputStream> create(const FileReference& file);

  // Discards what was written if close() was not reached: the target stays as it was.
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // Raises IOException when the line cannot be written.
  void writeLine(std::string_view line);
  // Puts the file in the target's place; raises IOException when the file cannot be completed.
  void close();

private:
  // Lines are handed to the system in blocks of this size, not one by one.
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  explicit TextOutputStream(FileReference reference);
  // The path of the file that the report replaces or creates: the reference's, links followed.
  std::string replacedFile();
  void writePending();
  // Closes and removes the unfinished file.
  void discard();
  [[noreturn]] void fail(std::string_view doing, int error);

  FileReference m_reference;
  std::string m_target;        // the file replaced: the reference's path, links followed
  std::string m_temporaryName; // the file being written, until it takes the target's place
  int m_fd = -1;               // -1 once closed or discarded
  unsigned m_mode = 0;         // the permissions the report gets: the replaced file's, or a new file's
  std::string m_pending;       // lines not yet handed to the system
};

} // namespace platform
