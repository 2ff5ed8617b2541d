/*
 * Adapts a platform list to a Qt table model whose views see only the first m_shownRows rows, so
 * rows the listing appends reach them in batches through catchUp instead of one by one. Cell text
 * is read live from the list and passed through displayText, and headers come from the list.
 * Redraw requests go to the callback given at construction, and a clear empties the views.
 */
#include "platform/gui/ListTableModel.h"

#include "platform/gui/DisplayText.h"

#include <algorithm>
#include <limits>

namespace platform::gui {

ListTableModel::ListTableModel(platform::ListModel& rows, std::function<void()> onRedrawRequested)
    : m_rows(rows), m_onRedrawRequested(std::move(onRedrawRequested)) {}

int ListTableModel::liveRows() const {
  // Qt counts rows as int, so a 64-bit count above INT_MAX is shown as INT_MAX.
  return static_cast<int>(std::min<std::int64_t>(m_rows.rowCount(), std::numeric_limits<int>::max()));
}

// Views see the shown count, not the live one, so rows added since the last catchUp stay out of
// sight until then.
int ListTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shownRows; }

int ListTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : platform::ListModel::kColumns;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= liveRows() || index.column() >= platform::ListModel::kColumns)
    return {};
  if (role != Qt::DisplayRole)
    return {};
  return displayText(m_rows.cell(index.row(), index.column()));
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const auto& headers = m_rows.headers();
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      static_cast<std::size_t>(section) >= headers.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromStdString(headers[static_cast<std::size_t>(section)]);
}

bool ListTableModel::behind() const { return liveRows() != m_shownRows; }

void ListTableModel::catchUp(Pace pace) {
  int live = liveRows();
  // The shown count goes back to zero, so every live row is inserted again below.
  if (live < m_shownRows) // rows went without a clear notice: start over
    resetRows();
  const int before = m_shownRows;
  // With FirstRows, the shown count grows only up to kFirstRows: before 100 and live 10000 gives
  // 4096; before 5000 gives 5000, and nothing is inserted.
  if (pace == Pace::FirstRows)
    live = std::min(live, std::max(before, kFirstRows));
  if (live > before) {
    // m_shownRows changes between begin and end, so rowCount gives the new count only once the
    // views are told.
    beginInsertRows(QModelIndex(), before, live - 1);
    m_shownRows = live;
    endInsertRows();
  }
  // The row that was last may have got cells since the views saw it.
  const int refreshed = live > before ? before - 1 : live - 1;
  // With before 10 and live 15, rows 10 to 14 are inserted and row 9 is refreshed; with nothing
  // added, row 9 is still refreshed; with no rows, nothing is.
  if (refreshed >= 0)
    emit dataChanged(index(refreshed, 0), index(refreshed, platform::ListModel::kColumns - 1));
}

void ListTableModel::resetRows() {
  beginResetModel();
  m_shownRows = 0;
  endResetModel();
}

void ListTableModel::listRedrawRequested() {
  if (m_onRedrawRequested)
    m_onRedrawRequested();
}

void ListTableModel::listCleared() { resetRows(); }

} // namespace platform::gui
