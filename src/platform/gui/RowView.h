// The list box's view: a header of columns over rows of one height, painted straight from the rows.
// It keeps nothing per row (a million rows cost it no more than ten), scrolls a row at a time,
// selects one row at a time, and leaves the painting of each cell to its owner.
#pragma once

#include <QAbstractScrollArea>

#include <cstdint>

class QAbstractItemModel;
class QHeaderView;
class QModelIndex;
class QPainter;

namespace platform::gui {

// What the view asks of its owner.
class RowCells {
public:
  virtual ~RowCells() = default;
  // Paints one cell; the painter's origin is the view's viewport, `cell` the cell without grid lines.
  virtual void paintCell(QPainter& painter, const QRect& cell, int row, int column, bool selected) = 0;
  virtual QString cellText(int row, int column) const = 0;
};

class RowView final : public QAbstractScrollArea {
public:
  // The model gives the header its columns and texts and tells of rows shown, added, changed or gone;
  // the view asks it only for the number of rows.
  RowView(QAbstractItemModel& model, RowCells& cells, QWidget* parent);

  QHeaderView* header() const { return m_header; }
  void setHeaderShown(bool shown);
  int rowCount() const { return m_rowCount; }
  int rowHeight() const { return m_rowHeight; }
  // Rows are one line of the view's font high, with this much room above and below the text.
  void setRowPadding(int pixels);
  int columnWidth(int column) const;
  void setColumnWidth(int column, int pixels);
  bool isColumnHidden(int column) const;
  void setColumnHidden(int column, bool hidden);
  bool showGrid() const { return m_showGrid; }
  void setShowGrid(bool show);

  // The cell's rectangle in viewport coordinates, without its grid lines; empty when not on screen
  // (a row partly shown at the bottom is on screen).
  QRect cellRect(int row, int column) const;
  // The row at a height of the viewport; -1 below the last row.
  int rowAt(int y) const;
  int firstShownRow() const;

  int selectedRow() const { return m_selectedRow; } // -1: none
  // The column of the current cell: the cell that Copy takes from the selected row.
  int currentColumn() const { return m_currentColumn; }
  // A cell's text as the view shows it.
  QString cellText(int row, int column) const { return m_cells.cellText(row, column); }
  void selectRow(int row);                          // -1 clears the selection
  void scrollToRow(int row);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

private:
  void rowsAdded(const QModelIndex& parent, int first, int last);
  void rowsReset();
  void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  void takeRowCount();
  void updateRows(int first, int last);
  void takeRowHeight();
  int focusRow() const;
  void paintRows(QPainter& painter, const QRect& area);
  void updateGeometries();
  void updateScrollBars();
  int fullyShownRows() const;
  void paintGrid(QPainter& painter, int firstRow, int lastRow, int right);

  QAbstractItemModel& m_model; // the owner's, which outlives this view
  RowCells& m_cells;           // the owner
  QHeaderView* m_header;       // a child widget
  int m_rowCount = 0;
  int m_rowHeight = 20;
  int m_rowPadding = 0;
  bool m_headerShown = true; // the header stays a widget of no height when not shown, so it still stretches
  int m_selectedRow = -1;
  int m_currentColumn = 0; // the column last clicked: the cell that Copy takes
  bool m_showGrid = true;
};

} // namespace platform::gui
