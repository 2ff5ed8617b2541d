#include "platform/core/ListModel.h"
#include "platform/core/PlatformErrors.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

using platform::CellValue;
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

// Rows before the last are packed as they were listed: a write to one is refused, and the refusal
// changes no cell, neither of that row nor of the last one, which still takes cells.
struct EarlierRowCase {
  std::string name;
  int rows;
  std::int64_t row;
  friend void PrintTo(const EarlierRowCase& c, std::ostream* os) { *os << c.name; }
};

class EarlierRowTest : public ::testing::TestWithParam<EarlierRowCase> {};

TEST_P(EarlierRowTest, AWriteToAnEarlierRowIsRefusedAndChangesNothing) {
  const auto text = [](std::int64_t row, int column) { return std::to_string(row) + ":" + std::to_string(column); };
  ListModel list;
  for (int r = 0; r < GetParam().rows; ++r) {
    list.addRow(text(r, 0));
    for (int c = 1; c < ListModel::kColumns; ++c)
      list.setCell(list.lastIndex(), c, text(r, c));
  }
  const std::int64_t row = GetParam().row;
  const std::int64_t last = list.lastIndex();
  for (int c = 0; c < ListModel::kColumns; ++c) {
    EXPECT_THROW(list.setCell(row, c, "changed"), platform::OutOfBoundsException) << "column " << c;
    EXPECT_THROW(list.setCell(row, c, CellValue::hex(0xFFFF, 8)), platform::OutOfBoundsException) << "column " << c;
  }
  for (const std::int64_t kept : {row, last})
    for (int c = 0; c < ListModel::kColumns; ++c)
      EXPECT_EQ(list.cell(kept, c), text(kept, c)) << "row " << kept << " column " << c;
  list.setCell(last, 3, "last");
  EXPECT_EQ(list.cell(last, 3), "last");
  EXPECT_EQ(list.cell(row, 3), text(row, 3));
}

