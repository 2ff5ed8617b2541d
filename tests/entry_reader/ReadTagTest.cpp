/*
 * Tests entry_reader::ReadTag in both byte orders, mostly through readEntry, which builds a file
 * holding one entry at kEntryAt plus any extra data and then reads that entry. Each test checks
 * which outputs a field type sets and which it leaves as they came in, with staleOutputs making a
 * missed write visible. Most tests also check that the stream ends 12 bytes past the entry.
 * Further tests cover reads that must fail, a call with no stream, and four entries read one after
 * another with a single result.
 */
#include "entry_reader/FieldType.h"
#include "support/EntryReading.h"
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;
using entry_reader::EntryResult;

namespace {

// Outputs that an entry does not set must still hold these afterwards.
EntryResult staleOutputs() { return EntryResult{1, 2, 3, 0x5A5A, "stale", 7.5}; }

// Each TEST_P runs once per byte order; little() picks the expected value where the order changes
// it.
class ReadTagTest : public ::testing::TestWithParam<ByteOrder> {
protected:
  ByteOrder order() const { return GetParam(); }
  bool little() const { return order() == ByteOrder::Little; }
};

// Names the two instances Little and Big in test output.
INSTANTIATE_TEST_SUITE_P(BothOrders, ReadTagTest, ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) { return info.param == ByteOrder::Little ? "Little" : "Big"; });

TEST_P(ReadTagTest, InlineIntegerTypesDecodeTheirValueField) {
  struct Case {
    const char* what;
    std::uint16_t type;
    std::uint32_t count;
    ValueField field;
    std::int64_t expected;
  };
  // Width and sign come from the type: LONG 0xFFFFFFFF stays 4294967295, SLONG gives -1, and SBYTE
  // takes only the first byte, so 0xFF gives -1. SHORT keeps the first half even when a count of 5
  // needs 10 bytes and the field would not hold them.
  const Case cases[] = {
      {"LONG all ones", entry_reader::kLong, 1, ValueField::u32(0xFFFFFFFF), 0xFFFFFFFF},
      {"SLONG all ones", entry_reader::kSLong, 1, ValueField::u32(0xFFFFFFFF), -1},
      {"SHORT FFFF", entry_reader::kShort, 1, ValueField::u16(0xFFFF, 7), 65535},
      {"SHORT count 2 keeps the first", entry_reader::kShort, 2, ValueField::u16(300, 400), 300},
      {"SHORT at an offset keeps the first half", entry_reader::kShort, 5, ValueField::u16(0x1234, 0x5678), 0x1234},
      {"SSHORT FFFF", entry_reader::kSShort, 1, ValueField::u16(0xFFFF, 1), -1},
      {"SBYTE FF", entry_reader::kSByte, 4, ValueField::bytes(0xFF, 1, 2, 3), -1},
      {"SBYTE 7F", entry_reader::kSByte, 1, ValueField::bytes(0x7F, 0xFF, 0xFF, 0xFF), 127},
      {"UNDEFINED", entry_reader::kUndefined, 4, ValueField::u32(0xCAFEBABE), 0xCAFEBABE},
  };
  for (const Case& c : cases) {
    // Tag 0x1234 with no extra data, starting from the stale outputs.
    const EntryRead read = readEntry(order(), {0x1234, c.type, c.count, c.field}, {}, staleOutputs());
    ASSERT_FALSE(read.failed) << c.what;
    EXPECT_EQ(read.result.tagNumber, 0x1234) << c.what;
    EXPECT_EQ(read.result.fieldType, c.type) << c.what;
    EXPECT_EQ(read.result.valueCount, c.count) << c.what;
    EXPECT_EQ(read.result.valueOffset, c.expected) << c.what;
    // Integer types must leave the text and the number as they found them.
    EXPECT_EQ(read.result.valueText, "stale") << c.what;
    EXPECT_EQ(read.result.valueNumber, 7.5) << c.what;
    // Two bytes of tag, two of type, four of count and four of value field.
    EXPECT_EQ(read.positionAfter, kEntryAt + 12) << c.what;
  }
}

TEST_P(ReadTagTest, ByteFieldIsTheWholeFieldInTheFilesOrder) {
  const EntryRead read = readEntry(order(), {0x1234, entry_reader::kByte, 4, ValueField::bytes(1, 2, 3, 4)});
  ASSERT_FALSE(read.failed);
  // Unlike SBYTE, BYTE with count 4 is the whole field as a 32-bit value: 1,2,3,4 gives 0x04030201
  // in little endian and 0x01020304 in big endian.
  EXPECT_EQ(read.result.valueOffset, little() ? 0x04030201 : 0x01020304);
}

