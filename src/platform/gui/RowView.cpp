/*
 * Draws fixed-height rows straight from the model's row count under a QHeaderView child that gives
 * the columns. The vertical scroll bar counts rows, and its value is the first row shown. Model
 * signals retake the count and repaint only the rows on screen, while header signals redo the
 * geometry and scroll ranges. Painting hands each visible cell to RowCells and then draws the
 * grid. Mouse and keys move a single selected row and scroll it into view, and Copy puts that
 * row's current-column text on the clipboard.
 */
#include "platform/gui/RowView.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace platform::gui {

namespace {

constexpr int kGridLine = 1; // the grid line at the right and bottom of each cell

} // namespace

RowView::RowView(QAbstractItemModel& model, RowCells& cells, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_cells(cells), m_header(new QHeaderView(Qt::Horizontal, this)) {
  setFocusPolicy(Qt::WheelFocus);
  setAttribute(Qt::WA_MacShowFocusRect);
  m_header->setModel(&m_model);
  m_header->setFocusPolicy(Qt::NoFocus);
  // A resized column changes the header's length, so the horizontal range and the painted cells
  // must follow.
  connect(m_header, &QHeaderView::sectionResized, this, [this] {
    updateScrollBars();
    viewport()->update();
  });
  connect(m_header, &QHeaderView::sectionCountChanged, this, [this] { updateGeometries(); });
  connect(m_header, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); });
  connect(&m_model, &QAbstractItemModel::rowsInserted, this, &RowView::rowsAdded);
  // Removed rows are handled as a reset: the view keeps nothing per row, so it retakes the count
  // and repaints everything.
  connect(&m_model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsReset(); });
  connect(&m_model, &QAbstractItemModel::modelReset, this, &RowView::rowsReset);
  connect(&m_model, &QAbstractItemModel::dataChanged, this, &RowView::cellsChanged);
  connect(&m_model, &QAbstractItemModel::headerDataChanged, this, [this] { updateGeometries(); });
  // One arrow click scrolls one row, because the bar's unit is a row.
  verticalScrollBar()->setSingleStep(1);
  // The count is taken before the geometry, so the final scroll ranges use the model's rows.
  takeRowCount();
  updateGeometries();
}

void RowView::setHeaderShown(bool shown) {
  m_header->setVisible(shown);
  updateGeometries();
}

void RowView::setRowHeight(int pixels) {
  // At least 1, because rowAt, fullyShownRows and paintEvent divide by it.
  m_rowHeight = std::max(1, pixels);
  updateScrollBars();
  viewport()->update();
}

int RowView::columnWidth(int column) const { return m_header->sectionSize(column); }

void RowView::setColumnWidth(int column, int pixels) { m_header->resizeSection(column, pixels); }

bool RowView::isColumnHidden(int column) const { return m_header->isSectionHidden(column); }

void RowView::setColumnHidden(int column, bool hidden) { m_header->setSectionHidden(column, hidden); }

void RowView::setShowGrid(bool show) {
  m_showGrid = show;
  viewport()->update();
}

int RowView::firstShownRow() const { return verticalScrollBar()->value(); }

QRect RowView::cellRect(int row, int column) const {
  if (row < 0 || row >= m_rowCount || column < 0 || column >= m_header->count() || isColumnHidden(column))
    return {};
  // With row height 20, the grid on and first row 5, row 7 starts at y 40 and is 19 high. Its
  // width is the section size less 1, so the last pixel column and row are left for the grid
  // lines.
  const int grid = m_showGrid ? kGridLine : 0;
  return QRect(m_header->sectionViewportPosition(column), (row - firstShownRow()) * m_rowHeight,
               m_header->sectionSize(column) - grid, m_rowHeight - grid);
}

int RowView::rowAt(int y) const {
  if (y < 0)
    return -1;
  // 64-bit sum, so the first row plus the offset cannot overflow before the compare; first row 10,
  // height 20 and y 45 give row 12.
  const std::int64_t row = firstShownRow() + static_cast<std::int64_t>(y / m_rowHeight);
  return row < m_rowCount ? static_cast<int>(row) : -1;
}

