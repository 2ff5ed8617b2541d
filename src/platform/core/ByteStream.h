// A read-only, buffered byte stream over a file (or over bytes in memory) with a run-time byte order.
#pragma once

#include "platform/core/FileReference.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class ByteStream {
public:
  // Opens the file read-only. A missing file raises NilObjectException; any other failure, and a path
  // that is not a regular file, raises IOException naming the system's reason.
  static std::unique_ptr<ByteStream> openReadOnly(const FileReference& file);
  // A stream over a copy of the given bytes; used where no file exists (fuzzing).
  static std::unique_ptr<ByteStream> fromBytes(std::span<const std::uint8_t> bytes);

  ~ByteStream();
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  bool littleEndian() const { return m_littleEndian; }
  void setLittleEndian(bool little) { m_littleEndian = little; }

  std::uint64_t position() const { return m_position; }
  // Any position is allowed, also past the end; the next read there raises DamagedFileException.
  void setPosition(std::uint64_t position) { m_position = position; }
  std::uint64_t length() const { return m_length; }
  // Bytes between the position and the end of the file; 0 when the position is past the end.
  std::uint64_t remaining() const { return m_position < m_length ? m_length - m_position : 0; }
  // Raises DamagedFileException at once, before anything is read, when `bytes` bytes are not left at the
  // position: a damaged count must not buy an allocation or a loop larger than the file.
  void requireRemaining(std::uint64_t bytes) const;

  std::uint8_t readUInt8() { return *take(1); }
  std::int8_t readInt8() { return static_cast<std::int8_t>(readUInt8()); }
  std::uint16_t readUInt16() { return decode16(take(2)); }
  std::int16_t readInt16() { return static_cast<std::int16_t>(readUInt16()); }
  std::uint32_t readUInt32() { return decode32(take(4)); }
  std::int32_t readInt32() { return static_cast<std::int32_t>(readUInt32()); }
  // Reads exactly out.size() bytes in file order, or raises IOException and reads nothing.
  void readBytes(std::span<std::uint8_t> out);

  // Decoding of bytes already read, in this stream's byte order.
  std::uint16_t decode16(const std::uint8_t* b) const {
    return m_littleEndian ? static_cast<std::uint16_t>(b[0] | b[1] << 8)
                          : static_cast<std::uint16_t>(b[0] << 8 | b[1]);
  }
  std::uint32_t decode32(const std::uint8_t* b) const {
    const std::uint32_t b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
    return m_littleEndian ? (b0 | b1 << 8 | b2 << 16 | b3 << 24) : (b0 << 24 | b1 << 16 | b2 << 8 | b3);
  }

  void close();
  bool isClosed() const { return m_closed; }

  // Bytes delivered by reads since the stream was opened, counting data read again each time; the
  // listing bounds its work by it.
  std::uint64_t bytesRead() const { return m_bytesRead; }

private:
  ByteStream() = default;

  // Returns n bytes at the position and advances it; the fast path never leaves the current block.
  const std::uint8_t* take(std::size_t n) {
    const std::uint64_t offset = m_position - m_bufferStart;
    if (m_position >= m_bufferStart && offset <= m_bufferSize && n <= m_bufferSize - offset) {
      m_position += n;
      m_bytesRead += n;
      return m_buffer + offset;
    }
    return takeSlow(n);
  }
  const std::uint8_t* takeSlow(std::size_t n);
  void checkReadable(std::size_t n) const;
  // Makes current a block that holds n bytes at the position, reading one from the file if none does.
  void selectBlock(std::size_t n);
  // Reads exactly out.size() bytes at the file offset, or raises IOException with the real cause
  // (ShortenedFileException when the file ends before the length it had when it was opened).
  void readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

  // A walk reads a directory in order and makes excursions to the data its entries point at, often
  // the same data again and again; a few blocks keep both in memory instead of re-reading one.
  static constexpr std::size_t kCachedBlocks = 4;
  struct Block {
    std::vector<std::uint8_t> bytes;
    std::uint64_t start = 0;
    std::uint64_t size = 0; // valid bytes
    std::uint64_t lastUse = 0;
  };

  int m_fd = -1;                     // -1 for a stream over memory and once closed
  std::string m_path;                // for the messages of failed reads
  std::vector<std::uint8_t> m_bytes; // the whole input of a stream over memory
  std::array<Block, kCachedBlocks> m_blocks;
  std::uint64_t m_useCount = 0;
  // The current block (or the whole input in memory), as take() sees it.
  const std::uint8_t* m_buffer = nullptr;
  std::uint64_t m_bufferStart = 0;
  std::uint64_t m_bufferSize = 0;
  std::uint64_t m_length = 0;
  std::uint64_t m_position = 0;
  bool m_littleEndian = false;
  bool m_closed = false;
  std::uint64_t m_bytesRead = 0;
};

} // namespace platform
