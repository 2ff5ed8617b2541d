#include "platform/gui/TextOutputStream.h"

#include "platform/core/PlatformErrors.h"

#include <QFile>
#include <QSaveFile>

#include <string>
#include <utility>

namespace platform::gui {

std::unique_ptr<TextOutputStream> TextOutputStream::create(const platform::FileReference& file) {
  auto handle = std::make_unique<QSaveFile>(QFile::decodeName(QByteArray::fromStdString(file.path().string())));
  // Unbuffered: every block reaches the system at once, so a failed write is seen where it happens.
  if (!handle->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw IOException("Cannot create " + file.path().string() + ": " + handle->errorString().toStdString());
  return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(handle), file));
}

TextOutputStream::TextOutputStream(std::unique_ptr<QSaveFile> file, platform::FileReference reference)
    : m_file(std::move(file)), m_reference(std::move(reference)) {
  m_pending.reserve(kBlockBytes);
}

// QSaveFile removes its unfinished file when it goes without a commit.
TextOutputStream::~TextOutputStream() = default;

void TextOutputStream::fail(std::string_view doing) {
  const std::string reason = m_file->errorString().toStdString();
  // Nothing written so far may take the target's place.
  m_file.reset();
  throw IOException("Cannot " + std::string(doing) + " " + m_reference.path().string() + ": " + reason);
}

void TextOutputStream::writePending() {
  const char* data = m_pending.data();
  qint64 left = static_cast<qint64>(m_pending.size());
  // A short write is retried for the rest, which then fails with the system's reason.
  while (left > 0) {
    const qint64 written = m_file->write(data, left);
    if (written <= 0)
      fail("write to");
    data += written;
    left -= written;
  }
  m_pending.clear();
}

void TextOutputStream::writeLine(std::string_view line) {
  if (!m_file)
    throw NilObjectException("The text file " + m_reference.path().string() + " is closed");
  m_pending += line;
  m_pending += '\n';
  if (m_pending.size() >= kBlockBytes)
    writePending();
}

void TextOutputStream::close() {
  if (!m_file)
    return;
  writePending();
  if (!m_file->commit())
    fail("complete");
  m_file.reset();
}

} // namespace platform::gui
