// A multi-column list box: shows a platform list model with a header, and lets its owner paint
// each cell's background and choose each cell's text colour.
#pragma once

#include "platform/core/ListModel.h"
#include "platform/gui/Control.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ListTableModel.h"
#include "platform/gui/RowView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <QPointer>

class QPainter;
class QRect;

namespace platform::gui {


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

class ListBox final : public Control, private RowCells {
public:
  // Each returns true when it has painted the cell completely; false lets the list go on.
  using BackgroundPaint = std::function<bool(ListBox&, Graphics&, std::int64_t row, std::int64_t column)>;
  using TextPaint = std::function<bool(ListBox&, Graphics&, std::int64_t row, std::int64_t column, std::int64_t x,
                                       std::int64_t y)>;

  explicit ListBox(Window& owner);
  ~ListBox() override;

  QWidget* widget() const override;
  RowView* view() const;
  void applyDesign(const ListBoxDesign& design);

  // The rows; appending, writing and clearing go here, and redraw() asks the view to catch up.
  platform::ListModel& rows() { return m_rows; }
  const platform::ListModel& rows() const { return m_rows; }

  void setCellBackgroundPaint(BackgroundPaint handler) { m_backgroundPaint = std::move(handler); }
  void setCellTextPaint(TextPaint handler) { m_textPaint = std::move(handler); }

  // Whether rows asked to be shown that the view has not caught up with.
  bool needsRefresh() const { return m_needsRefresh; }
  // Brings the view up to the rows (paced, while a command still adds rows) and, when it is on
  // screen, repaints it at once. True when the view knows every row.
  bool refreshNow(ListTableModel::Pace pace = ListTableModel::Pace::AllRows);

private:
  void redrawRequested();
  void paintCell(QPainter& painter, const QRect& cell, int row, int column, bool selected) override;
  QString cellText(int row, int column) const override;

  // Declared so that the view goes first and the rows last.
  platform::ListModel m_rows;
  std::unique_ptr<ListTableModel> m_model;
  QPointer<RowView> m_view; // owned by the window's content area, its Qt parent
  BackgroundPaint m_backgroundPaint;
  TextPaint m_textPaint;
  bool m_needsRefresh = false;
  bool m_marked = false; // in the runtime's list refresh
};

} // namespace platform::gui
