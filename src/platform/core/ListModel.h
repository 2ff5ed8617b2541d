// The rows of a seven-column list: the store that the listing fills and the list view shows.
#pragma once

#include <array>
#include <cstdint>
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

// Rows of text cells, kept compactly: every row's cells are one run of bytes in a shared arena,
// so a million rows cost a few tens of bytes each beyond their text. Cells hold bytes as written.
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
  void removeAllRows();

  // Asks the view to show the rows as they now stand.
  void redraw(bool immediately = true);
  void setObserver(ListModelObserver* observer) { m_observer = observer; }

  // Bytes held for the rows, for the memory budget of huge listings.
  std::size_t bytesUsed() const;

private:
  struct Row {
    std::uint64_t start; // offset of cell 0 in m_arena
    std::array<std::uint32_t, kColumns> end; // end of each cell, relative to start
  };
  void checkIndex(std::int64_t row, int column) const;

  std::vector<std::string> m_headers;
  std::vector<Row> m_rows;
  std::vector<char> m_arena;
  ListModelObserver* m_observer = nullptr; // not owned; the view outlives its binding
};

} // namespace platform