TEST_P(ReadTagTest, AsciiTextInlineAndAtAnOffset) {
  struct Case {
    const char* what;
    std::uint32_t count;
    ValueField field;
    std::string stored; // at offset 100
    std::string expected;
  };
  // A count up to 4 reads the text from the field, and a larger count reads it at the field's
  // offset. The text ends at the first zero or at the count: count 2 over 'N',0 gives "N", and
  // count 6 over "abcdefgh" gives "abcdef". High and control bytes are kept unchanged.
  const Case cases[] = {
      {"two bytes inline", 2, ValueField::bytes('N', 0, 'x', 'y'), "", "N"},
      {"four bytes inline, no zero", 4, ValueField::bytes('A', 'B', 'C', 'D'), "", "ABCD"},
      {"count 0", 0, ValueField::bytes('A', 'B', 0, 0), "", ""},
      {"19 characters and a zero", 20, ValueField::u32(100), std::string("Nineteen characters") + '\0', "Nineteen characters"},
      {"zero after the fifth", 20, ValueField::u32(100), std::string("Canon\0EOS 350D\0\0\0\0\0\0", 20), "Canon"},
      {"no zero: the count ends it", 6, ValueField::u32(100), "abcdefgh", "abcdef"},
      {"bytes taken as they stand", 5, ValueField::u32(100), std::string("\xE9t\xE9\x01\0", 5), "\xE9t\xE9\x01"},
  };
  for (const Case& c : cases) {
    // Writes the stored text at 100 and makes the file at least 100 plus the text's length, so the
    // data is inside the file.
    const EntryRead read = readEntry(
        order(), {270, entry_reader::kAscii, c.count, c.field},
        [&](TiffBuilder& b) { b.text(100, c.stored).resize(std::max<std::size_t>(b.bytes().size(), 100 + c.stored.size())); },
        staleOutputs());
    ASSERT_FALSE(read.failed) << c.what;
    EXPECT_EQ(read.result.valueText, c.expected) << c.what;
    // ASCII sets only the text, so the number stays 7.5.
    EXPECT_EQ(read.result.valueNumber, 7.5) << c.what;
    EXPECT_EQ(read.positionAfter, kEntryAt + 12) << c.what;
  }
}

TEST_P(ReadTagTest, RationalListJoinsQuotientsAndKeepsTheLast) {
  const EntryRead read = readEntry(order(), {282, entry_reader::kRational, 3, ValueField::u32(100)},
                                   [](TiffBuilder& b) { b.u32s(100, {72, 1, 1, 3, 3000000000u, 1}); });
  ASSERT_FALSE(read.failed);
  // valueOffset keeps the field's offset and not a value.
  EXPECT_EQ(read.result.valueOffset, 100);
  // RATIONAL halves are unsigned: 3000000000/1 is positive.
  const std::string third = platform::realText(1.0 / 3.0);
  EXPECT_EQ(read.result.valueText, "72," + third + "," + platform::realText(3e9));
  // The number is the last quotient, not the first.
  EXPECT_EQ(read.result.valueNumber, 3e9);
  EXPECT_EQ(read.positionAfter, kEntryAt + 12);
}

TEST_P(ReadTagTest, RationalEdgeValues) {
  const EntryRead empty = readEntry(order(), {282, entry_reader::kRational, 0, ValueField::u32(100)}, {}, staleOutputs());
  ASSERT_FALSE(empty.failed);
  // With count 0 the text is set to empty, while the number keeps its stale value.
  EXPECT_EQ(empty.result.valueText, "");
  EXPECT_EQ(empty.result.valueNumber, 7.5);

  const EntryRead zero = readEntry(order(), {282, entry_reader::kRational, 2, ValueField::u32(100)},
                                   [](TiffBuilder& b) { b.u32s(100, {5, 0, 0, 0}); });
  ASSERT_FALSE(zero.failed);
  EXPECT_EQ(zero.result.valueText, "inf,nan");
  EXPECT_TRUE(std::isnan(zero.result.valueNumber));
}

TEST_P(ReadTagTest, SignedRationalReadsOneQuotientWhateverTheCount) {
  for (std::uint32_t count : {0u, 1u, 3u}) {
    // The first pair is 0xFFFFFFFF/2; read as signed, that is -1/2 = -0.5. The second pair, 9/1,
    // is never reached, even with a count of 3, and a count of 0 still reads one quotient.
    const EntryRead read = readEntry(order(), {0x9204, entry_reader::kSRational, count, ValueField::u32(100)},
                                     [](TiffBuilder& b) { b.u32s(100, {static_cast<std::uint32_t>(-1), 2, 9, 1}); },
                                     staleOutputs());
    ASSERT_FALSE(read.failed) << count;
    EXPECT_EQ(read.result.valueText, "-0.5") << count;
    EXPECT_EQ(read.result.valueNumber, -0.5) << count;
    EXPECT_EQ(read.result.valueOffset, 100) << count;
    EXPECT_EQ(read.positionAfter, kEntryAt + 12) << count;
  }
}

