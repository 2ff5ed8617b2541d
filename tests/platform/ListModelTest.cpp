#include "platform/core/ListModel.h"
#include "platform/core/PlatformErrors.h"

#include <gtest/gtest.h>

using platform::ListModel;

namespace {

struct CountingObserver : platform::ListModelObserver {
  int redraws = 0, clears = 0;
  void listRedrawRequested() override { ++redraws; }
  void listCleared() override { ++clears; }
};

TEST(ListModelTest, RowsKeepTheirCellsAsWritten) {
  ListModel list;
  EXPECT_EQ(list.lastIndex(), -1);
  list.addRow("0");
  list.setCell(0, 5, "Big Endian");
  list.setCell(0, 1, "4D4D");
  list.addRow("8");
  list.setCell(1, 6, std::string("a\0b", 3)); // bytes as they stand, zero included
  EXPECT_EQ(list.lastIndex(), 1);
  EXPECT_EQ(list.cell(0, 0), "0");
  EXPECT_EQ(list.cell(0, 1), "4D4D");
  EXPECT_EQ(list.cell(0, 2), "");
  EXPECT_EQ(list.cell(0, 5), "Big Endian");
  EXPECT_EQ(list.cell(1, 6), std::string_view("a\0b", 3));
  EXPECT_EQ(list.cell(1, 5), "");
}

TEST(ListModelTest, RewritingACellOfAnEarlierRowKeepsTheOthers) {
  ListModel list;
  list.addRow("A");
  list.setCell(0, 3, "three");
  list.addRow("B");
  list.setCell(1, 3, "other");
  list.setCell(0, 3, "a much longer text than before");
  list.setCell(0, 0, "");
  EXPECT_EQ(list.cell(0, 0), "");
  EXPECT_EQ(list.cell(0, 3), "a much longer text than before");
  EXPECT_EQ(list.cell(1, 0), "B");
  EXPECT_EQ(list.cell(1, 3), "other");
  list.setCell(1, 3, "o");
  EXPECT_EQ(list.cell(1, 3), "o");
}

TEST(ListModelTest, CellsOfEveryLengthReadBackAsWritten) {
  // Lengths around the one-byte and two-byte length forms, and a cell larger than a whole chunk.
  for (std::size_t length : {0u, 1u, 127u, 128u, 16'383u, 16'384u, 1'100'000u}) {
    ListModel list;
    list.addRow("before");
    list.addRow(std::string(length, 'a'));
    for (int c = 1; c < ListModel::kColumns; ++c)
      list.setCell(1, c, std::string(length, static_cast<char>('a' + c)));
    list.addRow("after");
    for (int c = 0; c < ListModel::kColumns; ++c)
      EXPECT_EQ(list.cell(1, c), std::string(length, static_cast<char>('a' + c))) << length << " column " << c;
    EXPECT_EQ(list.cell(0, 0), "before");
    EXPECT_EQ(list.cell(2, 0), "after");
    EXPECT_EQ(list.cell(2, 6), "");
  }
}

TEST(ListModelTest, ManyRowsKeepTheirCellsThroughRewritesAndClearing) {
  // Filled the way a listing fills it, across many chunks, then earlier rows rewritten longer.
  const int rows = 60'000;
  auto text = [](int row, int column) { return std::to_string(row) + ":" + std::to_string(column); };
  ListModel list;
  for (int r = 0; r < rows; ++r) {
    list.addRow(text(r, 0));
    for (int c = 1; c < ListModel::kColumns; ++c)
      list.setCell(list.lastIndex(), c, text(r, c));
  }
  for (int r = 0; r < rows; r += 997)
    list.setCell(r, 3, std::string(200, 'x') + text(r, 3));
  ASSERT_EQ(list.rowCount(), rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < ListModel::kColumns; ++c)
      ASSERT_EQ(list.cell(r, c), (r % 997 == 0 && c == 3 ? std::string(200, 'x') : "") + text(r, c))
          << "row " << r << " column " << c;

  // Backwards and in strides, too: no row may be found by way of the one read before it.
  for (int r = rows - 1; r >= 0; r -= 7)
    ASSERT_EQ(list.cell(r, 6), text(r, 6)) << "row " << r;
  for (int r = 5; r < rows; r += 4'999)
    ASSERT_EQ(list.cell(r, 0), text(r, 0)) << "row " << r;

  list.removeAllRows();
  EXPECT_EQ(list.rowCount(), 0);
  list.addRow("again");
  EXPECT_EQ(list.cell(0, 0), "again");
  EXPECT_EQ(list.cell(0, 1), "");
}

TEST(ListModelTest, ACellCanBeSetFromTheListsOwnCells) {
  // The text is read from the rows while the row it goes into is rewritten, in place or moved.
  ListModel list;
  list.addRow("first");
  list.setCell(0, 1, "one");
  list.addRow("second");
  list.setCell(1, 1, "two");
  list.setCell(1, 0, list.cell(1, 1)); // the last row, from itself, shorter
  list.setCell(1, 6, list.cell(1, 0)); // the last row, from itself, after the cell it reads
  list.setCell(0, 2, list.cell(0, 0)); // an earlier row, moved to the end
  list.setCell(1, 3, list.cell(0, 2)); // the last row, from a moved row
  EXPECT_EQ(list.cell(1, 0), "two");
  EXPECT_EQ(list.cell(1, 6), "two");
  EXPECT_EQ(list.cell(1, 3), "first");
  EXPECT_EQ(list.cell(0, 0), "first");
  EXPECT_EQ(list.cell(0, 1), "one");
  EXPECT_EQ(list.cell(0, 2), "first");
}

TEST(ListModelTest, OutsideIndexesRaiseOutOfBounds) {
  ListModel list;
  EXPECT_THROW(list.setCell(0, 0, "x"), platform::OutOfBoundsException);
  list.addRow("x");
  EXPECT_THROW(list.setCell(0, 7, "x"), platform::OutOfBoundsException);
  EXPECT_THROW(list.setCell(-1, 0, "x"), platform::OutOfBoundsException);
  EXPECT_THROW((void)list.cell(1, 0), platform::OutOfBoundsException);
}

TEST(ListModelTest, RemoveAllAndRedrawReachTheObserver) {
  ListModel list;
  CountingObserver observer;
  list.setObserver(&observer);
  list.addRow("x");
  list.redraw();
  list.removeAllRows();
  EXPECT_EQ(list.lastIndex(), -1);
  EXPECT_EQ(observer.redraws, 1);
  EXPECT_EQ(observer.clears, 1);
}

} // namespace
