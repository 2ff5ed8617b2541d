#include "platform/core/ListModel.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

namespace {
constexpr std::uint64_t kMaxRowBytes = std::numeric_limits<std::uint32_t>::max();
}

ListModel::ListModel(std::vector<std::string> headers) : m_headers(std::move(headers)) {}

void ListModel::addRow(std::string_view firstCell) {
  if (firstCell.size() > kMaxRowBytes)
    throw OutOfBoundsException("Cell text too long");
  Row row{m_arena.size(), {}};
  m_arena.insert(m_arena.end(), firstCell.begin(), firstCell.end());
  row.end.fill(static_cast<std::uint32_t>(firstCell.size()));
  m_rows.push_back(row);
}

void ListModel::checkIndex(std::int64_t row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
    throw OutOfBoundsException("List cell (" + std::to_string(row) + ", " + std::to_string(column) +
                               ") is outside the list");
}

void ListModel::setCell(std::int64_t row, int column, std::string_view text) {
  checkIndex(row, column);
  Row& r = m_rows[static_cast<std::size_t>(row)];
  const bool isLast = r.start + r.end[kColumns - 1] == m_arena.size();
  if (!isLast) {
    // Only the last row grows in place; an earlier row moves its bytes to the end of the arena.
    const std::string bytes(m_arena.data() + r.start, r.end[kColumns - 1]);
    r.start = m_arena.size();
    m_arena.insert(m_arena.end(), bytes.begin(), bytes.end());
  }
  const std::uint32_t cellStart = column == 0 ? 0 : r.end[column - 1];
  const std::uint32_t cellEnd = r.end[column];
  const std::uint64_t newRowSize = std::uint64_t{r.end[kColumns - 1]} - (cellEnd - cellStart) + text.size();
  if (newRowSize > kMaxRowBytes)
    throw OutOfBoundsException("Row text too long");

  const auto cellBegin = m_arena.begin() + static_cast<std::ptrdiff_t>(r.start + cellStart);
  const std::size_t oldSize = cellEnd - cellStart;
  if (text.size() <= oldSize) {
    std::copy(text.begin(), text.end(), cellBegin);
    m_arena.erase(cellBegin + static_cast<std::ptrdiff_t>(text.size()), cellBegin + static_cast<std::ptrdiff_t>(oldSize));
  } else {
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(oldSize), cellBegin);
    m_arena.insert(cellBegin + static_cast<std::ptrdiff_t>(oldSize), text.begin() + static_cast<std::ptrdiff_t>(oldSize),
                   text.end());
  }
  const std::int64_t delta = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(oldSize);
  for (int c = column; c < kColumns; ++c)
    r.end[c] = static_cast<std::uint32_t>(r.end[c] + delta);
}

std::string_view ListModel::cell(std::int64_t row, int column) const {
  checkIndex(row, column);
  const Row& r = m_rows[static_cast<std::size_t>(row)];
  const std::uint32_t cellStart = column == 0 ? 0 : r.end[column - 1];
  return {m_arena.data() + r.start + cellStart, r.end[column] - cellStart};
}

void ListModel::removeAllRows() {
  m_rows.clear();
  m_arena.clear();
  if (m_observer)
    m_observer->listCleared();
}

void ListModel::redraw(bool) {
  if (m_observer)
    m_observer->listRedrawRequested();
}

std::size_t ListModel::bytesUsed() const { return m_rows.capacity() * sizeof(Row) + m_arena.capacity(); }

} // namespace platform
