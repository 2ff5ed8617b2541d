#include "platform/core/TextOutputStream.h"

#include "platform/core/PlatformErrors.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Symbolic links followed at most in a chain; the system itself gives up sooner.
constexpr int kMaxLinkHops = 40;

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

// What the link at path says, or nothing when path is no link.
std::optional<std::string> linkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) >= text.size())
    return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Permissions a new file gets: what the user's file-creation mask lets through.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Past a file-size limit the system ends the whole process with SIGXFSZ unless the signal is
// ignored; ignored, the write fails with EFBIG and is reported like a full disk. A handler that the
// program installed itself is left as it is.
void letWritesPastTheSizeLimitFail() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
    return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace

TextOutputStream::TextOutputStream(FileReference reference) : m_reference(std::move(reference)) {
  m_pending.reserve(kBlockBytes);
}

std::unique_ptr<TextOutputStream> TextOutputStream::create(const FileReference& file) {
  letWritesPastTheSizeLimitFail();
  std::unique_ptr<TextOutputStream> stream(new TextOutputStream(file));
  stream->m_target = stream->replacedFile();
  const std::string folder = folderOf(stream->m_target);
  struct stat existing {};
  // Only the permission bits: a report never becomes set-user-ID or set-group-ID by replacing a file
  // that was.
  stream->m_mode = ::stat(stream->m_target.c_str(), &existing) == 0 ? existing.st_mode & 0777 : newFileMode();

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

std::string TextOutputStream::replacedFile() {
  const std::string path = m_reference.path().string();
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
  }
  // The system followed every link and found nothing at the end (it refuses a link that it may not
  // follow, or one that loops, with another reason): the chain names where the file is to be.
  if (errno != ENOENT)
    fail("create", errno);
  std::string target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    const std::optional<std::string> link = linkText(target);
    if (!link)
      return target;
    target = link->starts_with('/') ? *link : folderOf(target) + "/" + *link;
  }
  fail("create", ELOOP);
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
  // The new name lasts through a power cut only once the folder that holds it is on disk as well. A
  // folder that may be written but not read cannot be opened to sync it; the report goes there all
  // the same.
  const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (::rename(m_temporaryName.c_str(), m_target.c_str()) != 0) {
    const int error = errno;
    if (folder >= 0)
      ::close(folder);
    fail("complete", error);
  }
  m_temporaryName.clear();
  int folderError = 0;
  if (folder >= 0) {
    // A file system that cannot sync a folder says EINVAL; there is nothing more to do there.
    if (::fsync(folder) != 0 && errno != EINVAL)
      folderError = errno;
    ::close(folder);
  }
  const int closeError = ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
  if (const int error = folderError != 0 ? folderError : closeError; error != 0)
    fail("complete", error);
}

} // namespace platform
