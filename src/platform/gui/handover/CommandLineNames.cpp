/*
 * Makes each command-line argument absolute against this process's working folder, keeping their
 * order.
 */
#include "platform/gui/handover/CommandLineNames.h"

#include <filesystem>
#include <system_error>

namespace platform::gui {

std::vector<std::string> absoluteNames(const std::vector<std::string>& arguments) {
  std::vector<std::string> names;
  for (const std::string& argument : arguments) {
    std::error_code error;
    const std::filesystem::path name = std::filesystem::absolute(argument, error);
    // An argument that cannot be made absolute is dropped, and so is an empty one.
    if (!error && !argument.empty())
      names.push_back(name.string());
  }
  return names;
}

} // namespace platform::gui
