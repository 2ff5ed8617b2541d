// A multi-column list box: shows a platform list model with a header, and lets its owner paint
// each cell's background and choose each cell's text colour.
#pragma once

#include "platform/core/ListModel.h"
#include "platform/gui/list/CellMarks.h"
#include "platform/gui/list/ListRefresh.h"
#include "platform/gui/list/RowView.h"
#include "platform/gui/widgets/Control.h"
#include "platform/gui/widgets/Graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QPointer>

class QPainter;
class QRect;

namespace platform::gui {

class CommandGate;

struct ListBoxDesign {
  ControlDesign control;
  int columnCount = 1;
  std::string_view columnWidths; // comma-separated; the column after the last width takes the rest
  std::string_view initialValue; // the header texts, TAB-separated
  bool hasHeading = true;
  bool gridLines = true;
  bool verticalScrollBar = true; // shown while the rows do not fit
  bool horizontalScrollBar = false;
  bool columnsResizable = true;
};

// The rows are the list's own; its view learns of them when the runtime's list refresh comes round
// after a redraw request (ListRefresh), and reads their cells through this list.
class ListBox final : public Control,
                      public RefreshedList,
                      private platform::ListModelObserver,
                      private RowCells {
public:
  // Each returns true when it has painted the cell completely; false lets the list go on.
  using BackgroundPaint = std::function<bool(ListBox&, Graphics&, std::int64_t row, std::int64_t column)>;
  using TextPaint = std::function<bool(ListBox&, Graphics&, std::int64_t row, std::int64_t column, std::int64_t x,
                                       std::int64_t y)>;

  // The refresh and the gate are the runtime's, which outlive every window's controls.
  ListBox(Window& owner, ListRefresh& refresh, CommandGate& gate);
  ~ListBox() override;

  QWidget* widget() const override;
  RowView* view() const;
  void applyDesign(const ListBoxDesign& design);

  // The rows; appending, writing and clearing go here, and redraw() asks for them to be shown.
  platform::ListModel& rows() { return m_rows; }
  const platform::ListModel& rows() const { return m_rows; }

  void setCellBackgroundPaint(BackgroundPaint handler) { m_backgroundPaint = std::move(handler); }
  // The text handler also gives the note of a cell whose colour means something (Graphics::note);
  // it is asked on a surface that draws nothing when a tool reads the cell.
  void setCellTextPaint(TextPaint handler) { m_textPaint = std::move(handler); }

  // The name that assistive tools give the list, such as what it lists.
  void setAccessibleName(std::string_view name);

  // Tells the view of the rows appended and of the last row's cells written since it was told
  // last; it repaints those of them that are on screen. The list refresh calls it. Clearing is told
  // at once, by the rows themselves.
  void showRows() override;

private:
  void listRedrawRequested() override { m_refresh.requestRefresh(*this); }
  void listCleared() override;
  void paintCell(QPainter& painter, const QRect& cell, int row, int column, CellState state,
                 const QString& shownText) override;
  std::string cellBytes(int row, int column) const override;
  std::string cellNote(int row, int column) override;
  // Runs the text handler on a cell's surface and gives its answer; a handler that fails is
  // dropped and reported, and counts as false.
  bool runTextPaint(Graphics& surface, int row, int column, int baseline);

  platform::ListModel m_rows;
  ListRefresh& m_refresh; // the runtime's, which outlives every window's controls
  CommandGate& m_gate;    // the same
  // A child of the window's content area, which takes it along if it goes first; otherwise this
  // list deletes it before anything else, since the view reads and paints through the list.
  QPointer<RowView> m_view;
  BackgroundPaint m_backgroundPaint;
  TextPaint m_textPaint;
  SelectionMarksCache m_selectionMarks;
};

} // namespace platform::gui
