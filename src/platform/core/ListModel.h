// The rows of a seven-column list: the store that the listing fills and the list view shows.
#pragma once

#include "platform/core/CellValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Told of redraw requests and of the rows being cleared; the GUI's list box implements it.
class ListModelObserver {
public:
  virtual ~ListModelObserver() = default;
  // Made after every row of a listing: it must cost next to nothing.
  virtual void listRedrawRequested() = 0;
  // The rows are gone already: nothing may read them any more.
  virtual void listCleared() = 0;
};

// Rows of cells, kept compactly for lists of millions of rows. The row being listed (the last one)
// is kept as plain cells that are cheap to write; when the next row comes it is packed: numbers as
// numbers, static texts as an index, other texts as their bytes, and is never written again. Cells
// read back as the same text whichever way they were written; texts are bytes as written.
// Reads are const but move a cursor that makes in-order walks cheap, so a list serves one thread at a
// time, readers included.
class ListModel {
public:
  static constexpr int kColumns = 7;
  // A longer cell is refused; the listing keeps its texts far below this.
  static constexpr std::size_t kMaxCellBytes = 64u << 20;

  explicit ListModel(std::vector<std::string> headers = {});
  ~ListModel();
  ListModel(ListModel&&) noexcept;
  ListModel& operator=(ListModel&&) noexcept;

  const std::vector<std::string>& headers() const { return m_headers; }
  std::int64_t rowCount() const { return m_rowCount; }
  // Index of the row added last, -1 when the list is empty.
  std::int64_t lastIndex() const { return m_rowCount - 1; }

  void addRow(std::string_view firstCell) { addRow(CellValue::text(firstCell)); }
  void addRow(const CellValue& firstCell);
  // Writes a cell of the last row. Raises OutOfBoundsException for a row or column outside the list,
  // for an earlier row (it is packed already) and for a cell over kMaxCellBytes.
  void setCell(std::int64_t row, int column, std::string_view text) { setCell(row, column, CellValue::text(text)); }
  void setCell(std::int64_t row, int column, const CellValue& value);

  std::string cell(std::int64_t row, int column) const;
  // Appends the row's cells to out, separated by separator, walking the row once.
  void appendRow(std::string& out, std::int64_t row, char separator) const;
  void removeAllRows();

  // Asks for the list to be redrawn as its rows now stand. Nothing is painted during the call: the
  // observer's view catches up at its next refresh, so that a listing can ask after every row.
  void redraw() {
    if (m_observer)
      m_observer->listRedrawRequested();
  }
  void setObserver(ListModelObserver* observer) { m_observer = observer; }

  // Bytes held for the rows, for the memory bounds of huge listings.
  std::size_t bytesUsed() const;

private:
  struct OpenCell {
    CellValue::Kind kind = CellValue::Kind::Text;
    std::uint8_t minDigits = 0;
    std::uint64_t number = 0;
    std::string_view staticText;
    std::string text; // keeps its capacity from row to row
  };
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t capacity = 0;
  };
  // Where a group of packed rows starts; the rows of a group follow one another, so a row is found
  // by skipping at most kRowsPerGroup - 1 rows from its group's start.
  struct GroupStart {
    std::uint32_t chunk;
    std::uint32_t offset;
  };
  static constexpr std::int64_t kRowsPerGroup = 16;

  void checkIndex(std::int64_t row, int column) const {
    if (row < 0 || row >= m_rowCount || column < 0 || column >= kColumns)
      throwOutOfBounds(row, column);
  }
  [[noreturn]] static void throwOutOfBounds(std::int64_t row, int column);
  bool isOpen(std::int64_t row) const { return row == m_rowCount - 1; }
  // A row's cells as written, before packing.
  using PlainRow = std::array<OpenCell, kColumns>;
  static void writeOpenCell(OpenCell& cell, const CellValue& value);
  void appendOpenCell(std::string& out, const OpenCell& cell) const;
  // Packs the open row into the chunks.
  void packOpenRow();
  // The most bytes a row takes packed, and its packing; returns the end of what was written.
  static std::size_t packedBound(const PlainRow& cells);
  char* encodeRow(const PlainRow& cells, char* out);
  std::uint32_t staticIndex(std::string_view text);
  // The packed bytes of a row that is not the open one.
  const char* packedRow(std::int64_t row) const;
  const char* skipRow(const char* p) const;
  void appendPackedCell(std::string& out, const char*& p) const;

  std::vector<std::string> m_headers;
  std::int64_t m_rowCount = 0;
  PlainRow m_open;
  std::vector<Chunk> m_chunks;
  std::size_t m_chunkBytes = 0; // capacity of all chunks
  std::vector<GroupStart> m_groups;
  // The packed row read last, where it starts in the chunks and where the next one does.
  struct Cursor {
    std::int64_t row = -2;
    std::size_t chunk = 0;
    const char* start = nullptr;
    const char* next = nullptr;
  };
  mutable Cursor m_cursor;
  std::vector<std::string_view> m_statics;
  struct StaticKeyHash {
    std::size_t operator()(const std::pair<const char*, std::size_t>& key) const {
      return std::hash<const char*>()(key.first) ^ (key.second * 0x9E3779B97F4A7C15ull);
    }
  };
  std::unordered_map<std::pair<const char*, std::size_t>, std::uint32_t, StaticKeyHash> m_staticIndexes;
  struct StaticCacheSlot {
    const char* data = nullptr;
    std::size_t size = 0;
    std::uint32_t index = 0;
  };
  std::array<StaticCacheSlot, 256> m_staticCache{};
  ListModelObserver* m_observer = nullptr; // not owned; the view outlives its binding
};

} // namespace platform
