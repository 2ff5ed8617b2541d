#include "platform/gui/list/RowView.h"

#include "platform/gui/list/RowViewToolNotices.h"
#include "platform/gui/widgets/DisplayText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace platform::gui {

namespace {

constexpr int kGridLine = 1; // the grid line at the right and bottom of each cell

} // namespace

RowView::RowView(RowCells& cells, QWidget* parent)
    : QAbstractScrollArea(parent), m_cells(cells), m_header(new QHeaderView(Qt::Horizontal, this)),
      m_heads(new QStandardItemModel(this)) {
  setFocusPolicy(Qt::WheelFocus);
  setAttribute(Qt::WA_MacShowFocusRect);
  m_header->setModel(m_heads);
  m_header->setFocusPolicy(Qt::NoFocus);
  connect(m_header, &QHeaderView::sectionResized, this, [this] {
    updateScrollBars();
    viewport()->update();
  });
  connect(m_header, &QHeaderView::sectionCountChanged, this, [this] { updateGeometries(); });
  connect(m_header, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); });
  verticalScrollBar()->setSingleStep(1);
  updateGeometries();
}

void RowView::setColumns(const QStringList& heads) {
  m_heads->setColumnCount(static_cast<int>(heads.size()));
  m_heads->setHorizontalHeaderLabels(heads);
  updateGeometries(); // once for all the texts: the header's height follows them
}

void RowView::setHeaderShown(bool shown) {
  m_headerShown = shown;
  updateGeometries();
}

void RowView::setRowPadding(int pixels) {
  m_rowPadding = std::max(0, pixels);
  takeRowHeight();
}

void RowView::takeRowHeight() {
  m_rowHeight = std::max(1, fontMetrics().height() + 2 * m_rowPadding);
  updateScrollBars();
  viewport()->update();
}

int RowView::columnWidth(int column) const { return m_header->sectionSize(column); }

void RowView::setColumnWidth(int column, int pixels) { m_header->resizeSection(column, pixels); }

bool RowView::isColumnHidden(int column) const { return m_header->isSectionHidden(column); }

void RowView::setColumnHidden(int column, bool hidden) {
  if (column < 0 || column >= m_header->count() || isColumnHidden(column) == hidden)
    return;
  m_header->setSectionHidden(column, hidden);
  if (hidden && column == m_currentColumn) {
    const int next = nextShownColumn(column, 1);
    m_currentColumn = next != column ? next : nextShownColumn(column, -1);
  }
  viewport()->update();
  followFrame();
  if (RowViewToolNotices* tools = listeningTools())
    tools->shownColumnsChanged();
}

RowViewToolNotices* RowView::listeningTools() {
  // Asking for the interface makes it: only while a tool listens, as telling the tool would anyway.
  if (!QAccessible::isActive())
    return nullptr;
  return dynamic_cast<RowViewToolNotices*>(QAccessible::queryAccessibleInterface(this));
}

// The header's sections never move, so its logical order is the order on screen.
QList<int> RowView::shownColumns() const {
  QList<int> shown;
  for (int column = 0; column < m_header->count(); ++column)
    if (!m_header->isSectionHidden(column))
      shown.append(column);
  return shown;
}

void RowView::setShowGrid(bool show) {
  m_showGrid = show;
  viewport()->update();
}

QString RowView::cellText(int row, int column, TextForm form) const {
  if (row < 0 || row >= m_rowCount || !shownColumns().contains(column))
    return {};
  return cellTextUnchecked(row, column, form);
}

QString RowView::cellTextUnchecked(int row, int column, TextForm form) const {
  const std::string bytes = m_cells.cellBytes(row, column);
  return form == TextForm::Shown ? displayText(bytes) : wholeText(bytes);
}

QString RowView::cellNote(int row, int column) const {
  if (row < 0 || row >= m_rowCount || !shownColumns().contains(column))
    return {};
  return QString::fromStdString(m_cells.cellNote(row, column));
}

