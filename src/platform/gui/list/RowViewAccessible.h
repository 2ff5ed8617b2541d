// The list view as assistive tools see it: a table of the view's rows under its column heads, whose
// cells read as the view shows them. Cells are made when a tool asks for one and kept, under a stable
// id, until the rows are cleared: nothing is kept for a row that no tool has asked about. The view
// tells it of its changes through RowViewToolNotices, and it turns them into the tools' events.
#pragma once

#include "platform/gui/list/RowViewToolNotices.h"

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>

#include <unordered_map>

namespace platform::gui {

class RowView;

class RowViewAccessible final : public QAccessibleWidget,
                                public QAccessibleTableInterface,
                                public RowViewToolNotices {
public:
  explicit RowViewAccessible(RowView& view);

  // Lets the toolkit make this interface for every row view. The runtime calls it as the toolkit
  // starts: a view asked for before would keep the toolkit's plain interface.
  static void install();

  // RowViewToolNotices: rows coming in are told once per batch that the view takes.
  void rowCountChanged(int before) override;
  void selectionChanged(int before) override;
  void currentCellChanged() override;
  void shownColumnsChanged() override;
  // The tools' focus goes on to the current cell. Focus that comes back as a menu closes is told once
  // the event loop has run, and only if no window has come up by then: the item chosen may have
  // opened one, whose focus the tools would otherwise hear only after the list's.
  void focusEntered(bool fromMenu) override;

  RowView& view() const;
  // The view's column of a column of the table, and back; -1 for none.
  int viewColumn(int tableColumn) const;
  int tableColumn(int viewColumn) const;
  // Children are the column heads first, then the cells row by row; -1 for no cell, or past what an
  // int holds.
  int childIndex(int row, int column) const;

  // QAccessibleInterface
  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  // The table's columns are the view's shown columns, in their order.
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
  // The toolkit deletes interfaces; the cells made for this table go with it.
  ~RowViewAccessible() override;
  void forgetChildren();
  // The toolkit's telling of this view's focus, kept back while the focus comes back from a menu.
  static void holdBackReturningFocus(QAccessibleEvent* event);

  // Set from the view's taking the keyboard back from a menu until the event loop has run once.
  bool m_focusFromMenu = false;
  // The toolkit told of that focus in the meantime, and it is still to be told.
  bool m_focusHeld = false;

  // Child index to the id of the interface made for it; the toolkit owns the interfaces by id.
  mutable std::unordered_map<int, QAccessible::Id> m_children;
};

} // namespace platform::gui