// Integer division counts whole rows only (a height of 95 with rows of 20 gives 4). At least 1
// keeps paging and scrolling moving in a tiny viewport.
int RowView::fullyShownRows() const { return std::max(1, viewport()->height() / m_rowHeight); }

void RowView::selectRow(int row) {
  // -1 clears the selection; choosing the row already selected repaints nothing.
  if (row < -1 || row >= m_rowCount || row == m_selectedRow)
    return;
  const int before = m_selectedRow;
  m_selectedRow = row;
  // updateRows ignores -1, so a first selection or a clear repaints just one row.
  updateRows(before, before);
  updateRows(row, row);
}

void RowView::scrollToRow(int row) {
  if (row < 0 || row >= m_rowCount)
    return;
  QScrollBar* bar = verticalScrollBar();
  // With 4 whole rows shown and value 10, row 15 sets value 12, so that it becomes the bottom
  // whole row.
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + fullyShownRows())
    bar->setValue(row - fullyShownRows() + 1);
}

void RowView::takeRowCount() {
  // Drops the selection when its row is no longer in the model.
  m_rowCount = std::max(0, m_model.rowCount());
  if (m_selectedRow >= m_rowCount)
    m_selectedRow = -1;
  updateScrollBars();
}

void RowView::rowsAdded(const QModelIndex& parent, int first, int last) {
  // Only top-level rows count.
  if (parent.isValid())
    return;
  takeRowCount();
  updateRows(first, last);
}

void RowView::rowsReset() {
  takeRowCount();
  viewport()->update();
}

void RowView::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
  updateRows(topLeft.row(), bottomRight.row());
}

// Repaints the rows of the range that are on screen, and nothing when none is.
void RowView::updateRows(int first, int last) {
  const int top = std::max(first, firstShownRow());
  // Bottom reaches one row past the whole rows, which takes in a partly shown row. With first row
  // 10 and 4 shown, a range of 3 to 20 repaints rows 10 to 14.
  const int bottom = std::min(last, firstShownRow() + fullyShownRows());
  if (first < 0 || top > bottom)
    return;
  viewport()->update(QRect(0, (top - firstShownRow()) * m_rowHeight, viewport()->width(),
                           (bottom - top + 1) * m_rowHeight));
}

void RowView::updateGeometries() {
  // A hidden header takes no height; otherwise its size hint is clamped to its own limits.
  const int height = m_header->isHidden() ? 0
                                          : std::clamp(m_header->sizeHint().height(), m_header->minimumHeight(),
                                                       m_header->maximumHeight());
  // The top margin starts the viewport below the header, which is then placed in that margin at
  // the viewport's width.
  setViewportMargins(0, height, 0, 0);
  const QRect area = viewport()->geometry();
  m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
  updateScrollBars();
}

void RowView::updateScrollBars() {
  QScrollBar* rows = verticalScrollBar();
  const int shown = fullyShownRows();
  rows->setPageStep(shown);
  // The top value shows the last row at the bottom: 100 rows with 4 shown give 0 to 96.
  rows->setRange(0, std::max(0, m_rowCount - shown));
  QScrollBar* columns = horizontalScrollBar();
  // The horizontal bar counts pixels, up to the header's length beyond the viewport's width.
  columns->setPageStep(viewport()->width());
  columns->setSingleStep(std::max(1, m_rowHeight));
  columns->setRange(0, std::max(0, m_header->length() - viewport()->width()));
}

void RowView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateGeometries();
}

void RowView::scrollContentsBy(int dx, int) {
  // Only a horizontal scroll moves the header. Painting reads the vertical value through
  // firstShownRow, so a repaint is enough.
  if (dx != 0)
    m_header->setOffset(horizontalScrollBar()->value());
  viewport()->update();
}

void RowView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A font or style change can change the header's height.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    updateGeometries();
}

bool RowView::viewportEvent(QEvent* event) {
  // The selection looks different in a window in front; repaint it when that changes.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
    updateRows(m_selectedRow, m_selectedRow);
  return QAbstractScrollArea::viewportEvent(event);
}

