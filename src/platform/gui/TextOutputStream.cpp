#include "platform/gui/TextOutputStream.h"

#include "platform/core/PlatformErrors.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform::gui {

std::unique_ptr<TextOutputStream> TextOutputStream::create(const platform::FileReference& file) {
  std::FILE* handle = std::fopen(file.path().c_str(), "wb");
  if (!handle)
    throw IOException("Cannot create " + file.path().string() + ": " + std::strerror(errno));
  return std::unique_ptr<TextOutputStream>(new TextOutputStream(handle, file));
}

TextOutputStream::TextOutputStream(std::FILE* file, platform::FileReference reference)
    : m_file(file), m_reference(std::move(reference)) {}

TextOutputStream::~TextOutputStream() {
  if (m_file)
    std::fclose(m_file);
}

void TextOutputStream::fail(std::string_view doing, int error) const {
  throw IOException("Cannot " + std::string(doing) + " " + m_reference.path().string() + ": " + std::strerror(error));
}

void TextOutputStream::writeLine(std::string_view line) {
  if (!m_file)
    throw NilObjectException("The text file " + m_reference.path().string() + " is closed");
  if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() || std::fputc('\n', m_file) == EOF)
    fail("write to", errno);
}

void TextOutputStream::close() {
  if (!m_file)
    return;
  std::FILE* file = m_file;
  m_file = nullptr;
  if (std::fclose(file) != 0)
    fail("complete", errno);
}

} // namespace platform::gui
