#include "platform/core/ListModel.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr std::uint64_t kMaxRowBytes = std::numeric_limits<std::uint32_t>::max();
// Chunks start small, so that a short list stays small, and double up to a size that keeps the
// waste at a chunk's end negligible.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

// Writes a cell's length, seven bits a byte, low bits first, and returns how many bytes that took;
// lengths under 128 take one byte.
std::size_t encodeLength(char* out, std::uint64_t length) {
  std::size_t n = 0;
  for (; length >= 0x80; length >>= 7)
    out[n++] = static_cast<char>(0x80 | (length & 0x7F));
  out[n++] = static_cast<char>(length);
  return n;
}
constexpr std::size_t kMaxLengthBytes = 10;

std::uint64_t readLength(const char*& p) {
  std::uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<std::uint8_t>(*p++);
    length |= std::uint64_t{byte & 0x7Fu} << shift;
    if (!(byte & 0x80))
      return length;
  }
}

std::string_view readCell(const char*& p) {
  const std::uint64_t length = readLength(p);
  const std::string_view text(p, length);
  p += length;
  return text;
}

} // namespace

ListModel::ListModel(std::vector<std::string> headers) : m_headers(std::move(headers)) {}

ListModel::RowPlace ListModel::append(std::string_view encoded) {
  if (m_chunks.empty() || m_chunks.back().capacity - m_chunks.back().used < encoded.size()) {
    const std::size_t capacity =
        std::max(encoded.size(), std::clamp(m_chunkBytes, kFirstChunkBytes, kLargestChunkBytes));
    m_chunks.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
    m_chunkBytes += capacity;
  }
  Chunk& chunk = m_chunks.back();
  const RowPlace place{static_cast<std::uint32_t>(m_chunks.size() - 1), static_cast<std::uint32_t>(chunk.used)};
  std::memcpy(chunk.bytes.get() + chunk.used, encoded.data(), encoded.size());
  chunk.used += encoded.size();
  return place;
}

void ListModel::addRow(std::string_view firstCell) {
  if (firstCell.size() > kMaxRowBytes - kColumns * 5)
    throw OutOfBoundsException("Cell text too long");
  char length[kMaxLengthBytes];
  m_scratch.assign(length, encodeLength(length, firstCell.size()));
  m_scratch.append(firstCell);
  m_scratch.append(kColumns - 1, '\0'); // the other cells, empty
  m_rows.push_back(append(m_scratch));
}

void ListModel::throwOutOfBounds(std::int64_t row, int column) {
  throw OutOfBoundsException("List cell (" + std::to_string(row) + ", " + std::to_string(column) +
                             ") is outside the list");
}

const char* ListModel::rowBytes(std::int64_t row) const {
  const RowPlace place = m_rows[static_cast<std::size_t>(row)];
  return m_chunks[place.chunk].bytes.get() + place.offset;
}

void ListModel::setCell(std::int64_t row, int column, std::string_view text) {
  checkIndex(row, column);
  RowPlace& place = m_rows[static_cast<std::size_t>(row)];
  Chunk& chunk = m_chunks[place.chunk];
  char* const rowStart = chunk.bytes.get() + place.offset;
  const char* p = rowStart;
  const char* cellStart = nullptr;
  const char* cellEnd = nullptr;
  std::uint64_t otherBytes = 0;
  for (int c = 0; c < kColumns; ++c) {
    if (c == column)
      cellStart = p;
    const std::string_view cell = readCell(p);
    if (c == column)
      cellEnd = p;
    else
      otherBytes += cell.size();
  }
  if (otherBytes + text.size() > kMaxRowBytes - kColumns * 5)
    throw OutOfBoundsException("Row text too long");
  const char* const rowEnd = p;

  const bool endsChunk = rowEnd == chunk.bytes.get() + chunk.used;
  const std::less<const char*> before; // a total order, also for pointers into other blocks
  const bool textInRow = !before(text.data(), rowStart) && before(text.data(), rowEnd);
  char length[kMaxLengthBytes];
  const std::size_t lengthSize = encodeLength(length, text.size());
  const std::size_t newCellSize = lengthSize + text.size();
  const std::size_t newRowSize = static_cast<std::size_t>(rowEnd - rowStart) - (cellEnd - cellStart) + newCellSize;
  if (endsChunk && !textInRow && place.offset + newRowSize <= chunk.capacity) {
    // The row ends its chunk, as the row being listed does: shift the cells after this one and
    // write it where it is.
    char* const cell = rowStart + (cellStart - rowStart);
    std::memmove(cell + newCellSize, cellEnd, static_cast<std::size_t>(rowEnd - cellEnd));
    std::memcpy(cell, length, lengthSize);
    std::memcpy(cell + lengthSize, text.data(), text.size());
    chunk.used = place.offset + newRowSize;
    return;
  }
  // Otherwise build the row anew and move it to the end; the old bytes stay unused.
  m_scratch.assign(rowStart, static_cast<std::size_t>(cellStart - rowStart));
  m_scratch.append(length, lengthSize);
  m_scratch.append(text);
  m_scratch.append(cellEnd, rowEnd);
  if (endsChunk && place.offset + newRowSize <= chunk.capacity) {
    std::memcpy(rowStart, m_scratch.data(), m_scratch.size());
    chunk.used = place.offset + newRowSize;
  } else {
    place = append(m_scratch);
  }
}

std::string_view ListModel::cell(std::int64_t row, int column) const {
  checkIndex(row, column);
  const char* p = rowBytes(row);
  for (int c = 0; c < column; ++c)
    readCell(p);
  return readCell(p);
}

void ListModel::appendRow(std::string& out, std::int64_t row, char separator) const {
  checkIndex(row, 0);
  const char* p = rowBytes(row);
  for (int c = 0; c < kColumns; ++c) {
    if (c != 0)
      out += separator;
    out += readCell(p);
  }
}

void ListModel::removeAllRows() {
  m_rows = std::vector<RowPlace>();
  m_chunks = std::vector<Chunk>();
  m_chunkBytes = 0;
  if (m_observer)
    m_observer->listCleared();
}

void ListModel::redraw(bool) {
  if (m_observer)
    m_observer->listRedrawRequested();
}

std::size_t ListModel::bytesUsed() const { return m_rows.capacity() * sizeof(RowPlace) + m_chunkBytes; }

} // namespace platform