void RowView::paintEvent(QPaintEvent* event) {
  if (m_rowCount == 0)
    return;
  QPainter painter(viewport());
  const QRect area = event->rect();
  const int first = firstShownRow();
  // First row 10, height 20 and a dirty area from 45 to 99 give rows 12 to 14, capped at the last
  // row.
  const int firstRow = first + std::max(0, area.top()) / m_rowHeight;
  const int lastRow = static_cast<int>(
      std::min<std::int64_t>(m_rowCount - 1, first + static_cast<std::int64_t>(area.bottom() / m_rowHeight)));
  if (firstRow > lastRow)
    return;
  int right = 0;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 0; column < m_header->count(); ++column) {
      const QRect cell = cellRect(row, column);
      // Skips hidden columns and cells wholly left or right of the dirty area, counting their grid
      // line.
      if (cell.isNull() || cell.right() + kGridLine < area.left() || cell.left() > area.right())
        continue;
      m_cells.paintCell(painter, cell, row, column, row == m_selectedRow);
      // Keeps the right edge of the painted cells, where the horizontal grid lines stop.
      right = std::max(right, cell.right() + kGridLine);
    }
  }
  if (m_showGrid)
    paintGrid(painter, firstRow, lastRow, right);
}

void RowView::paintGrid(QPainter& painter, int firstRow, int lastRow, int right) {
  QStyleOptionViewItem option;
  option.initFrom(this);
  const QColor colour =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  // Width 0 gives a cosmetic pen: one pixel at any scale.
  painter.setPen(QPen(colour, 0, Qt::SolidLine));
  const int top = (firstRow - firstShownRow()) * m_rowHeight;
  const int bottom = (lastRow - firstShownRow() + 1) * m_rowHeight - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    // Each line lies on the row's last pixel row, the one cellRect leaves out.
    const int y = (row - firstShownRow() + 1) * m_rowHeight - 1;
    painter.drawLine(0, y, right, y);
  }
  for (int column = 0; column < m_header->count(); ++column) {
    if (isColumnHidden(column))
      continue;
    // Each shown column's line lies on its last pixel column.
    const int x = m_header->sectionViewportPosition(column) + m_header->sectionSize(column) - 1;
    painter.drawLine(x, top, x, bottom);
  }
}

void RowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const int row = rowAt(event->position().toPoint().y());
  // The header maps x to a logical column, allowing for its scroll offset.
  const int column = m_header->logicalIndexAt(event->position().toPoint().x());
  // A click below the last row keeps the selection as it was.
  if (row < 0)
    return;
  if (column >= 0)
    m_currentColumn = column;
  // As in other lists: Ctrl takes the selected row out of the selection.
  selectRow(row == m_selectedRow && (event->modifiers() & Qt::ControlModifier) ? -1 : row);
}

void RowView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton))
    return;
  // Clamping y selects the edge row while dragging outside the viewport, and scrollToRow then
  // moves one row per move.
  const int row = rowAt(std::clamp(event->position().toPoint().y(), 0, viewport()->height() - 1));
  if (row >= 0) {
    selectRow(row);
    scrollToRow(row);
  }
}

void RowView::keyPressEvent(QKeyEvent* event) {
  // Copy is handled even with no rows; without a selection it copies nothing.
  if (event == QKeySequence::Copy) {
    if (m_selectedRow >= 0)
      QGuiApplication::clipboard()->setText(m_cells.cellText(m_selectedRow, m_currentColumn));
    return;
  }
  if (m_rowCount == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // Without a selection the first row on screen is where moving starts.
  const bool none = m_selectedRow < 0;
  const int from = none ? firstShownRow() : m_selectedRow;
  int to = from;
  switch (event->key()) {
  // Without a selection, Up and Down select the first shown row instead of moving.
  case Qt::Key_Down: to = none ? from : from + 1; break;
  case Qt::Key_Up: to = none ? from : from - 1; break;
  case Qt::Key_PageDown: to = from + fullyShownRows(); break;
  case Qt::Key_PageUp: to = from - fullyShownRows(); break;
  case Qt::Key_Home: to = 0; break;
  case Qt::Key_End: to = m_rowCount - 1; break;
  default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  // Page keys stop at the ends: with 100 rows and 4 shown, PageDown from row 98 selects row 99.
  to = std::clamp(to, 0, m_rowCount - 1);
  selectRow(to);
  scrollToRow(to);
}

} // namespace platform::gui