int RowView::firstShownRow() const { return verticalScrollBar()->value(); }

RowSpan RowView::shownRows() const {
  const int first = firstShownRow();
  // Rows that the viewport shows at least the top of.
  const std::int64_t onScreen = (std::max(0, viewport()->height()) + m_rowHeight - 1) / m_rowHeight;
  const std::int64_t last = std::min<std::int64_t>(m_rowCount - 1, first + onScreen - 1);
  return {first, static_cast<int>(last)};
}

QRect RowView::cellRect(int row, int column) const {
  if (!shownRows().contains(row) || !shownColumns().contains(column))
    return {};
  return cellRectUnchecked(row, column);
}

QRect RowView::cellRectUnchecked(int row, int column) const {
  const int grid = m_showGrid ? kGridLine : 0;
  return QRect(m_header->sectionViewportPosition(column), (row - firstShownRow()) * m_rowHeight,
               m_header->sectionSize(column) - grid, m_rowHeight - grid);
}

int RowView::rowAt(int y) const {
  if (y < 0)
    return -1;
  const std::int64_t row = firstShownRow() + static_cast<std::int64_t>(y / m_rowHeight);
  return row <= shownRows().last ? static_cast<int>(row) : -1;
}

int RowView::fullyShownRows() const { return std::max(1, viewport()->height() / m_rowHeight); }

void RowView::selectRow(int row) {
  if (row < -1 || row >= m_rowCount || row == m_selectedRow)
    return;
  const int before = m_selectedRow;
  m_selectedRow = row;
  if (row >= 0)
    m_currentRow = row; // a selection taken out leaves the current cell where it was
  updateRows(before, before);
  updateRows(row, row);
  followFrame();
  if (RowViewToolNotices* tools = listeningTools())
    tools->selectionChanged(before);
}

void RowView::setCurrentColumn(int column) {
  if (!takeCurrentColumn(column))
    return;
  if (RowViewToolNotices* tools = listeningTools())
    tools->currentCellChanged();
}

bool RowView::takeCurrentColumn(int column) {
  if (column == m_currentColumn || !shownColumns().contains(column))
    return false;
  m_currentColumn = column;
  followFrame();
  return true;
}

int RowView::nextShownColumn(int column, int step) const {
  const QList<int> shown = shownColumns();
  if (step > 0) {
    const auto next = std::upper_bound(shown.begin(), shown.end(), column);
    return next != shown.end() ? *next : column;
  }
  const auto next = std::lower_bound(shown.begin(), shown.end(), column);
  return next != shown.begin() ? *std::prev(next) : column;
}

void RowView::chooseCell() {
  if (m_cellChosen)
    return;
  m_cellChosen = true;
  followFrame(); // the frame shows from now on
}

void RowView::scrollToColumn(int column) {
  QScrollBar* bar = horizontalScrollBar();
  const int left = m_header->sectionPosition(column);
  const int right = left + m_header->sectionSize(column);
  if (left < bar->value())
    bar->setValue(left);
  else if (right > bar->value() + viewport()->width())
    bar->setValue(std::min(left, right - viewport()->width()));
}

void RowView::scrollToRow(int row) {
  if (row < 0 || row >= m_rowCount)
    return;
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + fullyShownRows())
    bar->setValue(row - fullyShownRows() + 1);
}

void RowView::rowsAppended(int rowCount) {
  if (rowCount <= m_rowCount)
    return;
  const int first = m_rowCount;
  m_rowCount = rowCount;
  updateScrollBars();
  updateRows(first, rowCount - 1);
  followFrame(); // the first row may have come
  if (RowViewToolNotices* tools = listeningTools())
    tools->rowCountChanged(first);
}

void RowView::lastRowChanged() { updateRows(m_rowCount - 1, m_rowCount - 1); }

