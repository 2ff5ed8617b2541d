// The children of the list view's table as assistive tools see them: its cells and its column heads.
// Each is a place in the view, not a copy of it: texts and states are read from the view when asked,
// and what the table knows, through the table interface of the view's own accessible interface.
#pragma once

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QPointer>

namespace platform::gui {

class RowView;

// What the cells and the heads share: a place without children, under the view's table.
class RowViewPlaceAccessible : public QAccessibleInterface {
public:
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

protected:
  RowViewPlaceAccessible(RowView& view, int column);
  // The view's table, or nullptr once the view has gone.
  QAccessibleInterface* owner() const;
  // The view's column of this place; -1 once the view has gone.
  int viewColumn() const;

  QPointer<RowView> m_view; // a place may outlive the view in a tool's hands
  int m_column;             // the table's column: the shown columns counted in order
};

class RowViewCellAccessible final : public RowViewPlaceAccessible, public QAccessibleTableCellInterface {
public:
  RowViewCellAccessible(RowView& view, int row, int column);

  // QAccessibleInterface
  bool isValid() const override;
  QString text(QAccessible::Text type) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableCellInterface
  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return m_column; }
  int rowIndex() const override { return m_row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

private:
  int m_row; // rows are only added or all cleared: a cell never moves
};

class RowViewHeadAccessible final : public RowViewPlaceAccessible {
public:
  RowViewHeadAccessible(RowView& view, int column);

  int column() const { return m_column; }

  bool isValid() const override;
  QString text(QAccessible::Text type) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override;
};

} // namespace platform::gui
