/*
 * Tests the tags for which ReadTag builds a special value text: version bytes, subject area,
 * subject location and user comment, each in both byte orders. It also checks that these tags,
 * given under another type, get the plain decoding, and that valueOffset keeps the raw field or
 * the data offset alongside the text.
 */
#include "entry_reader/FieldType.h"
#include "support/EntryReading.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace entry_reader;

namespace {

class TagRenderingTest : public ::testing::TestWithParam<ByteOrder> {
protected:
  ByteOrder order() const { return GetParam(); }
  bool little() const { return order() == ByteOrder::Little; }
  // The four field bytes as the 32-bit value in the stream's byte order. b4, or b1 in big endian,
  // is widened first so that a byte of 0x80 or more shifted by 24 cannot overflow int.
  std::int64_t whole(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4) const {
    return little() ? (b1 | b2 << 8 | b3 << 16 | std::int64_t{b4} << 24) : (std::int64_t{b1} << 24 | b2 << 16 | b3 << 8 | b4);
  }
};

INSTANTIATE_TEST_SUITE_P(BothOrders, TagRenderingTest, ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) { return info.param == ByteOrder::Little ? "Little" : "Big"; });

TEST_P(TagRenderingTest, VersionBytesReadTheSameInEitherOrder) {
  struct Case {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint8_t b[4];
    const char* text;
  };
  // As BYTE, 0xC612 gives each byte as a number joined by dots. As UNDEFINED, 0x9000 and 0xA000
  // give the first two characters, then the third, then the fourth, so "0220" becomes "02.2.0".
  // Unprintable bytes, such as 0 and 0xC8, are shown as '?'.
  const Case cases[] = {
      {0xC612, kByte, {1, 4, 0, 0}, "1.4.0.0"},
      {0xC612, kByte, {1, 2, 16, 0}, "1.2.16.0"},
      {0xC613, kByte, {1, 1, 0, 0}, "1.1"},
      {0x9000, kUndefined, {'0', '2', '2', '0'}, "02.2.0"},
      {0x9000, kUndefined, {'0', '2', '2', '1'}, "02.2.1"},
      {0xA000, kUndefined, {'0', '1', '0', '0'}, "01.0.0"},
      {0x9000, kUndefined, {'0', 0, '2', 0xC8}, "0?.2.?"}, // unprintable bytes stay visible
  };
  for (const Case& c : cases) {
    const EntryRead read =
        readEntry(order(), {c.tag, c.type, 4, ValueField::bytes(c.b[0], c.b[1], c.b[2], c.b[3])});
    ASSERT_FALSE(read.failed) << c.text;
    EXPECT_EQ(read.result.valueText, c.text);
    EXPECT_EQ(read.result.valueOffset, whole(c.b[0], c.b[1], c.b[2], c.b[3])) << c.text;
    EXPECT_EQ(read.positionAfter, kEntryAt + 12);
  }
}

TEST_P(TagRenderingTest, RenderingTagsUnderAnotherTypeTakeThePlainDecoding) {
  // 0xC612 as SHORT gives the first short, 1, and leaves the text alone; 0x9286 as LONG neither
  // fails nor writes text.
  const EntryRead asShort = readEntry(order(), {0xC612, kShort, 1, ValueField::u16(1, 4)}, {}, {0, 0, 0, 0, "kept", 0});
  EXPECT_EQ(asShort.result.valueOffset, 1);
  EXPECT_EQ(asShort.result.valueText, "kept");
  const EntryRead commentAsLong = readEntry(order(), {0x9286, kLong, 1, ValueField::u32(99999)}, {}, {0, 0, 0, 0, "kept", 0});
  EXPECT_FALSE(commentAsLong.failed);
  EXPECT_EQ(commentAsLong.result.valueText, "kept");
}

TEST_P(TagRenderingTest, BitsPerSampleKeepsTheWholeField) {
  const EntryRead one = readEntry(order(), {0x102, kShort, 1, ValueField::u16(8, 0)});
  // For 0x102, valueOffset is the whole 32-bit field, not the first short: u16(8, 0) gives 8 in
  // little endian and 8 × 65536 in big endian.
  EXPECT_EQ(one.result.valueOffset, little() ? 8 : 8 * 65536);
  const EntryRead three = readEntry(order(), {0x102, kShort, 3, ValueField::u32(300)});
  EXPECT_EQ(three.result.valueOffset, 300);
}

