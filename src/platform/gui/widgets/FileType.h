// File types: named records that the file dialogs are given as filters, and the registry that
// knows them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::gui {

class FileType {
public:
  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  // Each with its leading dot, separated by ";" with no blanks; may be empty.
  const std::string& extensions() const { return m_extensions; }
  void setExtensions(std::string extensions) { m_extensions = std::move(extensions); }
  const std::string& macType() const { return m_macType; }
  void setMacType(std::string code) { m_macType = std::move(code); }
  const std::string& macCreator() const { return m_macCreator; }
  void setMacCreator(std::string code) { m_macCreator = std::move(code); }
  const std::string& mimeType() const { return m_mimeType; }
  void setMimeType(std::string type) { m_mimeType = std::move(type); }
  bool imported() const { return m_imported; }
  void setImported(bool imported) { m_imported = imported; }
  const std::string& conformsTo() const { return m_conformsTo; }
  void setConformsTo(std::string identifier) { m_conformsTo = std::move(identifier); }

private:
  std::string m_name;
  std::string m_extensions;
  std::string m_macType;
  std::string m_macCreator;
  std::string m_mimeType;
  bool m_imported = false;
  std::string m_conformsTo;
};

class FileTypeRegistry {
public:
  // Makes the type known under its name and gives the name back; a second registration of the
  // same name changes nothing.
  std::string registerType(const std::shared_ptr<FileType>& type);
  // The type registered under the name, or nullptr.
  std::shared_ptr<FileType> find(std::string_view name) const;
  std::size_t size() const { return m_types.size(); }
  // Registers both types where needed and gives the filter "first;second" that names them.
  std::string join(const std::shared_ptr<FileType>& first, const std::shared_ptr<FileType>& second);

private:
  std::map<std::string, std::shared_ptr<FileType>, std::less<>> m_types;
};

} // namespace platform::gui
