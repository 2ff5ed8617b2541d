// The list as assistive tools see it, queried in-process through the toolkit's accessibility
// interfaces, with the events it sends recorded by an update handler.
#include "GuiTestSupport.h"
#include "ListWindow.h"

#include "platform/gui/list/ListBox.h"
#include "platform/gui/list/RowView.h"
#include "platform/gui/widgets/Window.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>

#include <string>
#include <vector>

namespace {

using gui_testing::ListWindow;
using platform::gui::RowView;

// One event as a tool hears it: on the view itself (row -1) or on one of its cells or heads.
struct Heard {
  // hear fills type for each event. row and column stay -1 unless the event's interface is a table
  // cell. change, firstRow and lastRow are filled only for TableModelChanged.
  QAccessible::Event type;
  int row = -1;
  int column = -1;
  QAccessibleTableModelChangeEvent::ModelChangeType change = QAccessibleTableModelChangeEvent::DataChanged;
  int firstRow = -1;
  int lastRow = -1;
  // Compares every field, so an expected cell event must leave the model-change fields at their
  // defaults, as cellEvent does.
  friend bool operator==(const Heard&, const Heard&) = default;
};

// Lets gtest print a Heard in failure messages, with the event type in hex.
void PrintTo(const Heard& heard, std::ostream* os) {
  *os << "{event 0x" << std::hex << heard.type << std::dec << " cell " << heard.row << "," << heard.column
      << " change " << heard.change << " rows " << heard.firstRow << ".." << heard.lastRow << "}";
}

// The expected record of a cell event, as hear builds it for anything but a model change.
Heard cellEvent(QAccessible::Event type, int row, int column) { return {.type = type, .row = row, .column = column}; }

class RowViewAccessibleTest : public gui_testing::RuntimeTest {
protected:
  // Each test gets a new ListWindow from the current runtime; the view is reached through its list
  // each time rather than cached.
  RowViewAccessibleTest() : window(platform::gui::makeWindow<ListWindow>(platform::gui::Runtime::current())) {}

  RowView* view() const { return window->list().view(); }
  // Queried anew on each call; the tests compare children and cells by pointer, so they rely on
  // getting the same interface back.
  QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(view()); }

  // Each row's text is its index; the tests read it back in column 1, so cellAt(7, 1) reads "7".
  void addRows(int count) {
    window->addRows(count, [](std::int64_t row) { return std::to_string(row); });
  }

  // Clicks the centre of the cell's rectangle in the viewport, so the cell must be on screen for
  // the click to land on it.
  void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, view()->cellRect(row, column).center());
  }

  std::shared_ptr<ListWindow> window;
};

// The toolkit tells tools of events only while its platform has accessibility switched on, as on an
// accessibility bus (the test command runs these there); elsewhere they are skipped.
class RowViewAccessibleEventsTest : public RowViewAccessibleTest {
protected:
  // heard and heardFrom are static because the update handler is a plain function with no fixture
  // to reach. The previous handler is kept so the destructor can put it back.
  RowViewAccessibleEventsTest() {
    heardFrom = view();
    heard.clear();
    previousHandler = QAccessible::installUpdateHandler(&hear);
  }
  ~RowViewAccessibleEventsTest() override {
    QAccessible::installUpdateHandler(previousHandler);
    heardFrom = nullptr;
  }

  // A skipped test still runs the destructor, so the installed handler is removed either way.
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
      GTEST_SKIP() << "needs an accessibility bus";
    // The platform switches accessibility on once it has reached the bus.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10'000)) << "no accessibility on the bus";
  }

  // Keeps only events on the view. A model change records its kind and row range. Any other event
  // records the row and column of its table cell, so a Focus on cell 2,1 becomes {Focus, 2, 1}.
  static void hear(QAccessibleEvent* event) {
    if (event->object() != heardFrom)
      return;
    Heard one{.type = event->type()};
    if (event->type() == QAccessible::TableModelChanged) {
      const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
      one.change = change->modelChangeType();
      one.firstRow = change->firstRow();
      one.lastRow = change->lastRow();
    } else if (QAccessibleInterface* target = event->accessibleInterface()) {
      if (QAccessibleTableCellInterface* cell = target->tableCellInterface()) {
        one.row = cell->rowIndex();
        one.column = cell->columnIndex();
      }
    }
    heard.push_back(one);
  }

  // The events of one type heard since the last call; all others heard are dropped.
  std::vector<Heard> takeHeard(QAccessible::Event type) {
    // Kept in the order heard, so a caller can look at the last one.
    std::vector<Heard> taken;
    for (const Heard& one : heard)
      if (one.type == type)
        taken.push_back(one);
    heard.clear();
    return taken;
  }

  static inline std::vector<Heard> heard;
  static inline QObject* heardFrom = nullptr;
  // Restored in the destructor so the toolkit's handler chain is as it was before the test.
  QAccessible::UpdateHandler previousHandler = nullptr;
};

