/*
 * Registers file types by name and finds them; join registers two types and gives their names
 * joined by ";", as a dialog filter names them.
 */
#include "platform/gui/widgets/FileType.h"

#include "platform/core/PlatformErrors.h"

namespace platform::gui {

std::string FileTypeRegistry::registerType(const std::shared_ptr<FileType>& type) {
  if (!type)
    throw NilObjectException("No file type to register");
  // try_emplace keeps the first type stored under a name, but the name is returned either way.
  m_types.try_emplace(type->name(), type);
  return type->name();
}

std::shared_ptr<FileType> FileTypeRegistry::find(std::string_view name) const {
  const auto found = m_types.find(name);
  return found == m_types.end() ? nullptr : found->second;
}

std::string FileTypeRegistry::join(const std::shared_ptr<FileType>& first, const std::shared_ptr<FileType>& second) {
  return registerType(first) + ";" + registerType(second);
}

} // namespace platform::gui
