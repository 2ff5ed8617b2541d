#include "platform/core/TextOutputStream.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary name begins with this much of the target's name at most, so that it stays short
// wherever any name the folder takes may be chosen, even where names are shorter than usual.
constexpr std::size_t kNamePrefixBytes = 40;

// The start of the name, never ending inside a UTF-8 character.
std::string namePrefix(const std::string& name) {
  std::size_t end = std::min(name.size(), kNamePrefixBytes);
  if (end < name.size())
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
      --end;
  return name.substr(0, end);
}

// A name that another file may already hold is tried again with other letters this often.
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandomLetters = 6;

// Letters that other processes and other saves are unlikely to pick; creating the file exclusively,
// not the letters, keeps two writers apart.
std::string randomLetters(std::minstd_rand& random) {
  std::string letters;
  for (int i = 0; i < kRandomLetters; ++i)
    letters += kNameLetters[random() % kNameLetters.size()];
  return letters;
}

// Whether two decisions lead to the same place: the same path, holding the same file or none.
bool sameDestination(const ReportDestination& a, const ReportDestination& b) {
  if (a.path != b.path || a.existing.has_value() != b.existing.has_value())
    return false;
  return !a.existing || (a.existing->device == b.existing->device && a.existing->inode == b.existing->inode);
}

} // namespace

TextOutputStream::TextOutputStream(FileReference reference, ReportDestination destination)
    : m_reference(std::move(reference)), m_destination(std::move(destination)) {
  m_pending.reserve(kBlockBytes);
}

std::unique_ptr<TextOutputStream> TextOutputStream::create(const FileReference& file) {
  return create(file, reportDestination(file));
}

std::unique_ptr<TextOutputStream> TextOutputStream::create(const FileReference& file, ReportDestination destination) {
  // The rename that puts the report in place would put it over a FIFO, a device or a socket too.
  if (destination.existing && !destination.existing->regular)
    throw NotARegularFileException("Cannot create " + file.path().string() + ": it is not a regular file");
  std::unique_ptr<TextOutputStream> stream(new TextOutputStream(file, std::move(destination)));
  stream->createTemporaryFile();
  return stream;
}

void TextOutputStream::createTemporaryFile() {
  // A hidden temporary file beside the target (a rename cannot cross file systems), removed on
  // failure; it takes the target's place only once it is complete. A new report is made with the
  // permissions the system gives a new file there, its file-creation mask applied by the system, so
  // the mask is never read or changed; a replacing one is the owner's alone until close() gives it
  // the replaced file's.
  const mode_t creationMode = m_destination.existing ? 0600 : 0666;
  const std::string stem = folderOf(m_destination.path) + "/." + namePrefix(nameOf(m_destination.path)) + ".";
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temporary = stem + randomLetters(random);
    m_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode);
    if (m_fd >= 0) {
      m_temporaryName = std::move(temporary);
      return;
    }
    if (errno != EEXIST)
      fail("create", errno);
  }
  fail("create", EEXIST);
}

void TextOutputStream::takeOverAttributes() {
  if (!m_destination.existing)
    return;
  const ExistingFile& replaced = *m_destination.existing;
  struct stat made {};
  if (::fstat(m_fd, &made) != 0)
    fail("complete", errno);
  // Only a privileged process may give a file away; a member of the replaced file's group may still
  // keep that. What the process may not set stays its own.
  if (made.st_uid != replaced.owner || made.st_gid != replaced.group) {
    if (::fchown(m_fd, replaced.owner, replaced.group) != 0 &&
        (errno != EPERM || (::fchown(m_fd, static_cast<uid_t>(-1), replaced.group) != 0 && errno != EPERM)))
      fail("complete", errno);
  }
  // After the owner: a change of owner may clear permission bits.
  if (::fchmod(m_fd, replaced.permissions) != 0)
    fail("complete", errno);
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
  takeOverAttributes();
  if (::fdatasync(m_fd) != 0)
    fail("complete", errno);
  // What was checked when the writer was made is what the report replaces: anything that took its
  // place while the lines were written, or a link turned elsewhere, stays as it is.
  if (!sameDestination(reportDestination(m_reference), m_destination)) {
    discard();
    throw IOException("Cannot complete " + m_reference.path().string() + ": it changed while the report was written");
  }
  // The new name lasts through a power cut only once the folder that holds it is on disk as well. A
  // folder that may be written but not read cannot be opened to sync it; the report goes there all
  // the same.
  const int folder = ::open(folderOf(m_destination.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (::rename(m_temporaryName.c_str(), m_destination.path.c_str()) != 0) {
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