// A tab in a cell reads as backslash-t, as the list shows it. Children are the heads first, then
// the cells row by row: with three columns, cell 4,2 is child 3 + 4*3 + 2 = 17. Row 19 lies below
// the visible rows, and out-of-range cells and the child one past the end give null.
TEST_F(RowViewAccessibleTest, TheListIsATableOfItsRowsUnderItsColumnHeads) {
  addRows(5);
  window->list().rows().setCell(4, 2, "tab\there");
  addRows(15);
  window->show();
  settle();
  QAccessibleInterface* list = table();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::Table);
  QAccessibleTableInterface* rows = list->tableInterface();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->rowCount(), 20);
  EXPECT_EQ(rows->columnCount(), 3) << "the columns the list shows";
  EXPECT_EQ(list->childCount(), 3 + 20 * 3) << "the heads, then the cells";

  const std::vector<QString> heads{"One", "Two", "Three"};
  for (int column = 0; column < 3; ++column) {
    QAccessibleInterface* head = list->child(column);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(head->text(QAccessible::Name), heads[column]);
    EXPECT_EQ(rows->columnDescription(column), heads[column]);
    EXPECT_EQ(head->parent(), list);
    EXPECT_EQ(list->indexOfChild(head), column);
  }

  QAccessibleInterface* cell = rows->cellAt(4, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("tab\\there")) << "as the list shows it";
  EXPECT_EQ(cell->text(QAccessible::Name), view()->cellText(4, 2));
  EXPECT_EQ(rows->cellAt(7, 1)->text(QAccessible::Name), QStringLiteral("7"));
  EXPECT_EQ(rows->cellAt(7, 0)->text(QAccessible::Name), QStringLiteral("row"));
  QAccessibleTableCellInterface* place = cell->tableCellInterface();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->rowIndex(), 4);
  EXPECT_EQ(place->columnIndex(), 2);
  EXPECT_EQ(place->table(), list);
  ASSERT_EQ(place->columnHeaderCells().size(), 1);
  EXPECT_EQ(place->columnHeaderCells().front(), list->child(2));
  EXPECT_EQ(list->indexOfChild(cell), 3 + 4 * 3 + 2);
  EXPECT_EQ(list->child(3 + 4 * 3 + 2), cell);
  EXPECT_EQ(rows->cellAt(4, 2), cell) << "a cell asked for again is the same, under the same id";

  const QPoint onScreen = view()->viewport()->mapToGlobal(view()->cellRect(2, 1).center());
  QAccessibleInterface* hit = list->childAt(onScreen.x(), onScreen.y());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->tableCellInterface()->rowIndex(), 2);
  EXPECT_EQ(hit->tableCellInterface()->columnIndex(), 1);
  EXPECT_TRUE(rows->cellAt(19, 0)->state().invisible) << "below the rows on screen";
  EXPECT_FALSE(rows->cellAt(0, 0)->state().invisible);

  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {20, 0}, {0, 3}, {0, -1}})
    EXPECT_EQ(rows->cellAt(row, column), nullptr) << row << "," << column;
  EXPECT_EQ(list->child(list->childCount()), nullptr);
}

