// A reference to a file by path, with the names the user interface shows for it.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class FileReference {
public:
  explicit FileReference(std::filesystem::path path);

  const std::filesystem::path& path() const { return m_path; }
  // The file's own name with its extension.
  std::string name() const;
  // The name as the desktop shows it; Linux file managers show the full name.
  std::string displayName() const;
  bool exists() const;

private:
  std::filesystem::path m_path;
};

} // namespace platform
