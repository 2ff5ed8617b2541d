#include "platform/core/ByteStream.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Large enough that a directory and the data near it come in one read.
constexpr std::size_t kBlockSize = 64 * 1024;

// The message of a failed system call; the error number is taken by the caller right after the call,
// before anything else can overwrite it.
std::string describe(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}
} // namespace

std::unique_ptr<ByteStream> ByteStream::openReadOnly(const FileReference& file) {
  const std::string path = file.path().string();
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      throw MissingFileException("The file " + path + " does not exist");
    throw IOException(describe("Cannot open", path, error));
  }
  // Devices, pipes and folders have no fixed length to walk; reading them could block or never end,
  // and opening some of them has effects of its own.
  if (!S_ISREG(status.st_mode))
    throw IOException("Cannot open " + path + ": not a regular file");
  // O_NONBLOCK: should a FIFO have been put in the file's place since, opening it must not wait for
  // a writer; the opened descriptor is checked again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    throw IOException(describe("Cannot open", path, error));
  }
  std::unique_ptr<ByteStream> stream(new ByteStream);
  stream->m_fd = fd;
  stream->m_path = path;
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    throw IOException(describe("Cannot read", path, error));
  }
  if (!S_ISREG(status.st_mode))
    throw IOException("Cannot open " + path + ": not a regular file");
  stream->m_length = static_cast<std::uint64_t>(status.st_size);
  return stream;
}

std::unique_ptr<ByteStream> ByteStream::fromBytes(std::span<const std::uint8_t> bytes) {
  std::unique_ptr<ByteStream> stream(new ByteStream);
  stream->m_bytes.assign(bytes.begin(), bytes.end());
  stream->m_buffer = stream->m_bytes.data();
  stream->m_bufferSize = bytes.size();
  stream->m_length = bytes.size();
  return stream;
}

ByteStream::~ByteStream() { close(); }

void ByteStream::close() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
  m_closed = true;
  m_buffer = nullptr;
  m_bufferSize = 0;
  m_bytes = {};
  m_blocks = {};
}

void ByteStream::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      const int error = errno;
      if (error == EINTR)
        continue;
      throw IOException(describe("Cannot read", m_path, error));
    }
    if (got == 0)
      throw ShortenedFileException("Cannot read " + m_path + " at byte " + std::to_string(offset + done) +
                                   ": it is shorter than the " + std::to_string(m_length) +
                                   " bytes it had when it was opened");
    done += static_cast<std::size_t>(got);
  }
}

void ByteStream::readBytes(std::span<std::uint8_t> out) {
  if (out.empty())
    return;
  if (out.size() <= kBlockSize || m_fd < 0) {
    std::memcpy(out.data(), take(out.size()), out.size());
    return;
  }
  // Large reads bypass the block buffer.
  checkReadable(out.size());
  readAt(m_position, out);
  m_position += out.size();
  m_bytesRead += out.size();
}

void ByteStream::requireRemaining(std::uint64_t bytes) const {
  if (bytes > remaining())
    throw DamagedFileException("The entry's values run past the end of the file");
}

void ByteStream::checkReadable(std::size_t n) const {
  if (m_closed)
    throw IOException("Read from a closed stream");
  // Written so that it cannot overflow: position + n may not fit in 64 bits.
  if (n > m_length || m_position > m_length - n)
    throw DamagedFileException("Read past the end of the file");
}

const std::uint8_t* ByteStream::takeSlow(std::size_t n) {
  checkReadable(n);
  if (m_fd < 0)
    throw IOException("Read past the end of the data"); // unreachable: memory covers the whole length
  selectBlock(n);
  const std::uint8_t* bytes = m_buffer + (m_position - m_bufferStart);
  m_position += n;
  m_bytesRead += n;
  return bytes;
}

void ByteStream::selectBlock(std::size_t n) {
  Block* chosen = nullptr;
  for (Block& block : m_blocks) {
    const std::uint64_t offset = m_position - block.start;
    if (m_position >= block.start && offset <= block.size && n <= block.size - offset) {
      chosen = &block;
      break;
    }
  }
  if (!chosen) {
    chosen = &m_blocks[0];
    for (Block& block : m_blocks)
      if (block.lastUse < chosen->lastUse)
        chosen = &block;
    // Drop the view first: a read that fails must not leave it on half-written bytes.
    m_buffer = nullptr;
    m_bufferStart = 0;
    m_bufferSize = 0;
    const std::uint64_t want = std::min<std::uint64_t>(kBlockSize, m_length - m_position);
    chosen->bytes.resize(kBlockSize);
    chosen->size = 0;
    readAt(m_position, {chosen->bytes.data(), static_cast<std::size_t>(want)});
    chosen->start = m_position;
    chosen->size = want;
  }
  chosen->lastUse = ++m_useCount;
  m_buffer = chosen->bytes.data();
  m_bufferStart = chosen->start;
  m_bufferSize = chosen->size;
}

} // namespace platform