// A click selects the whole row, so all three of its cells are selected, with 2,0 first. The
// clicked cell becomes current, and focusChild reports it only while the view has the keyboard.
TEST_F(RowViewAccessibleTest, TheSelectedRowAndTheCurrentCellAreThoseOfTheList) {
  addRows(10);
  window->show();
  activate(window->widget());
  view()->setFocus();
  QAccessibleTableInterface* rows = table()->tableInterface();
  EXPECT_EQ(table()->focusChild(), nullptr) << "no current cell without a selected row";
  EXPECT_TRUE(rows->selectedCells().isEmpty());

  clickCell(2, 1);
  EXPECT_EQ(rows->selectedRows(), QList<int>{2});
  EXPECT_EQ(rows->selectedRowCount(), 1);
  EXPECT_EQ(rows->selectedCellCount(), 3);
  EXPECT_EQ(rows->selectedCells().front(), rows->cellAt(2, 0));
  EXPECT_TRUE(rows->isRowSelected(2));
  EXPECT_TRUE(rows->cellAt(2, 0)->state().selected) << "the whole row";
  EXPECT_TRUE(rows->cellAt(2, 0)->tableCellInterface()->isSelected());
  EXPECT_FALSE(rows->cellAt(3, 0)->state().selected);
  QAccessibleInterface* current = table()->focusChild();
  EXPECT_EQ(current, rows->cellAt(2, 1));
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->state().focused);
  EXPECT_FALSE(rows->cellAt(2, 0)->state().focused);

  clickCell(2, 2);
  EXPECT_EQ(table()->focusChild(), rows->cellAt(2, 2)) << "the current cell moves along the row";
  QTest::keyClick(view(), Qt::Key_Down);
  EXPECT_EQ(table()->focusChild(), rows->cellAt(3, 2));
  view()->clearFocus();
  EXPECT_EQ(table()->focusChild(), nullptr) << "without the keyboard";
  EXPECT_FALSE(rows->cellAt(3, 2)->state().focused);
}

// A tool's selectRow moves the single selection. unselectRow fails on a row that is not selected.
// Row 10 of 10, or any column selection, is refused without changing the view.
TEST_F(RowViewAccessibleTest, ToolsSelectAndUnselectOneRowAtATime) {
  addRows(10);
  QAccessibleTableInterface* rows = table()->tableInterface();
  settle();
  EXPECT_TRUE(rows->selectRow(4));
  EXPECT_EQ(view()->selectedRow(), 4);
  EXPECT_TRUE(rows->selectRow(6));
  EXPECT_EQ(rows->selectedRows(), QList<int>{6}) << "the selection moves";
  EXPECT_FALSE(rows->unselectRow(4)) << "not selected";
  EXPECT_TRUE(rows->unselectRow(6));
  EXPECT_EQ(view()->selectedRow(), -1);
  EXPECT_FALSE(rows->selectRow(10));
  EXPECT_FALSE(rows->selectColumn(0));
  EXPECT_EQ(view()->selectedRow(), -1);
}

// A click on a new row tells SelectionAdd and then Focus for the clicked cell. Moving down tells
// the old row's removal first, on the current column. A control-click on the selected row only
// unselects it. Without the keyboard, a tool's selectRow tells only SelectionAdd, on the current
// column 2.
TEST_F(RowViewAccessibleEventsTest, TheSelectionAndTheCurrentCellAreToldAsTheyMove) {
  addRows(10);
  window->show();
  activate(window->widget());
  view()->setFocus();
  settle();
  heard.clear();

  clickCell(2, 1);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::SelectionAdd, 2, 1), cellEvent(QAccessible::Focus, 2, 1)}));
  heard.clear();
  clickCell(2, 2);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::Focus, 2, 2)})) << "along the row: the selection stays";
  heard.clear();
  clickCell(2, 2);
  EXPECT_TRUE(heard.empty()) << "a click on the current cell moves nothing";
  QTest::keyClick(view(), Qt::Key_Down);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::SelectionRemove, 2, 2),
                                cellEvent(QAccessible::SelectionAdd, 3, 2), cellEvent(QAccessible::Focus, 3, 2)}));
  heard.clear();
  QTest::keyClick(view(), Qt::Key_Left);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::Focus, 3, 1)})) << "the keyboard moves the current cell too";
  heard.clear();
  QTest::keyClick(view(), Qt::Key_Right);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::Focus, 3, 2)}));
  heard.clear();
  clickCell(3, 2, Qt::ControlModifier);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::SelectionRemove, 3, 2)}));
  heard.clear();

  view()->clearFocus();
  heard.clear();
  table()->tableInterface()->selectRow(5);
  EXPECT_EQ(heard, (std::vector{cellEvent(QAccessible::SelectionAdd, 5, 2)})) << "no focus without the keyboard";
}