INSTANTIATE_TEST_SUITE_P(Rows, EarlierRowTest,
                         ::testing::Values(EarlierRowCase{"FirstOfTwo", 2, 0},
                                           EarlierRowCase{"JustBeforeTheLast", 40, 38},
                                           EarlierRowCase{"FirstOfItsGroup", 40, 16},
                                           EarlierRowCase{"FarBackInAnEarlierChunk", 20'000, 5}),
                         [](const auto& info) { return info.param.name; });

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

TEST(ListModelTest, ManyRowsKeepTheirCellsThroughClearing) {
  // Filled the way a listing fills it, across many chunks, some rows with a longer cell.
  const int rows = 60'000;
  auto text = [](int row, int column) { return std::to_string(row) + ":" + std::to_string(column); };
  ListModel list;
  for (int r = 0; r < rows; ++r) {
    list.addRow(text(r, 0));
    for (int c = 1; c < ListModel::kColumns; ++c)
      list.setCell(list.lastIndex(), c, (r % 997 == 0 && c == 3 ? std::string(200, 'x') : "") + text(r, c));
  }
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
  // The text is read from the rows while the last row is written: from that row itself, or from a
  // packed one.
  ListModel list;
  list.addRow("first");
  list.setCell(0, 1, "one");
  list.addRow("second");
  list.setCell(1, 1, "two");
  list.setCell(1, 0, list.cell(1, 1)); // from itself, shorter
  list.setCell(1, 6, list.cell(1, 0)); // from itself, after the cell it reads
  list.setCell(1, 3, list.cell(0, 0)); // from a packed row
  EXPECT_EQ(list.cell(1, 0), "two");
  EXPECT_EQ(list.cell(1, 6), "two");
  EXPECT_EQ(list.cell(1, 3), "first");
  EXPECT_EQ(list.cell(0, 0), "first");
  EXPECT_EQ(list.cell(0, 1), "one");
  EXPECT_EQ(list.cell(0, 2), "");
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

// Names with the lifetime of the built-in tables, which the list keeps by reference.
const std::vector<std::string>& staticNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (int i = 0; i < 200; ++i)
      made.push_back("Name " + std::to_string(i));
    return made;
  }();
  return names;
}

// A cell value and the text it reads back as. A cell's kind, and a number, a length or a name's index
// below 31, share its first packed byte; larger ones follow it in a form whose length steps at 128.
struct RoundTripCase {
  std::string name;
  CellValue value;
  std::string text;
  int namesBefore = 0; // dictionary names that the list has met before, fixing the index of this one
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

RoundTripCase nameCase(const std::string& caseName, int index) {
  return {caseName, CellValue::staticText(staticNames()[static_cast<std::size_t>(index)]),
          staticNames()[static_cast<std::size_t>(index)], index};
}

RoundTripCase textCase(const std::string& caseName, std::size_t length) {
  static std::deque<std::string> texts; // the values refer to them until the suite has run
  texts.push_back(std::string(length, 't'));
  return {caseName, CellValue::text(texts.back()), texts.back()};
}

constexpr std::int64_t kMinDecimal = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMaxDecimal = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kMaxHex = std::numeric_limits<std::uint64_t>::max();
constexpr std::string_view kEveryKindOfByte("Caf\xE9\tbar\nbaz\0!", 14); // a zero byte too

class CellRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
  void expectRow(const ListModel& list, std::int64_t row) {
    std::string joined;
    for (int c = 0; c < ListModel::kColumns; ++c) {
      const std::string& expected = GetParam().text;
      EXPECT_EQ(list.cell(row, c), expected) << "column " << c;
      joined += (c == 0 ? "" : "\t") + expected;
    }
    std::string read;
    list.appendRow(read, row, '\t');
    EXPECT_EQ(read, joined);
  }
};

// Every column holds the value: read while its row is the one being listed, once it is packed, and
// after a write to the packed row was refused.
TEST_P(CellRoundTripTest, ReadsBackAsItsTextWhereverTheRowIsKept) {
  ListModel list;
  for (int i = 0; i < GetParam().namesBefore; ++i) {
    list.addRow("earlier");
    list.setCell(list.lastIndex(), 5, CellValue::staticText(staticNames()[static_cast<std::size_t>(i)]));
  }
  list.addRow(GetParam().value);
  const std::int64_t row = list.lastIndex();
  for (int c = 1; c < ListModel::kColumns; ++c)
    list.setCell(row, c, GetParam().value);
  {
    SCOPED_TRACE("the row being listed");
    expectRow(list, row);
  }
  list.addRow("after");
  {
    SCOPED_TRACE("packed");
    expectRow(list, row);
  }
  EXPECT_THROW(list.setCell(row, 3, "changed"), platform::OutOfBoundsException);
  {
    SCOPED_TRACE("packed, a write refused");
    expectRow(list, row);
  }
  EXPECT_EQ(list.cell(row + 1, 0), "after");
}

INSTANTIATE_TEST_SUITE_P(
    Values, CellRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Zero", CellValue::decimal(0), "0"},
        RoundTripCase{"MinusOne", CellValue::decimal(-1), "-1"},
        RoundTripCase{"NegativeDecimal", CellValue::decimal(-5), "-5"},
        RoundTripCase{"LargestDecimalInTheFirstByte", CellValue::decimal(15), "15"},
        RoundTripCase{"NegativeDecimalPastTheFirstByte", CellValue::decimal(-16), "-16"},
        RoundTripCase{"DecimalPastTheFirstByte", CellValue::decimal(16), "16"},
        RoundTripCase{"DecimalWithOneFollowingByte", CellValue::decimal(79), "79"},
        RoundTripCase{"NegativeDecimalWithTwoFollowingBytes", CellValue::decimal(-80), "-80"},
        RoundTripCase{"SmallestDecimal", CellValue::decimal(kMinDecimal), "-9223372036854775808"},
        RoundTripCase{"LargestDecimal", CellValue::decimal(kMaxDecimal), "9223372036854775807"},
        RoundTripCase{"HexZero", CellValue::hex(0), "0"},
        RoundTripCase{"LargestHexInTheFirstByte", CellValue::hex(30), "1E"},
        RoundTripCase{"HexPastTheFirstByte", CellValue::hex(31), "1F"},
        RoundTripCase{"HexWithOneFollowingByte", CellValue::hex(158), "9E"},
        RoundTripCase{"HexWithTwoFollowingBytes", CellValue::hex(159), "9F"},
        RoundTripCase{"LargestHex", CellValue::hex(kMaxHex), "FFFFFFFFFFFFFFFF"},
        RoundTripCase{"PaddedHex", CellValue::hex(0x86, 8), "00000086"},
        RoundTripCase{"PaddedHexZero", CellValue::hex(0, 4), "0000"},
        RoundTripCase{"PaddedHexInOneFollowingByte", CellValue::hex(0x7F, 2), "7F"},
        RoundTripCase{"PaddedHexInTwoFollowingBytes", CellValue::hex(0x80, 4), "0080"},
        RoundTripCase{"HexLongerThanItsPadding", CellValue::hex(0x12345, 4), "12345"},
        RoundTripCase{"HexPaddedToSixteenDigits", CellValue::hex(0xABC, 16), "0000000000000ABC"},
        RoundTripCase{"LargestPaddedHex", CellValue::hex(kMaxHex, 16), "FFFFFFFFFFFFFFFF"},
        nameCase("FirstName", 0), nameCase("LastNameInTheFirstByte", 30), nameCase("NamePastTheFirstByte", 31),
        nameCase("NameWithOneFollowingByte", 158), nameCase("NameWithTwoFollowingBytes", 159),
        RoundTripCase{"EmptyText", CellValue::text(""), ""},
        RoundTripCase{"TextOfEveryKindOfByte", CellValue::text(kEveryKindOfByte), std::string(kEveryKindOfByte)},
        textCase("LongestTextInTheFirstByte", 30), textCase("TextPastTheFirstByte", 31),
        textCase("TextWithOneFollowingByte", 158), textCase("TextWithTwoFollowingBytes", 159),
        textCase("LongestTextWithTwoFollowingBytes", 16'414), textCase("TextWithThreeFollowingBytes", 16'415)),
    [](const auto& info) { return testing_support::caseName(info.param.name); });

