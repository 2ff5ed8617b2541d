#include "platform/gui/list/RowViewAccessible.h"

#include "platform/gui/list/RowView.h"
#include "platform/gui/list/RowViewCellAccessible.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <limits>
#include <utility>

namespace platform::gui {

namespace {

QAccessibleInterface* makeForRowView(const QString&, QObject* object) {
  // The view declares no class name of its own: it is asked for under its base's.
  if (auto* view = dynamic_cast<RowView*>(object))
    return new RowViewAccessible(*view);
  return nullptr;
}

// Tells the tools of an event on one child of the view; children past what an int holds have none.
void announce(RowView& view, QAccessible::Event type, int child) {
  if (child < 0)
    return;
  QAccessibleEvent event(&view, type);
  event.setChild(child);
  QAccessible::updateAccessibility(&event);
}

// The table of a view that tools listen to; nullptr while none does.
RowViewAccessible* listeningTable(RowView& view) {
  if (!QAccessible::isActive())
    return nullptr;
  return dynamic_cast<RowViewAccessible*>(QAccessible::queryAccessibleInterface(&view));
}

// What took the toolkit's events before this table's filter did: another filter, or the tools.
QAccessible::UpdateHandler g_handlerBelow = nullptr;

void passOn(QAccessibleEvent* event) {
  if (g_handlerBelow) {
    g_handlerBelow(event);
    return;
  }
  // The toolkit hands an event to the tools only while no handler is installed.
  const QAccessible::UpdateHandler above = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(above);
}

using Windows = QList<QPointer<QWidget>>;

Windows shownWindows() {
  Windows shown;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowType() != Qt::Popup)
      shown.append(window);
  return shown;
}

bool aWindowCameUp(const Windows& before) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowType() != Qt::Popup && !before.contains(window))
      return true;
  return false;
}

} // namespace

RowViewAccessible::RowViewAccessible(RowView& view) : QAccessibleWidget(&view, QAccessible::Table) {}

RowViewAccessible::~RowViewAccessible() { forgetChildren(); }

void RowViewAccessible::install() {
  static const bool installed = [] {
    QAccessible::installFactory(&makeForRowView);
    g_handlerBelow = QAccessible::installUpdateHandler(&holdBackReturningFocus);
    return true;
  }();
  (void)installed;
}

