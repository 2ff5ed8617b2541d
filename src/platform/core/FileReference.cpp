/*
 * Keeps a path and derives the names shown for it; existence is asked of the file system on each
 * call.
 */
#include "platform/core/FileReference.h"

#include <system_error>
#include <utility>

namespace platform {

FileReference::FileReference(std::filesystem::path path) : m_path(std::move(path)) {}

std::string FileReference::name() const { return m_path.filename().string(); }

std::string FileReference::displayName() const { return name(); }

bool FileReference::exists() const {
  // With the error_code form, a failed check returns false instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(m_path, ec);
}

} // namespace platform