TEST_P(TagRenderingTest, SubjectAreaFromTheFieldOrAnOffset) {
  // Four shorts need 8 bytes, so they are read at offset 100. Two shorts fit in the field and are
  // read from it, and a count of 0xFFFFFFFF cannot fit the file, so the read fails.
  const EntryRead atOffset = readEntry(order(), {0x9214, kShort, 4, ValueField::u32(100)},
                                       [](TiffBuilder& b) { b.u16s(100, {100, 200, 300, 400}); });
  ASSERT_FALSE(atOffset.failed);
  EXPECT_EQ(atOffset.result.valueText, "100,200,300,400");
  EXPECT_EQ(atOffset.result.valueOffset, 100);
  EXPECT_EQ(atOffset.positionAfter, kEntryAt + 12);

  const EntryRead inField = readEntry(order(), {0x9214, kShort, 2, ValueField::u16(1024, 65535)});
  ASSERT_FALSE(inField.failed);
  EXPECT_EQ(inField.result.valueText, "1024,65535");

  const EntryRead tooMany = readEntry(order(), {0x9214, kShort, 0xFFFFFFFF, ValueField::u32(100)});
  EXPECT_TRUE(tooMany.failed);
}

TEST_P(TagRenderingTest, SubjectLocationShowsBothCoordinatesAndKeepsItsField) {
  const EntryRead read = readEntry(order(), {0xA214, kShort, 2, ValueField::u16(1024, 768)});
  ASSERT_FALSE(read.failed);
  // The two values are labelled, with two spaces before Y.
  EXPECT_EQ(read.result.valueText, "X: 1024,  Y: 768");
  EXPECT_EQ(read.result.valueOffset, little() ? (768 << 16 | 1024) : (1024 << 16 | 768));
}

TEST_P(TagRenderingTest, UserCommentWithItsCharacterCode) {
  struct Case {
    const char* what;
    std::uint32_t count;
    std::string stored;
    const char* text;
  };
  // The first 8 bytes are the code, up to its first zero, and the rest is the comment, which ends
  // at a zero or at the count. Eight zero bytes give "Undefined". Count 13 leaves 5 comment bytes,
  // so "ASCII: Hello". With no zero, the code is "ABCDEFGH" and the comment is "I".
  const Case cases[] = {
      {"undefined code", 20, std::string(8, '\0') + "Hello", "Undefined"},
      {"ASCII comment", 13, std::string("ASCII\0\0\0Hello, world", 20), "ASCII: Hello"},
      {"code only", 8, std::string("ASCII\0\0\0Hello", 13), "ASCII: "},
      {"comment cut by a zero", 16, std::string("UNICODE\0H\0e\0l\0l\0", 16), "UNICODE: H"},
      {"code without a zero", 9, std::string("ABCDEFGHI", 9), "ABCDEFGH: I"},
  };
  for (const Case& c : cases) {
    const EntryRead read = readEntry(order(), {0x9286, kUndefined, c.count, ValueField::u32(100)},
                                     [&](TiffBuilder& b) { b.text(100, c.stored); });
    ASSERT_FALSE(read.failed) << c.what;
    EXPECT_EQ(read.result.valueText, c.text) << c.what;
    EXPECT_EQ(read.result.valueOffset, 100) << c.what;
    EXPECT_EQ(read.positionAfter, kEntryAt + 12) << c.what;
  }
  // The code reads; the comment's count runs past the end of the file.
  const EntryRead pastEnd = readEntry(order(), {0x9286, kUndefined, 0xFFFFFFFF, ValueField::u32(100)},
                                      [](TiffBuilder& b) { b.text(100, std::string("ASCII\0\0\0Hello", 13)); });
  EXPECT_TRUE(pastEnd.failed);
  // Even when the read fails, the text keeps the code part that was read.
  EXPECT_EQ(pastEnd.result.valueText, "ASCII: ");
}

} // namespace
