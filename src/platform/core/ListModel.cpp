#include "platform/core/ListModel.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr std::uint64_t kMaxRowBytes = std::numeric_limits<std::uint32_t>::max();
// Chunks start small, so that a short list stays small, and double up to a size that keeps the
// waste at a chunk's end negligible.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

// A cell's length, seven bits a byte, low bits first; lengths under 128 take one byte.
void appendLength(std::string& out, std::uint64_t length) {
  while (length >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (length & 0x7F)));
    length >>= 7;
  }
  out.push_back(static_cast<char>(length));
}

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
  m_scratch.clear();
  appendLength(m_scratch, firstCell.size());
  m_scratch.append(firstCell);
  m_scratch.append(kColumns - 1, '\0'); // the other cells, empty
  m_rows.push_back(append(m_scratch));
}

void ListModel::checkIndex(std::int64_t row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
    throw OutOfBoundsException("List cell (" + std::to_string(row) + ", " + std::to_string(column) +
                               ") is outside the list");
}

const char* ListModel::rowBytes(std::int64_t row) const {
  const RowPlace place = m_rows[static_cast<std::size_t>(row)];
  return m_chunks[place.chunk].bytes.get() + place.offset;
}

void ListModel::setCell(std::int64_t row, int column, std::string_view text) {
  checkIndex(row, column);
  // Read the row's cells before anything moves; the text may even be one of them.
  const char* p = rowBytes(row);
  std::string_view cells[kColumns];
  std::uint64_t newSize = 0;
  for (int c = 0; c < kColumns; ++c) {
    cells[c] = readCell(p);
    newSize += c == column ? text.size() : cells[c].size();
  }
  if (newSize > kMaxRowBytes - kColumns * 5)
    throw OutOfBoundsException("Row text too long");
  const std::size_t oldSize = static_cast<std::size_t>(p - rowBytes(row));

  m_scratch.clear();
  for (int c = 0; c < kColumns; ++c) {
    const std::string_view cell = c == column ? text : cells[c];
    appendLength(m_scratch, cell.size());
    m_scratch.append(cell);
  }

  RowPlace& place = m_rows[static_cast<std::size_t>(row)];
  Chunk& chunk = m_chunks[place.chunk];
  if (place.offset + oldSize == chunk.used && place.offset + m_scratch.size() <= chunk.capacity) {
    // The row ends its chunk (as the row being listed does): rewrite it where it is.
    std::memcpy(chunk.bytes.get() + place.offset, m_scratch.data(), m_scratch.size());
    chunk.used = place.offset + m_scratch.size();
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