void RowViewAccessible::rowCountChanged(int before) {
  const int after = view().rowCount();
  if (after == before)
    return;
  // Rows are only appended, or all cleared: fewer rows than before are a new set of rows.
  if (after < before) {
    QAccessibleTableModelChangeEvent event(&view(), QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
    return;
  }
  QAccessibleTableModelChangeEvent event(&view(), QAccessibleTableModelChangeEvent::RowsInserted);
  event.setFirstRow(before);
  event.setLastRow(after - 1);
  event.setFirstColumn(0);
  event.setLastColumn(columnCount() - 1);
  QAccessible::updateAccessibility(&event);
}

void RowViewAccessible::selectionChanged(int before) {
  const int column = tableColumn(view().currentColumn());
  if (before >= 0 && before < view().rowCount())
    announce(view(), QAccessible::SelectionRemove, childIndex(before, column));
  if (view().selectedRow() >= 0)
    announce(view(), QAccessible::SelectionAdd, childIndex(view().selectedRow(), column));
  currentCellChanged();
}

void RowViewAccessible::currentCellChanged() {
  // The tools' focus is on the current cell while the view has the keyboard and a row is selected.
  if (!QAccessible::isActive() || !view().hasFocus() || view().selectedRow() < 0)
    return;
  announce(view(), QAccessible::Focus, childIndex(view().selectedRow(), tableColumn(view().currentColumn())));
}

void RowViewAccessible::shownColumnsChanged() {
  QAccessibleTableModelChangeEvent event(&view(), QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
}

void RowViewAccessible::holdBackReturningFocus(QAccessibleEvent* event) {
  if (event->type() == QAccessible::Focus && event->child() < 0)
    if (auto* table = dynamic_cast<RowViewAccessible*>(event->accessibleInterface()); table && table->m_focusFromMenu) {
      table->m_focusHeld = true;
      return;
    }
  passOn(event);
}

void RowViewAccessible::focusEntered(bool fromMenu) {
  // The toolkit tells of the view's focus after the view has taken it, so the cell's comes later;
  // by then the view may have another table, or none.
  RowView* view = &this->view();
  m_focusFromMenu = fromMenu;
  m_focusHeld = false;
  QTimer::singleShot(0, view, [view, before = fromMenu ? shownWindows() : Windows()] {
    RowViewAccessible* table = listeningTable(*view);
    if (!table)
      return;
    const bool fromMenu = std::exchange(table->m_focusFromMenu, false);
    const bool held = std::exchange(table->m_focusHeld, false);
    if (fromMenu && aWindowCameUp(before))
      return; // the new window's focus is the one to hear
    if (held && view->hasFocus()) {
      QAccessibleEvent told(view, QAccessible::Focus);
      passOn(&told);
    }
    table->currentCellChanged();
  });
}

RowView& RowViewAccessible::view() const { return *static_cast<RowView*>(widget()); }

int RowViewAccessible::columnCount() const { return static_cast<int>(view().shownColumns().size()); }

int RowViewAccessible::viewColumn(int tableColumn) const { return view().shownColumns().value(tableColumn, -1); }

int RowViewAccessible::tableColumn(int viewColumn) const {
  return viewColumn < 0 ? -1 : static_cast<int>(view().shownColumns().indexOf(viewColumn));
}

int RowViewAccessible::childIndex(int row, int column) const {
  const std::int64_t count = columnCount();
  if (row < 0 || column < 0 || column >= count)
    return -1;
  const std::int64_t index = count * (static_cast<std::int64_t>(row) + 1) + column;
  return index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
}

void* RowViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface)
    return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

int RowViewAccessible::childCount() const {
  const std::int64_t count = static_cast<std::int64_t>(columnCount()) * (static_cast<std::int64_t>(rowCount()) + 1);
  return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

QAccessibleInterface* RowViewAccessible::child(int index) const {
  if (index < 0 || index >= childCount())
    return nullptr;
  if (const auto known = m_children.find(index); known != m_children.end()) {
    if (QAccessibleInterface* kept = QAccessible::accessibleInterface(known->second))
      return kept;
    m_children.erase(known); // deleted by the toolkit: make it again
  }
  const int count = columnCount();
  QAccessibleInterface* made = index < count
                                   ? static_cast<QAccessibleInterface*>(new RowViewHeadAccessible(view(), index))
                                   : new RowViewCellAccessible(view(), index / count - 1, index % count);
  m_children.emplace(index, QAccessible::registerAccessibleInterface(made));
  return made;
}

int RowViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child || child->parent() != this)
    return -1;
  if (const auto* head = dynamic_cast<const RowViewHeadAccessible*>(child))
    return head->column();
  if (const QAccessibleTableCellInterface* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
    return childIndex(cell->rowIndex(), cell->columnIndex());
  return -1;
}

QAccessibleInterface* RowViewAccessible::childAt(int x, int y) const {
  const QPoint global(x, y);
  const QHeaderView* header = view().header();
  const QPoint onHeader = header->mapFromGlobal(global);
  if (header->rect().contains(onHeader)) {
    const int column = tableColumn(header->logicalIndexAt(onHeader.x()));
    return column >= 0 ? child(column) : nullptr;
  }
  const QPoint onRows = view().viewport()->mapFromGlobal(global);
  if (!view().viewport()->rect().contains(onRows))
    return nullptr;
  const int row = view().rowAt(onRows.y());
  const int column = tableColumn(header->logicalIndexAt(onRows.x()));
  return row >= 0 && column >= 0 ? cellAt(row, column) : nullptr;
}

QAccessibleInterface* RowViewAccessible::focusChild() const {
  if (!view().hasFocus() || view().selectedRow() < 0)
    return nullptr;
  return cellAt(view().selectedRow(), tableColumn(view().currentColumn()));
}

QAccessibleInterface* RowViewAccessible::cellAt(int row, int column) const {
  if (row < 0 || row >= rowCount())
    return nullptr;
  const int index = childIndex(row, column);
  return index >= 0 ? child(index) : nullptr;
}

int RowViewAccessible::selectedCellCount() const { return view().selectedRow() >= 0 ? columnCount() : 0; }

QList<QAccessibleInterface*> RowViewAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  if (view().selectedRow() < 0)
    return cells;
  for (int column = 0; column < columnCount(); ++column)
    if (QAccessibleInterface* cell = cellAt(view().selectedRow(), column))
      cells.append(cell);
  return cells;
}

QString RowViewAccessible::columnDescription(int column) const {
  const int shown = viewColumn(column);
  return shown >= 0 ? view().header()->model()->headerData(shown, Qt::Horizontal).toString() : QString();
}

int RowViewAccessible::selectedRowCount() const { return view().selectedRow() >= 0 ? 1 : 0; }

int RowViewAccessible::rowCount() const { return view().rowCount(); }

QList<int> RowViewAccessible::selectedRows() const {
  return view().selectedRow() >= 0 ? QList<int>{view().selectedRow()} : QList<int>{};
}

bool RowViewAccessible::isRowSelected(int row) const { return row >= 0 && row == view().selectedRow(); }

bool RowViewAccessible::selectRow(int row) {
  if (row < 0 || row >= rowCount())
    return false;
  view().selectRow(row); // one row at a time: the one selected before is no longer
  view().scrollToRow(row); // as when the keyboard takes it
  return true;
}

bool RowViewAccessible::unselectRow(int row) {
  if (!isRowSelected(row))
    return false;
  view().selectRow(-1);
  return true;
}

void RowViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
  // Appended rows move no child; a new set of rows leaves no cell that a tool holds in place.
  if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
    forgetChildren();
}

void RowViewAccessible::forgetChildren() {
  for (const auto& [index, id] : m_children)
    QAccessible::deleteAccessibleInterface(id);
  m_children.clear();
}

} // namespace platform::gui
