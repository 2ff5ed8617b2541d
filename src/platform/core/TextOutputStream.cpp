#include "platform/core/TextOutputStream.h"

#include "platform/core/PlatformErrors.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The file the report really replaces: where a symbolic link leads, so that the link stays a link.
// A name that leads nowhere yet is itself the target.
std::string realTarget(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Permissions a new file gets: what the user's file-creation mask lets through.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

} // namespace

TextOutputStream::TextOutputStream(FileReference reference) : m_reference(std::move(reference)) {
  m_pending.reserve(kBlockBytes);
}

std::unique_ptr<TextOutputStream> TextOutputStream::create(const FileReference& file) {
  std::unique_ptr<TextOutputStream> stream(new TextOutputStream(file));
  stream->m_target = realTarget(file.path().string());
  const std::string folder = folderOf(stream->m_target);
  struct stat existing {};
  stream->m_mode = ::stat(stream->m_target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();

  // A hidden temporary file beside the target (a rename cannot cross file systems), removed on
  // failure; it takes the target's place only once it is complete.
  constexpr std::size_t kNameRoom = 200; // the temporary name must stay within the system's name length
  std::string temporary = folder + "/." + nameOf(stream->m_target).substr(0, kNameRoom) + ".XXXXXX";
  stream->m_fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (stream->m_fd < 0)
    stream->fail("create", errno);
  stream->m_temporaryName = std::move(temporary);
  return stream;
}

TextOutputStream::~TextOutputStream() { discard(); }

void TextOutputStream::discard() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
  if (!m_temporaryName.empty())
    ::unlink(m_temporaryName.c_str());
  m_temporaryName.clear();
}

void TextOutputStream::fail(std::string_view doing, int error) {
  // Nothing written so far may take the target's place.
  discard();
  throw IOException("Cannot " + std::string(doing) + " " + m_reference.path().string() + ": " + std::strerror(error));
}

void TextOutputStream::writePending() {
  const char* data = m_pending.data();
  std::size_t left = m_pending.size();
  // A short write is retried for the rest, which then fails with the system's reason.
  while (left > 0) {
    const ssize_t written = ::write(m_fd, data, left);
    if (written < 0) {
      const int error = errno;
      if (error == EINTR)
        continue;
      fail("write to", error);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  m_pending.clear();
}

void TextOutputStream::writeLine(std::string_view line) {
  if (m_fd < 0)
    throw NilObjectException("The text file " + m_reference.path().string() + " is closed");
  m_pending += line;
  m_pending += '\n';
  if (m_pending.size() >= kBlockBytes)
    writePending();
}

void TextOutputStream::close() {
  if (m_fd < 0)
    return;
  writePending();
  if (::fchmod(m_fd, m_mode) != 0 || ::fdatasync(m_fd) != 0)
    fail("complete", errno);
  if (::rename(m_temporaryName.c_str(), m_target.c_str()) != 0)
    fail("complete", errno);
  m_temporaryName.clear();
  const int fd = std::exchange(m_fd, -1);
  if (::close(fd) != 0)
    fail("complete", errno);
}

} // namespace platform
