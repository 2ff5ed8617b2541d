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
  list.redraw(true);
  list.removeAllRows();
  EXPECT_EQ(list.lastIndex(), -1);
  EXPECT_EQ(observer.redraws, 1);
  EXPECT_EQ(observer.clears, 1);
}

} // namespace
