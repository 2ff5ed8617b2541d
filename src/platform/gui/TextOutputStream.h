// A text file written line by line, each line ended by "\n"; the bytes are written as given.
#pragma once

#include "platform/core/FileReference.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace platform::gui {

class TextOutputStream {
public:
  // Creates the file anew, empty; raises IOException naming the file and the system's reason.
  static std::unique_ptr<TextOutputStream> create(const platform::FileReference& file);

  // Closes the file if close() was not reached; a failure there has nobody left to tell.
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // Raises IOException when the line cannot be written.
  void writeLine(std::string_view line);
  // Raises IOException when the file cannot be completed.
  void close();

private:
  TextOutputStream(std::FILE* file, platform::FileReference reference);
  [[noreturn]] void fail(std::string_view doing, int error) const;

  std::FILE* m_file;
  platform::FileReference m_reference;
};

} // namespace platform::gui
