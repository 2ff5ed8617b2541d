/*
 * Tests ListTableModel, the Qt item model that shows a platform::ListModel to views. The fixture
 * makes the model the observer of its rows, so a redraw request calls the model's callback and
 * leaves it behind. Views only see new rows when catchUp runs, either capped at the first screens
 * or all at once. QAbstractItemModelTester in Fatal mode checks every signal the model emits
 * against Qt's model rules.
 */
#include "platform/gui/ListTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using platform::gui::ListTableModel;

class ListTableModelTest : public ::testing::Test {
protected:
  ListTableModelTest() { rows.setObserver(&model); }
  // Detaches the model before members are destroyed, so the rows never notify a model that is
  // gone.
  ~ListTableModelTest() override { rows.setObserver(nullptr); }

  void addRow(const char* address, const char* tag) {
    rows.addRow(address);
    rows.setCell(rows.lastIndex(), 1, tag);
  }

  // Column 1 is the Tag, column 5 Identification and column 6 Value, as the tests' setCell calls
  // use them.
  platform::ListModel rows{{"Address", "Tag", "Type", "Count", "Value/Offset", "Identification", "Value"}};
  int redrawRequests = 0;
  // Declared after rows and redrawRequests because its constructor takes both; the callback only
  // counts requests.
  ListTableModel model{rows, [this] { ++redrawRequests; }};
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ListTableModelTest, ViewsLearnOfNewRowsOnlyWhenTheyCatchUp) {
  addRow("0000", "0100");
  addRow("000C", "0101");
  rows.redraw();
  EXPECT_EQ(redrawRequests, 1);
  EXPECT_EQ(model.rowCount(), 0) << "a redraw request alone must cost the views nothing";
  EXPECT_TRUE(model.behind());

  model.catchUp();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_FALSE(model.behind());
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("0101"));
}

TEST_F(ListTableModelTest, WhileRowsAreComingViewsLearnOfTheFirstScreensAndOfTheRestInOneGo) {
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  const auto addRows = [&](int count) {
    for (int i = 0; i < count; ++i)
      rows.addRow("0");
  };
  addRows(100);
  model.catchUp(ListTableModel::Pace::FirstRows);
  EXPECT_EQ(model.rowCount(), 100);
  // The total is now 100 plus kFirstRows, so the next paced catchUp fills exactly up to the cap
  // with a second insertion.
  addRows(ListTableModel::kFirstRows);
  model.catchUp(ListTableModel::Pace::FirstRows);
  EXPECT_EQ(model.rowCount(), ListTableModel::kFirstRows) << "the first screens show while rows come";
  addRows(50'000);
  model.catchUp(ListTableModel::Pace::FirstRows);
  EXPECT_EQ(model.rowCount(), ListTableModel::kFirstRows);
  EXPECT_TRUE(model.behind());
  EXPECT_EQ(inserted.count(), 2);
  EXPECT_EQ(reset.count(), 0);

  // The default pace publishes all remaining rows in one rowsInserted rather than a model reset.
  model.catchUp();
  EXPECT_EQ(model.rowCount(), rows.rowCount()) << "once the rows stop coming, every row";
  EXPECT_FALSE(model.behind());
  EXPECT_EQ(inserted.count(), 3) << "the rest comes in one go";
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(model.data(model.index(rows.lastIndex(), 0)).toString(), QStringLiteral("0"));

  addRows(10);
  model.catchUp();
  EXPECT_EQ(inserted.count(), 4) << "a few more rows are inserted as usual";
  EXPECT_EQ(reset.count(), 0);
}

TEST_F(ListTableModelTest, CatchingUpRefreshesTheRowThatWasLastBefore) {
  rows.addRow("0000");
  model.catchUp();
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // The listing writes the last row's cells after it has asked for the row to be shown.
  rows.setCell(0, 5, "ImageWidth");
  rows.addRow("000C");
  model.catchUp();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 0);
  // The refresh spans the whole row, from column 0 to the last column, 6.
  EXPECT_EQ(changed.first().at(1).toModelIndex().column(), 6);
  EXPECT_EQ(model.data(model.index(0, 5)).toString(), QStringLiteral("ImageWidth"));
}

TEST_F(ListTableModelTest, ACatchUpWithoutNewRowsRefreshesTheLastRow) {
  rows.addRow("0000");
  rows.addRow("000C");
  model.catchUp();
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  rows.setCell(1, 6, "640");
  model.catchUp();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
  EXPECT_EQ(model.data(model.index(1, 6)).toString(), QStringLiteral("640"));
}

TEST_F(ListTableModelTest, ClearingTheRowsEmptiesTheViewsAtOnce) {
  addRow("0000", "0100");
  model.catchUp();
  // Removal reaches the views with no catchUp.
  rows.removeAllRows();
  EXPECT_EQ(model.rowCount(), 0) << "views must never ask for rows that are gone";
  addRow("0000", "0110");
  model.catchUp();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("0110"));
}

TEST_F(ListTableModelTest, ShowsHeadersAndCellsAsDisplayText) {
  rows.addRow("0000");
  rows.setCell(0, 6, "Caf\xE9\tbar");
  model.catchUp();
  EXPECT_EQ(model.columnCount(), 7);
  EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Value/Offset"));
  // The expected text shows byte E9 as U+00E9 and the tab as a backslash followed by t.
  EXPECT_EQ(model.data(model.index(0, 6)).toString(), QStringLiteral("Caf\u00E9\\tbar"));
  // No EditRole value, so cells are display-only.
  EXPECT_FALSE(model.data(model.index(0, 6), Qt::EditRole).isValid());
}

} // namespace