// The list keeps where it read last, to find the next row fast; emptying it must forget that place.
TEST(ListModelTest, RowsReadAfterTheListIsEmptiedAndFilledAgainAreTheNewOnes) {
  ListModel list;
  for (int r = 0; r < 100; ++r)
    list.addRow("old " + std::to_string(r) + std::string(300, 'o'));
  EXPECT_EQ(list.cell(40, 0).substr(0, 6), "old 40");
  EXPECT_EQ(list.cell(41, 0).substr(0, 6), "old 41");
  list.removeAllRows();
  for (int r = 0; r < 100; ++r)
    list.addRow("new " + std::to_string(r));
  EXPECT_EQ(list.cell(41, 0), "new 41");
  EXPECT_EQ(list.cell(42, 0), "new 42");
  EXPECT_EQ(list.cell(40, 0), "new 40");
}

TEST(ListModelTest, ARefusedCellLeavesTheListAsItWas) {
  ListModel list;
  list.addRow("0000");
  list.setCell(0, 1, CellValue::hex(0x4949, 4));
  list.addRow(CellValue::hex(8, 4));
  list.setCell(1, 3, CellValue::decimal(-3));
  list.setCell(1, 5, CellValue::staticText("First IFD offset"));
  const auto expectUnchanged = [&] {
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(0, 0), "0000");
    EXPECT_EQ(list.cell(0, 1), "4949");
    EXPECT_EQ(list.cell(1, 0), "0008");
    EXPECT_EQ(list.cell(1, 3), "-3");
    EXPECT_EQ(list.cell(1, 5), "First IFD offset");
    EXPECT_EQ(list.cell(1, 6), "");
  };
  const std::string tooLong(ListModel::kMaxCellBytes + 1, 'x');
  EXPECT_THROW(list.addRow(tooLong), platform::OutOfBoundsException);
  expectUnchanged();
  EXPECT_THROW(list.setCell(1, 6, tooLong), platform::OutOfBoundsException);
  EXPECT_THROW(list.setCell(0, 6, tooLong), platform::OutOfBoundsException);
  expectUnchanged();
  // Rows added afterwards follow the rows that were there, each once.
  list.addRow("next");
  list.addRow("last");
  EXPECT_EQ(list.rowCount(), 4);
  EXPECT_EQ(list.cell(1, 3), "-3");
  EXPECT_EQ(list.cell(1, 5), "First IFD offset");
  EXPECT_EQ(list.cell(2, 0), "next");
  EXPECT_EQ(list.cell(3, 0), "last");
}

} // namespace
