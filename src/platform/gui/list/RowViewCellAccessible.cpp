/*
 * Exposes the list view's table cells and column heads to assistive tools as accessible
 * interfaces. Each one holds a guarded pointer to the view and a table column, and turns that
 * column into the view's column on every call. owner() gives the view's accessible interface only
 * when it offers a table interface, and parent, validity and head lookup all pass through it.
 * Cells read their text, rectangle and state from the view's row and column. Heads take their name
 * from the table's column description and their geometry from the view's header.
 */
#include "platform/gui/list/RowViewCellAccessible.h"

#include "platform/gui/list/RowView.h"

#include <QAccessibleTableInterface>
#include <QHeaderView>

namespace platform::gui {

RowViewPlaceAccessible::RowViewPlaceAccessible(RowView& view, int column) : m_view(&view), m_column(column) {}

QAccessibleInterface* RowViewPlaceAccessible::owner() const {
  QAccessibleInterface* view = m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
  // A view that is gone, or an interface with no table interface, gives nullptr, and callers then
  // answer empty or invalid.
  return view && view->tableInterface() ? view : nullptr;
}

QAccessibleInterface* RowViewPlaceAccessible::parent() const { return owner(); }

int RowViewPlaceAccessible::viewColumn() const {
  // The table's columns are the view's shown columns, in their order.
  return owner() ? m_view->shownColumns().value(m_column, -1) : -1;
}

RowViewCellAccessible::RowViewCellAccessible(RowView& view, int row, int column)
    : RowViewPlaceAccessible(view, column), m_row(row) {}

bool RowViewCellAccessible::isValid() const {
  QAccessibleInterface* table = owner();
  // Once columns are hidden, a cell whose table column is now past the new count stops being
  // valid.
  return table && m_row < m_view->rowCount() && m_column < table->tableInterface()->columnCount();
}

QString RowViewCellAccessible::text(QAccessible::Text type) const {
  if (!m_view)
    return {};
  switch (type) {
  case QAccessible::Name: return m_view->cellText(m_row, viewColumn());
  // What the cell's look says beyond its text, as a colour that flags it.
  case QAccessible::Description: return m_view->cellNote(m_row, viewColumn());
  default: return {};
  }
}

QRect RowViewCellAccessible::rect() const {
  if (!m_view)
    return {};
  const QRect cell = m_view->cellRect(m_row, viewColumn());
  if (cell.isNull())
    return {};
  // cellRect is in viewport coordinates, and accessible rectangles are in screen coordinates.
  return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State RowViewCellAccessible::state() const {
  QAccessible::State state;
  if (!m_view)
    return state;
  state.selectable = true;
  state.focusable = true;
  state.selected = isSelected();
  // Focused only in the selected row, at the view's current column, while the view holds the
  // keyboard focus.
  state.focused = state.selected && viewColumn() == m_view->currentColumn() && m_view->hasFocus();
  // Invisible whenever the view gives no rectangle for the cell, which is the same test rect()
  // uses.
  state.invisible = m_view->cellRect(m_row, viewColumn()).isNull();
  return state;
}

void* RowViewCellAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Only the table-cell interface is offered; every other type yields nullptr.
  return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

// Selection is by row, so every cell of the selected row reports selected.
bool RowViewCellAccessible::isSelected() const { return m_view && m_view->selectedRow() == m_row; }

QList<QAccessibleInterface*> RowViewCellAccessible::columnHeaderCells() const {
  const QAccessibleInterface* table = owner();
  // The table's child at this cell's table column is taken as its head.
  QAccessibleInterface* head = table ? table->child(m_column) : nullptr;
  return head ? QList<QAccessibleInterface*>{head} : QList<QAccessibleInterface*>{};
}

RowViewHeadAccessible::RowViewHeadAccessible(RowView& view, int column) : RowViewPlaceAccessible(view, column) {}

bool RowViewHeadAccessible::isValid() const {
  QAccessibleInterface* table = owner();
  return table && m_column < table->tableInterface()->columnCount();
}

QString RowViewHeadAccessible::text(QAccessible::Text type) const {
  QAccessibleInterface* table = owner();
  // Only the Name text is given; every other type is empty.
  return type == QAccessible::Name && table ? table->tableInterface()->columnDescription(m_column) : QString();
}

QRect RowViewHeadAccessible::rect() const {
  if (!m_view)
    return {};
  const int column = viewColumn();
  // -1 when the view's column cannot be found, so the rectangle stays empty.
  if (column < 0)
    return {};
  const QHeaderView* header = m_view->header();
  const QPoint origin = header->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0));
  return QRect(origin, QSize(header->sectionSize(column), header->height()));
}

QAccessible::State RowViewHeadAccessible::state() const {
  QAccessible::State state;
  if (m_view)
    state.invisible = !m_view->header()->isVisible() || m_view->header()->height() == 0;
  return state;
}

} // namespace platform::gui