void RowView::rowsCleared() {
  const int before = m_rowCount;
  m_rowCount = 0;
  m_selectedRow = -1;
  m_currentRow = -1;
  updateScrollBars();
  viewport()->update();
  followFrame();
  if (RowViewToolNotices* tools = listeningTools())
    tools->rowCountChanged(before);
}

// Repaints the rows of the range that are on screen, and nothing when none is.
void RowView::updateRows(int first, int last) {
  const RowSpan shown = shownRows();
  const int top = std::max(first, shown.first);
  const int bottom = std::min(last, shown.last);
  if (first < 0 || top > bottom)
    return;
  viewport()->update(QRect(0, (top - firstShownRow()) * m_rowHeight, viewport()->width(),
                           (bottom - top + 1) * m_rowHeight));
}

void RowView::updateGeometries() {
  const int height = m_headerShown ? std::clamp(m_header->sizeHint().height(), m_header->minimumHeight(),
                                                m_header->maximumHeight())
                                   : 0;
  setViewportMargins(0, height, 0, 0);
  const QRect area = viewport()->geometry();
  m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
  updateScrollBars();
}

void RowView::updateScrollBars() {
  QScrollBar* rows = verticalScrollBar();
  const int shown = fullyShownRows();
  rows->setPageStep(shown);
  rows->setRange(0, std::max(0, m_rowCount - shown));
  QScrollBar* columns = horizontalScrollBar();
  columns->setPageStep(viewport()->width());
  columns->setSingleStep(std::max(1, m_rowHeight));
  columns->setRange(0, std::max(0, m_header->length() - viewport()->width()));
}

void RowView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateGeometries();
}

void RowView::scrollContentsBy(int dx, int dy) {
  // Moves what is painted already and paints only what comes into view.
  if (dx != 0) {
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->scroll(dx, 0);
  }
  if (dy != 0) {
    // The focus frame sits on the first row on screen until a row is chosen: it does not move.
    const bool frameStays = hasFocus() && m_currentRow < 0;
    if (!frameStays && std::abs(static_cast<std::int64_t>(dy)) < fullyShownRows() + 1)
      viewport()->scroll(0, dy * m_rowHeight);
    else
      viewport()->update();
    followFrame();
  }
}

void RowView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange)
    takeRowHeight();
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
  const RowSpan shown = shownRows();
  const QList<int> columns = shownColumns();
  const int framed = framedRow();
  // A selection that moves far repaints two rows, not all between them.
  for (const QRect& area : event->region())
    paintRows(painter, area, shown, columns, framed);
}

int RowView::focusRow() const { return m_currentRow >= 0 ? m_currentRow : firstShownRow(); }

int RowView::framedRow() const {
  // Focus that came by Tab shows at once; otherwise the frame waits for a click or a key to choose a
  // cell, as styles frame focus only once the keyboard has moved it.
  const bool shows = hasFocus() && (m_cellChosen || window()->testAttribute(Qt::WA_KeyboardFocusChange));
  return shows && m_rowCount > 0 ? focusRow() : -1;
}

void RowView::followFrame() {
  const int row = framedRow();
  if (row == m_frameRow && m_currentColumn == m_frameColumn)
    return;
  updateRows(m_frameRow, m_frameRow);
  updateRows(row, row);
  m_frameRow = row;
  m_frameColumn = m_currentColumn;
}

void RowView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event); // repaints the border only: the rows lie over the rest
  followFrame();
  if (RowViewToolNotices* tools = listeningTools())
    tools->focusEntered(event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason);
}

void RowView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  followFrame();
}

