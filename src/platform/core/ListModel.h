// The rows of a seven-column list: the store that the listing fills and the list view shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Told when the list wants to be shown again; the GUI's list view implements it.
class ListModelObserver {
public:
  virtual ~ListModelObserver() = default;
  virtual void listRedrawRequested() = 0;
  virtual void listCleared() = 0;
};

// Rows of text cells, kept compactly: every row is one run of bytes, each cell its length and its
// text, so a million rows cost about 15 bytes each beyond their text. Cells hold bytes as written.
class ListModel {
public:
  static constexpr int kColumns = 7;

  explicit ListModel(std::vector<std::string> headers = {});

  const std::vector<std::string>& headers() const { return m_headers; }
  std::int64_t rowCount() const { return static_cast<std::int64_t>(m_rows.size()); }
  // Index of the row added last, -1 when the list is empty.
  std::int64_t lastIndex() const { return rowCount() - 1; }

  void addRow(std::string_view firstCell);
  // Raises OutOfBoundsException for a row or column outside the list.
  void setCell(std::int64_t row, int column, std::string_view text);
  std::string_view cell(std::int64_t row, int column) const;
  // Appends the row's cells to out, separated by separator, walking the row once.
  void appendRow(std::string& out, std::int64_t row, char separator) const;
  void removeAllRows();

  // Asks the view to show the rows as they now stand.
  void redraw(bool immediately = true);
  void setObserver(ListModelObserver* observer) { m_observer = observer; }

  // Bytes held for the rows, for the memory budget of huge listings.
  std::size_t bytesUsed() const;

private:
  // Where a row's bytes start. Rows live in chunks that never move, so a growing list copies no
  // text; a rewritten row that no longer fits where it is moves to the end.
  struct RowPlace {
    std::uint32_t chunk;
    std::uint32_t offset;
  };
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t capacity = 0;
  };
  void checkIndex(std::int64_t row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
      throwOutOfBounds(row, column);
  }
  [[noreturn]] static void throwOutOfBounds(std::int64_t row, int column);
  const char* rowBytes(std::int64_t row) const;
  // Copies the encoded row into the last chunk, or a new one when it does not fit.
  RowPlace append(std::string_view encoded);

  std::vector<std::string> m_headers;
  std::vector<RowPlace> m_rows;
  std::vector<Chunk> m_chunks;
  std::size_t m_chunkBytes = 0; // capacity of all chunks
  std::string m_scratch;        // a row being rewritten, reused to spare allocations
  ListModelObserver* m_observer = nullptr; // not owned; the view outlives its binding
};

} // namespace platform
