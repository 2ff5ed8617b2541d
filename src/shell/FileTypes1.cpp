/*
 * Builds the three file types from one table. _Initialize makes each type, fills it from its row
 * and registers it with the runtime, and the accessors return the pointers it filled. Before
 * _Initialize runs, the accessors give empty pointers.
 */
#include "shell/FileTypes1.h"

#include "platform/gui/runtime/Runtime.h"

#include <array>
#include <string>
#include <string_view>

namespace shell::FileTypes1 {

namespace {

std::shared_ptr<platform::gui::FileType> pImageTiff;
std::shared_ptr<platform::gui::FileType> pImageDng;
std::shared_ptr<platform::gui::FileType> pApplicationText;

struct FileTypeRow {
  // Points at the static that _Initialize fills; accessor reads that same static back, so
  // registering through it hands the runtime the object just built.
  std::shared_ptr<platform::gui::FileType>* field;
  std::shared_ptr<platform::gui::FileType> (*accessor)();
  std::string_view name;
  std::string_view extensions;
  std::string_view macType;
  std::string_view macCreator;
  std::string_view mimeType;
  bool imported;
  std::string_view conformsTo;
};

// In the order the types are made and registered.
const std::array<FileTypeRow, 3> kFileTypes{{
    {&pImageTiff, &ImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "", true, ""},
    {&pImageDng, &ImageDng, "image/dng", ".dng", "DNG", "????", "", true, ""},
    {&pApplicationText, &ApplicationText, "application/text", "", "TEXT", "????", "", true, ""},
}};

} // namespace

void _Initialize() {
  for (const FileTypeRow& row : kFileTypes) {
    *row.field = std::make_shared<platform::gui::FileType>();
    platform::gui::FileType& type = **row.field;
    type.setName(std::string(row.name));
    type.setExtensions(std::string(row.extensions));
    type.setMacType(std::string(row.macType));
    type.setMacCreator(std::string(row.macCreator));
    type.setMimeType(std::string(row.mimeType));
    type.setImported(row.imported);
    type.setConformsTo(std::string(row.conformsTo));
    platform::gui::Runtime::current().fileTypes().registerType(row.accessor());
  }
}

std::shared_ptr<platform::gui::FileType> ImageTiff() { return pImageTiff; }
std::shared_ptr<platform::gui::FileType> ImageDng() { return pImageDng; }
std::shared_ptr<platform::gui::FileType> ApplicationText() { return pApplicationText; }

} // namespace shell::FileTypes1