void RowView::paintRows(QPainter& painter, const QRect& area, RowSpan shown, const QList<int>& columns,
                        int framed) {
  const int firstRow = std::max(shown.first, shown.first + std::max(0, area.top()) / m_rowHeight);
  const int lastRow = static_cast<int>(std::min<std::int64_t>(
      shown.last, shown.first + static_cast<std::int64_t>(std::max(0, area.bottom()) / m_rowHeight)));
  if (firstRow > lastRow)
    return;
  int right = 0;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (const int column : columns) {
      const QRect cell = cellRectUnchecked(row, column);
      if (cell.isNull() || cell.right() + kGridLine < area.left() || cell.left() > area.right())
        continue;
      const CellState state{.selected = row == m_selectedRow, .framed = row == framed && column == m_currentColumn};
      m_cells.paintCell(painter, cell, row, column, state, cellTextUnchecked(row, column, TextForm::Shown));
      right = std::max(right, cell.right() + kGridLine);
    }
  }
  if (m_showGrid)
    paintGrid(painter, firstRow, lastRow, right, columns);
}

void RowView::paintGrid(QPainter& painter, int firstRow, int lastRow, int right, const QList<int>& columns) {
  QStyleOptionViewItem option;
  option.initFrom(this);
  const QColor colour =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  painter.setPen(QPen(colour, 0, Qt::SolidLine));
  const int top = (firstRow - firstShownRow()) * m_rowHeight;
  const int bottom = (lastRow - firstShownRow() + 1) * m_rowHeight - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = (row - firstShownRow() + 1) * m_rowHeight - 1;
    painter.drawLine(0, y, right, y);
  }
  for (const int column : columns) {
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
  const int column = m_header->logicalIndexAt(event->position().toPoint().x());
  m_pressPoint = event->position().toPoint();
  if (row < 0)
    return;
  const int rowBefore = m_selectedRow;
  const bool columnMoved = takeCurrentColumn(column);
  // As in other lists: Ctrl takes the selected row out of the selection, and the row stays current.
  selectRow(row == m_selectedRow && (event->modifiers() & Qt::ControlModifier) ? -1 : row);
  if (columnMoved && m_selectedRow == rowBefore) { // else the selection told of it
    if (RowViewToolNotices* tools = listeningTools())
      tools->currentCellChanged();
  }
  chooseCell();
  scrollToRow(row); // a row partly shown at the bottom comes wholly into view
}

void RowView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || m_rowCount == 0)
    return;
  // A hand that shakes while it clicks selects nothing else, also when the click has scrolled the rows.
  if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
    return;
  // Above or below the rows on screen, the selection goes on a row and the rows scroll with it.
  const int y = event->position().toPoint().y();
  int row = y < 0 ? firstShownRow() - 1 : y >= viewport()->height() ? firstShownRow() + fullyShownRows() : rowAt(y);
  if (row < 0 && y >= 0)
    row = m_rowCount - 1; // below the last row
  row = std::clamp(row, 0, m_rowCount - 1);
  selectRow(row);
  scrollToRow(row);
}

void RowView::copyCurrentCell() {
  if (hasCurrentCell())
    QGuiApplication::clipboard()->setText(cellText(m_selectedRow, m_currentColumn, TextForm::Whole));
}

void RowView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    copyCurrentCell();
    return;
  }
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    setCurrentColumn(nextShownColumn(m_currentColumn, event->key() == Qt::Key_Left ? -1 : 1));
    scrollToColumn(m_currentColumn);
    chooseCell();
    return;
  }
  if (m_rowCount == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // Moving starts at the current row; until a row is chosen, at the first row on screen, which the
  // first Up or Down takes.
  const bool none = m_currentRow < 0;
  const int from = focusRow();
  int to = from;
  switch (event->key()) {
  case Qt::Key_Down: to = none ? from : from + 1; break;
  case Qt::Key_Up: to = none ? from : from - 1; break;
  case Qt::Key_PageDown: to = from + fullyShownRows(); break;
  case Qt::Key_PageUp: to = from - fullyShownRows(); break;
  case Qt::Key_Home: to = 0; break;
  case Qt::Key_End: to = m_rowCount - 1; break;
  default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  to = std::clamp(to, 0, m_rowCount - 1);
  selectRow(to);
  scrollToRow(to);
  chooseCell();
}

} // namespace platform::gui
