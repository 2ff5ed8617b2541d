#include "platform/core/ByteStream.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

namespace platform {

namespace {
// Large enough that a directory and the data near it come in one read.
constexpr std::size_t kBlockSize = 64 * 1024;

std::string describeErrno(const std::string& what, const FileReference& file) {
  return what + " " + file.path().string() + ": " + std::strerror(errno);
}
} // namespace

std::unique_ptr<ByteStream> ByteStream::openReadOnly(const FileReference& file) {
  if (!file.exists())
    throw NilObjectException("The file " + file.path().string() + " does not exist");
  // Devices, pipes and folders have no fixed length to walk; reading them could block or never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file.path(), ec))
    throw IOException("Cannot open " + file.path().string() + ": not a regular file");
  std::unique_ptr<ByteStream> stream(new ByteStream);
  stream->m_file = std::fopen(file.path().c_str(), "rb");
  if (!stream->m_file)
    throw IOException(describeErrno("Cannot open", file));
  if (fseeko(stream->m_file, 0, SEEK_END) != 0)
    throw IOException(describeErrno("Cannot read", file));
  const off_t end = ftello(stream->m_file);
  if (end < 0)
    throw IOException(describeErrno("Cannot read", file));
  stream->m_length = static_cast<std::uint64_t>(end);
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
  if (m_file)
    std::fclose(m_file);
  m_file = nullptr;
  m_closed = true;
  m_buffer = nullptr;
  m_bufferSize = 0;
  m_bytes = {};
  m_blocks = {};
}

void ByteStream::readBytes(std::span<std::uint8_t> out) {
  if (out.empty())
    return;
  const std::uint64_t start = m_position;
  if (out.size() <= kBlockSize || !m_file) {
    std::memcpy(out.data(), take(out.size()), out.size());
    return;
  }
  // Large reads bypass the block buffer.
  checkReadable(out.size());
  if (fseeko(m_file, static_cast<off_t>(start), SEEK_SET) != 0 ||
      std::fread(out.data(), 1, out.size(), m_file) != out.size())
    throw IOException(std::string("Cannot read the file: ") + std::strerror(errno));
  m_position = start + out.size();
  m_budget -= out.size();
}

void ByteStream::checkReadable(std::size_t n) const {
  if (m_closed)
    throw IOException("Read from a closed stream");
  // Written so that it cannot overflow: position + n may not fit in 64 bits.
  if (n > m_length || m_position > m_length - n)
    throw IOException("Read past the end of the file");
  if (n > m_budget)
    throw IOException("The file makes the reading run on too long (read budget exhausted)");
}

const std::uint8_t* ByteStream::takeSlow(std::size_t n) {
  checkReadable(n);
  if (!m_file)
    throw IOException("Read past the end of the data"); // unreachable: memory covers the whole length
  selectBlock(n);
  const std::uint8_t* bytes = m_buffer + (m_position - m_bufferStart);
  m_position += n;
  m_budget -= n;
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
    if (fseeko(m_file, static_cast<off_t>(m_position), SEEK_SET) != 0)
      throw IOException(std::string("Cannot set the position: ") + std::strerror(errno));
    const std::size_t got = std::fread(chosen->bytes.data(), 1, want, m_file);
    if (got != want)
      throw IOException(std::string("Cannot read the file: ") + std::strerror(errno));
    chosen->start = m_position;
    chosen->size = got;
  }
  chosen->lastUse = ++m_useCount;
  m_buffer = chosen->bytes.data();
  m_bufferStart = chosen->start;
  m_bufferSize = chosen->size;
}

} // namespace platform
