// The list box's view: a header of columns over rows of one height, painted straight from the rows.
// It keeps nothing per row (a million rows cost it no more than ten), scrolls a row at a time,
// selects one row at a time, has a current cell that the keyboard moves and Copy takes, leaves
// the painting of each cell to its owner, and tells listening assistive tools what changes.
#pragma once

#include "platform/gui/list/RowNotices.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPoint>
#include <QStringList>

#include <string>

class QHeaderView;
class QPainter;
class QStandardItemModel;

namespace platform::gui {

class RowViewToolNotices;

// What the view shows of a cell beyond its owner's painting.
struct CellState {
  bool selected = false; // the cell's row is the selected one
  bool framed = false;   // the cell is the current one and the focus frame shows
};

// What the view asks of its owner.
class RowCells {
public:
  virtual ~RowCells() = default;
  // Paints one cell that shows `shownText`, with the marks its state asks for; the painter's origin
  // is the view's viewport, `cell` the cell without grid lines.
  virtual void paintCell(QPainter& painter, const QRect& cell, int row, int column, CellState state,
                         const QString& shownText) = 0;
  // The cell's bytes as the list holds them; asked only for the rows that the view knows.
  virtual std::string cellBytes(int row, int column) const = 0;
  // What the cell's look says beyond its text (a colour that flags it), in words; empty for nothing.
  virtual std::string cellNote(int row, int column) = 0;
};

// The rows on screen: first to last, both included; none while last < first.
struct RowSpan {
  int first = 0;
  int last = -1;
  bool contains(int row) const { return row >= first && row <= last; }
};

class RowView final : public QAbstractScrollArea, public RowNotices {
public:
  // Starts without rows; it learns of them through its RowNotices. Tools are told of changes through
  // the RowViewToolNotices of the interface that the toolkit makes for the view.
  RowView(RowCells& cells, QWidget* parent);

  QHeaderView* header() const { return m_header; }
  void setHeaderShown(bool shown);
  // One column per head text; a hidden column is kept but not shown.
  void setColumns(const QStringList& heads);
  int rowCount() const { return m_rowCount; } // the rows the view has been told of
  int rowHeight() const { return m_rowHeight; }
  // Rows are one line of the view's font high, with this much room above and below the text.
  void setRowPadding(int pixels);
  int columnWidth(int column) const;
  void setColumnWidth(int column, int pixels);
  bool isColumnHidden(int column) const;
  // Hiding the current column moves the current cell to the next shown one.
  void setColumnHidden(int column, bool hidden);
  // The columns that are shown, in order. The one answer to which columns there are: painting, the
  // keyboard, Copy and assistive tools all take theirs from here.
  QList<int> shownColumns() const;
  void setShowGrid(bool show);

  // Which text of a cell: as the row shows it (one line, long cells cut, controls escaped), or
  // whole, as the list holds it and a report writes it.
  enum class TextForm { Shown, Whole };
  // The one way to a cell's text, for painting, Copy, assistive tools and tests alike; empty
  // outside the rows that the view knows and its shown columns.
  QString cellText(int row, int column, TextForm form = TextForm::Shown) const;
  // What the owner says the cell's look means beyond its text; empty where the text says it all.
  QString cellNote(int row, int column) const;

  // The cell's rectangle in viewport coordinates, without its grid lines; empty when not on screen.
  QRect cellRect(int row, int column) const;
  // The row at a height of the viewport; -1 below the last row on screen.
  int rowAt(int y) const;
  int firstShownRow() const;
  // The rows on screen, a row partly shown at the bottom included. The one answer to which rows
  // there are on screen: painting, repaints and cell rectangles all take theirs from here.
  RowSpan shownRows() const;

  int selectedRow() const { return m_selectedRow; } // -1: none
  void selectRow(int row);                          // -1 clears the selection
  // The column of the current cell, always a shown one: Copy takes that cell of the selected row,
  // and the focus frame shows it. A click sets it, Left and Right move it over the shown columns.
  int currentColumn() const { return m_currentColumn; }
  void setCurrentColumn(int column);
  // Whether Copy has a cell to take: the current cell of the selected row.
  bool hasCurrentCell() const { return m_selectedRow >= 0; }
  // Puts the current cell's whole text on the clipboard; nothing without a current cell. Ctrl+C in
  // the view and the Edit menu's Copy both come here.
  void copyCurrentCell();
  void scrollToRow(int row);

  // The one way the view learns of its rows.
  void rowsAppended(int rowCount) override;
  void lastRowChanged() override;
  void rowsCleared() override;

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
  // cellText and cellRect without their bounds checks, for a cell known to be on screen: painting
  // asks them for every cell it paints, after it has taken the shown rows and columns once.
  QString cellTextUnchecked(int row, int column, TextForm form) const;
  QRect cellRectUnchecked(int row, int column) const;
  // The table that listening tools see the view as; nullptr while no tool listens.
  RowViewToolNotices* listeningTools();
  void updateRows(int first, int last);
  // Moves the current cell to the column without telling assistive tools; true when it moved.
  bool takeCurrentColumn(int column);
  void takeRowHeight();
  // Where the keyboard is: the current row, else the first row on screen.
  int focusRow() const;
  // The row whose current cell the focus frame is on; -1 while it shows on none.
  int framedRow() const;
  // Repaints the row that the frame was last painted on and the row it is on now, when it has
  // moved or come or gone. Every change of the selection, the current cell or the focus calls it.
  void followFrame();
  // The next shown column from `column` in the direction `step` (+1 or -1); `column` if none.
  int nextShownColumn(int column, int step) const;
  // A click or a key has chosen a cell: the focus frame shows from now on.
  void chooseCell();
  // Scrolls sideways so that the column is in view, as far as it fits.
  void scrollToColumn(int column);
  void paintRows(QPainter& painter, const QRect& area, RowSpan shown, const QList<int>& columns, int framed);
  void updateGeometries();
  void updateScrollBars();
  int fullyShownRows() const;
  void paintGrid(QPainter& painter, int firstRow, int lastRow, int right, const QList<int>& columns);

  RowCells& m_cells;            // the owner
  QHeaderView* m_header;        // a child widget
  QStandardItemModel* m_heads;  // a child; the header takes its columns and texts from a model alone
  int m_rowCount = 0;
  int m_rowHeight = 20;
  int m_rowPadding = 0;
  bool m_headerShown = true; // the header stays a widget of no height when not shown, so it still stretches
  int m_selectedRow = -1;
  // The row of the current cell: the one last selected or clicked, also once the selection is taken
  // out, so that the next key moves on from there. -1 until a row is chosen.
  int m_currentRow = -1;
  QPoint m_pressPoint; // where the last click was, in the viewport
  int m_currentColumn = 0;
  bool m_showGrid = true;
  // Whether a click or a key has chosen a cell: from then on the focus frame shows it.
  bool m_cellChosen = false;
  // The cell that the frame was last asked to be painted on; row -1 for none.
  int m_frameRow = -1;
  int m_frameColumn = -1;
};

} // namespace platform::gui