TEST_P(ReadTagTest, UndecodedTypesKeepTheirOwnFieldAndConsumeTwelveBytes) {
  // Types 0, 11, 12, 13, 16 and 65535 get no decoding: valueOffset is the raw field and the text
  // is untouched.
  for (std::uint16_t type : {0, 11, 12, 13, 16, 65535}) {
    const EntryRead read = readEntry(order(), {0x8769, type, 1, ValueField::u32(0x1A2)}, {}, staleOutputs());
    ASSERT_FALSE(read.failed) << type;
    EXPECT_EQ(read.result.fieldType, type);
    EXPECT_EQ(read.result.valueOffset, 0x1A2) << type;
    EXPECT_EQ(read.result.valueText, "stale") << type;
    EXPECT_EQ(read.positionAfter, kEntryAt + 12) << type;
  }
}

TEST_P(ReadTagTest, FailedReadsReportTrue) {
  struct Case {
    const char* what;
    Entry entry;
    std::function<void(TiffBuilder&)> data;
  };
  // Stored at kEntryAt + 9, the entry lacks 3 of its 12 bytes. A RATIONAL count of 0x40000000 asks
  // for 8 bytes each, 2^33 bytes in all.
  const Case cases[] = {
      {"entry cut short", {256, entry_reader::kLong, 1, 1}, [](TiffBuilder& b) { b.resize(kEntryAt + 9); }},
      {"ASCII data past the end", {270, entry_reader::kAscii, 10, ValueField::u32(5000)}, {}},
      {"ASCII count larger than the file", {270, entry_reader::kAscii, 0xFFFFFFFF, ValueField::u32(8)}, {}},
      {"RATIONAL list runs off the end", {282, entry_reader::kRational, 0x40000000, ValueField::u32(8)}, {}},
      {"SRATIONAL at a huge offset", {0x9204, entry_reader::kSRational, 1, ValueField::u32(0xFFFFFFF0)}, {}},
  };
  for (const Case& c : cases) {
    const EntryRead read = readEntry(order(), c.entry, c.data);
    EXPECT_TRUE(read.failed) << c.what;
  }
}

// Without a stream the call reports failure and leaves every output as it was.
TEST(ReadTagWithoutStreamTest, NoStreamIsAFailedReadThatChangesNothing) {
  EntryResult r = staleOutputs();
  EXPECT_TRUE(entry_reader::ReadTag(nullptr, r));
  EXPECT_EQ(r.tagNumber, 1);
  EXPECT_EQ(r.fieldType, 2);
  EXPECT_EQ(r.valueCount, 3);
  EXPECT_EQ(r.valueOffset, 0x5A5A);
  EXPECT_EQ(r.valueText, "stale");
  EXPECT_EQ(r.valueNumber, 7.5);
}

TEST(ReadTagSequenceTest, ConsecutiveEntriesReadFromTheRightPlaceAndKeepUnsetOutputs) {
  TiffBuilder b(ByteOrder::Big);
  // A big-endian file with its IFD at 8; the entries start at 10, after the two-byte count.
  b.header(8).ifd(8, {{270, entry_reader::kAscii, 12, ValueField::u32(200)},
                      {0x9999, 12, 1, ValueField::u32(0xDEADBEEF)}, // DOUBLE: not decoded
                      {256, entry_reader::kLong, 1, ValueField::u32(640)},
                      {282, entry_reader::kRational, 1, ValueField::u32(220)}});
  // The 11-character text with its zero at 200, and 300/1 at 220.
  b.text(200, std::string("Description", 11) + '\0').u32s(220, {300, 1});
  auto stream = platform::ByteStream::fromBytes(b.bytes());
  // Starts at the first entry, skipping the count.
  stream->setPosition(10);
  EntryResult r;
  std::vector<std::int64_t> tags;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(stream->position(), 10u + 12 * i);
    ASSERT_FALSE(entry_reader::ReadTag(stream.get(), r));
    tags.push_back(r.tagNumber);
    // The third entry is the LONG, 640; the text from the first entry survives because the same
    // result is reused.
    if (i == 2) {
      EXPECT_EQ(r.valueOffset, 640);
      EXPECT_EQ(r.valueText, "Description"); // LONG after ASCII leaves the text
    }
  }
  EXPECT_EQ(tags, (std::vector<std::int64_t>{270, 0x9999, 256, 282}));
  // The number comes from the last entry, the RATIONAL 300/1.
  EXPECT_EQ(r.valueNumber, 300.0);
  // Four entries of 12 bytes each: 10 + 48 = 58.
  EXPECT_EQ(stream->position(), 10u + 48);
  EXPECT_EQ(stream->readUInt32(), 0u); // the next-IFD offset follows
}

} // namespace