// All but the focus events are dropped; the last one must name the selected row 1 in column 0.
TEST_F(RowViewAccessibleEventsTest, TakingTheKeyboardPutsTheToolsOnTheCurrentCell) {
  addRows(5);
  window->show();
  activate(window->widget());
  view()->selectRow(1);
  view()->clearFocus();
  settle();
  heard.clear();
  view()->setFocus(Qt::TabFocusReason);
  settle();
  const std::vector<Heard> focus = takeHeard(QAccessible::Focus);
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back(), cellEvent(QAccessible::Focus, 1, 0));
}

// Adding 10,000 rows is told once, as rows 0 to 9,999, after the refresh settles, and the next
// five rows as 10,000 to 10,004. A held cell keeps its id while rows come in. Removing every row
// is told as a model reset and drops the cell's interface.
TEST_F(RowViewAccessibleEventsTest, RowsComingInAreToldOncePerRefreshAndClearedRowsTakeTheirCells) {
  window->show();
  settle();
  addRows(10'000);
  settle();
  EXPECT_EQ(takeHeard(QAccessible::TableModelChanged),
            (std::vector{Heard{.type = QAccessible::TableModelChanged,
                               .change = QAccessibleTableModelChangeEvent::RowsInserted,
                               .firstRow = 0,
                               .lastRow = 9'999}}));
  QAccessibleTableInterface* rows = table()->tableInterface();
  QAccessibleInterface* held = rows->cellAt(9'999, 1);
  ASSERT_NE(held, nullptr);
  const QAccessible::Id heldId = QAccessible::uniqueId(held);

  addRows(5);
  settle();
  EXPECT_EQ(takeHeard(QAccessible::TableModelChanged),
            (std::vector{Heard{.type = QAccessible::TableModelChanged,
                               .change = QAccessibleTableModelChangeEvent::RowsInserted,
                               .firstRow = 10'000,
                               .lastRow = 10'004}}));
  EXPECT_EQ(rows->rowCount(), 10'005);
  EXPECT_EQ(QAccessible::accessibleInterface(heldId), held) << "a cell keeps its id while rows come in";
  EXPECT_EQ(rows->cellAt(9'999, 1), held);

  window->list().rows().removeAllRows();
  settle();
  EXPECT_EQ(takeHeard(QAccessible::TableModelChanged),
            (std::vector{Heard{.type = QAccessible::TableModelChanged,
                               .change = QAccessibleTableModelChangeEvent::ModelReset}}));
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_EQ(QAccessible::accessibleInterface(heldId), nullptr) << "cleared with its row";
  EXPECT_EQ(rows->cellAt(0, 0), nullptr);
}

// Hiding or showing a column renumbers the columns that tools see, so each change is told as a
// reset and cell 1,1 loses its id. No settle is needed: the event comes as soon as the column
// changes.
TEST_F(RowViewAccessibleEventsTest, ColumnsHiddenOrShownAreToldAsANewTableAndTakeTheCellsToolsHeld) {
  addRows(3);
  window->show();
  settle();
  QAccessibleInterface* held = table()->tableInterface()->cellAt(1, 1);
  ASSERT_NE(held, nullptr);
  const QAccessible::Id heldId = QAccessible::uniqueId(held);
  const std::vector newTable{
      Heard{.type = QAccessible::TableModelChanged, .change = QAccessibleTableModelChangeEvent::ModelReset}};
  heard.clear();

  view()->setColumnHidden(1, true);
  EXPECT_EQ(takeHeard(QAccessible::TableModelChanged), newTable);
  EXPECT_EQ(QAccessible::accessibleInterface(heldId), nullptr) << "its table column stands for another now";

  view()->setColumnHidden(1, false);
  EXPECT_EQ(takeHeard(QAccessible::TableModelChanged), newTable);
  EXPECT_EQ(table()->tableInterface()->columnCount(), 3);
}

// Hidden column 1 has no rectangle and no text, and column 2 starts where column 0 ends. The Right
// key goes from 0 to 2, and copy takes the current cell's text. Tools count only shown columns, so
// the view's column 2 is the table's column 1, and table column 2 is null. Hiding column 2 as well
// moves the current column back to 0.
TEST_F(RowViewAccessibleTest, AColumnHiddenInTheMiddleIsLeftOutOnScreenByTheKeyboardByCopyAndByTools) {
  platform::ListModel& rows = window->list().rows();
  for (int row = 0; row < 3; ++row) {
    rows.addRow("one " + std::to_string(row));
    rows.setCell(row, 1, "two " + std::to_string(row));
    rows.setCell(row, 2, "three " + std::to_string(row));
  }
  rows.redraw();
  view()->setColumnHidden(1, true);
  window->show();
  activate(window->widget());
  EXPECT_EQ(view()->shownColumns(), (QList<int>{0, 2}));

  EXPECT_TRUE(view()->cellRect(1, 1).isNull()) << "not painted";
  EXPECT_EQ(view()->cellRect(1, 2).left(), view()->columnWidth(0)) << "the next shown column takes its place";
  EXPECT_EQ(view()->cellText(1, 1), QString());

  clickCell(1, 0);
  QTest::keyClick(view(), Qt::Key_Right);
  EXPECT_EQ(view()->currentColumn(), 2) << "the keyboard skips it";
  QTest::keySequence(view(), QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("three 1"));

  QAccessibleTableInterface* table = this->table()->tableInterface();
  EXPECT_EQ(table->columnCount(), 2) << "tools are told of the shown columns only";
  EXPECT_EQ(this->table()->child(1)->text(QAccessible::Name), QStringLiteral("Three"));
  EXPECT_EQ(table->columnDescription(1), QStringLiteral("Three"));
  EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("three 1"));
  EXPECT_EQ(table->cellAt(1, 2), nullptr);
  EXPECT_EQ(this->table()->focusChild(), table->cellAt(1, 1)) << "the current cell, counted in shown columns";
  const QPoint onScreen = view()->viewport()->mapToGlobal(view()->cellRect(2, 2).center());
  QAccessibleInterface* hit = this->table()->childAt(onScreen.x(), onScreen.y());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit, table->cellAt(2, 1));

  view()->setColumnHidden(2, true);
  EXPECT_EQ(view()->currentColumn(), 0) << "a hidden current column gives way to a shown one";
  QTest::keySequence(view(), QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one 1"));
  EXPECT_EQ(table->columnCount(), 1);
}

// Each row a tool selects must have a cell rectangle afterwards, so the view scrolls down to 150
// and 199 and back up to 3.
TEST_F(RowViewAccessibleTest, ARowSelectedByAToolIsScrolledIntoView) {
  addRows(200);
  window->show();
  settle();
  QAccessibleTableInterface* rows = table()->tableInterface();
  for (const int row : {150, 199, 3, 120}) {
    ASSERT_TRUE(rows->selectRow(row));
    EXPECT_FALSE(view()->cellRect(row, 0).isNull()) << "row " << row;
    EXPECT_FALSE(rows->cellAt(row, 0)->state().invisible) << "row " << row;
  }
}

// The paint callback colours column 1 of odd rows and sets a note on them; tools read that note as
// the cell's description, and every other cell's description is empty.
TEST_F(RowViewAccessibleTest, ACellsDescriptionIsTheNoteItsOwnerGivesWithItsColour) {
  window->list().setCellTextPaint([](platform::gui::ListBox&, platform::gui::Graphics& g, std::int64_t row,
                                     std::int64_t column, std::int64_t, std::int64_t) {
    if (row % 2 == 1 && column == 1) {
      g.setDrawColor({255, 0, 0});
      g.setNote("flagged");
    }
    return false;
  });
  addRows(4);
  settle();
  QAccessibleTableInterface* rows = table()->tableInterface();
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(rows->cellAt(row, column)->text(QAccessible::Description),
                row % 2 == 1 && column == 1 ? QStringLiteral("flagged") : QString())
          << row << "," << column;
}

// Closing the window, dropping its pointer and settling must remove both a cell's interface and a
// head's from the toolkit's registry, so their ids then give null.
TEST_F(RowViewAccessibleTest, TheCellsGoWithTheList) {
  addRows(3);
  settle();
  QAccessibleInterface* made = table()->tableInterface()->cellAt(1, 1);
  ASSERT_NE(made, nullptr);
  const QAccessible::Id cell = QAccessible::uniqueId(made);
  const QAccessible::Id head = QAccessible::uniqueId(table()->child(0));
  window->widget()->close();
  window.reset();
  settle();
  EXPECT_EQ(QAccessible::accessibleInterface(cell), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(head), nullptr);
}

} // namespace
