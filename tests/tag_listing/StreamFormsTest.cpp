/*
 * Tests the three value forms, sampleBitsList, rationalList and firstRational. They are checked
 * first through a full listing, where each form's text lands in the value cell of its entry row,
 * and then called directly on an in-memory ByteStream with a PositionStack. The listing cases run
 * in both byte orders and check that the entry after the form's entry is still read whole. The
 * direct cases check the stream position and stack, yield counts, and a DamagedFileException for
 * counts or offsets the data cannot hold.
 */
#include "entry_reader/FieldType.h"
#include "platform/core/ByteStream.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformErrors.h"
#include "support/HeadlessWindow.h"
#include "support/TiffBuilder.h"
#include "support/YieldCounter.h"
#include "tag_listing/StreamForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tag_listing;
using namespace testing_support;
using entry_reader::EntryResult;
using entry_reader::PositionStack;

namespace {

using entry_reader::kLong, entry_reader::kRational, entry_reader::kShort,
    entry_reader::kSRational;

// Offset where each case's out-of-field values are written.
constexpr std::uint32_t kData = 0x200;

// Builds expected text with the same realText formatter the listing uses, so expectations follow
// its number format. Values are joined with `separator`.
std::string reals(std::initializer_list<double> values, const std::string& separator) {
  std::string text;
  for (double v : values)
    text += (text.empty() ? "" : separator) + platform::realText(v);
  return text;
}

// ---- Through a listing: each form on the type it expects and on one it does not, in both byte
// orders, followed by an entry that must still be read from the byte after the form's entry ----

struct ListedCase {
  const char* what;
  Entry entry;
  std::vector<std::uint16_t> shorts; // data at kData, when the form reads 16-bit values
  std::vector<std::uint32_t> longs;  // data at kData, when it reads rationals
  // Expected text of the value cell (column 6) in the form's entry row.
  std::string value;
};

// Lists one directory at 8 holding the case's entry and a LONG entry 65001. That gives seven rows:
// three header rows, the head, two entries and the link.
void listAndCheck(const ListedCase& c, ByteOrder order) {
  const char* orderName = order == ByteOrder::Little ? " (little-endian)" : " (big-endian)";
  TiffBuilder b(order);
  b.header(8).ifd(8, {c.entry, {65001, kLong, 1, 0x12345678}});
  b.u16s(kData, c.shorts).u32s(kData, c.longs).u32(kData + 0x100, 0); // data, then room to spare

  TempFile file = b.write();
  HeadlessWindow w;
  w.wlistfile = platform::FileReference(file.path());
  w.ListTIFF();

  // `front()` is only streamed when the assertion fails, that is, when `messages` is non-empty.
  ASSERT_TRUE(w.messages.empty()) << c.what << orderName << ": " << w.messages.front();
  ASSERT_EQ(w.list.rowCount(), 7) << c.what << orderName;
  EXPECT_EQ(w.list.cell(4, 6), c.value) << c.what << orderName;
  // The next entry stands 12 bytes on and is read whole.
  EXPECT_EQ(w.list.cell(5, 0), "16") << c.what << orderName;
  EXPECT_EQ(w.list.cell(5, 1), "65001") << c.what << orderName;
  // Column 4 holds the second entry's value/offset field as eight hex digits.
  EXPECT_EQ(w.list.cell(5, 4), "12345678") << c.what << orderName;
  EXPECT_EQ(w.list.cell(6, 5), "Next IFD offset") << c.what << orderName;
}

TEST(StreamFormsTest, BitsPerSampleFromTheFieldOrAtTheOffset) {
  // With counts 1 and 2 the 16-bit values come from the entry's own field. From count 3 on they
  // are read at the offset. All are shown unsigned and joined by bare commas. A LONG-typed entry
  // is still read as 16-bit values.
  const ListedCase cases[] = {
      {"count 1", {258, kShort, 1, ValueField::u16(16)}, {}, {}, "16"},
      {"count 1, unsigned", {258, kShort, 1, ValueField::u16(0xFFFF)}, {}, {}, "65535"},
      {"count 2", {258, kShort, 2, ValueField::u16(8, 16)}, {}, {}, "8,16"},
      {"count 2, unsigned", {258, kShort, 2, ValueField::u16(0xFFFF, 12)}, {}, {}, "65535,12"},
      {"count 3 at the offset", {258, kShort, 3, kData}, {8, 8, 8}, {}, "8,8,8"},
      {"list, unsigned", {258, kShort, 4, kData}, {16, 0xFFFF, 0x8000, 1}, {}, "16,65535,32768,1"},
      {"count 0", {258, kShort, 0, kData}, {}, {}, ""},
      {"LONG entry at the offset", {258, kLong, 3, kData}, {10, 12, 14}, {}, "10,12,14"},
  };
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big})
    for (const ListedCase& c : cases)
      listAndCheck(c, order);
}

TEST(StreamFormsTest, RationalListsShowEveryQuotientInFileOrder) {
  const ListedCase cases[] = {
      {"color matrix, 9 signed values",
       {50721, kSRational, 9, kData},
       {},
       {1, 2, 0xFFFFFFFF, 4, 3, 1, 0, 5, 7, 8, 0xFFFFFFF6, 4, 9, 3, 1, 3, 2, 1},
       reals({0.5, -0.25, 3, 0, 0.875, -2.5, 3, 1.0 / 3, 2}, ", ")},
      {"count 1", {50727, kSRational, 1, kData}, {}, {3, 4}, platform::realText(0.75)},
      {"signed numerator", {50727, kSRational, 1, kData}, {}, {0x80000000, 1}, platform::realText(-2147483648.0)},
      {"RATIONAL halves are unsigned",
       {50728, kRational, 2, kData},
       {},
       {1, 0x80000000, 0xFFFFFFFF, 1},
       reals({1.0 / 2147483648.0, 4294967295.0}, ", ")},
      {"count 0", {50728, kRational, 0, kData}, {}, {}, ""},
      {"zero denominator", {50729, kSRational, 2, kData}, {}, {1, 0, 1, 2}, reals({INFINITY, 0.5}, ", ")},
      // A SHORT entry's offset is its first 16-bit value; the halves there are read signed.
      {"SHORT entry", {50728, kShort, 2, ValueField::u16(kData)}, {}, {1, 2, 0xFFFFFFFF, 2}, reals({0.5, -0.5}, ", ")},
  };
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big})
    for (const ListedCase& c : cases)
      listAndCheck(c, order);
}

TEST(StreamFormsTest, FirstRationalShowsOneQuotientWhateverTheCount) {
  const ListedCase cases[] = {
      {"count 3", {50730, kSRational, 3, kData}, {}, {0xFFFFFFFD, 2, 5, 1, 7, 1}, platform::realText(-1.5)},
      {"count 1", {50731, kSRational, 1, kData}, {}, {1, 8}, platform::realText(0.125)},
      {"RATIONAL halves are unsigned", {50732, kRational, 1, kData}, {}, {3, 0x80000000},
       platform::realText(3.0 / 2147483648.0)},
      {"LONG entry, signed halves", {50734, kLong, 1, kData}, {}, {0xFFFFFFFF, 4}, platform::realText(-0.25)},
      {"zero denominator", {50734, kSRational, 1, kData}, {}, {0, 0}, platform::realText(std::nan(""))},
  };
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big})
    for (const ListedCase& c : cases)
      listAndCheck(c, order);
}

// ---- The forms called directly ----

using Form = std::string (*)(const EntryResult&, platform::ByteStream&, PositionStack&);

struct FormCall {
  const char* what;
  Form form;
  EntryResult entry;
};

// Wraps the builder's raw bytes without any listing, reading in the builder's byte order.
std::unique_ptr<platform::ByteStream> streamOver(const TiffBuilder& b) {
  auto stream = platform::ByteStream::fromBytes(b.bytes());
  stream->setLittleEndian(b.order() == ByteOrder::Little);
  return stream;
}

// Builds an entry result with tag 0 and the given type, count and offset.
EntryResult at(std::int64_t type, std::int64_t count, std::int64_t offset) {
  return EntryResult{0, type, count, offset, "", 0.0};
}

TEST(StreamFormsTest, FormsLeaveThePositionAndTheStackAsTheyFoundThem) {
  TiffBuilder b(ByteOrder::Big);
  b.u16s(kData, {8, 8, 8, 8}).u32s(kData + 8, {1, 2, 3, 4, 5, 6});
  const FormCall calls[] = {
      {"bits per sample at the offset", &sampleBitsList, at(kShort, 4, kData)},
      {"bits per sample in the field", &sampleBitsList, at(kShort, 2, 0x00080008)},
      {"bits per sample, count 0", &sampleBitsList, at(kShort, 0, kData)},
      {"rational list", &rationalList, at(kSRational, 3, kData + 8)},
      {"rational list, count 0", &rationalList, at(kRational, 0, kData + 8)},
      {"first rational", &firstRational, at(kRational, 3, kData + 8)},
  };
  for (const FormCall& c : calls) {
    auto stream = streamOver(b);
    PositionStack stack;
    // Pushing the walk's position 22 leaves the stream there. Each form must pop whatever it
    // pushes and return the stream to 22, and the later pop must then restore 0.
    stack.pushAndSeek(*stream, 22); // a walk's own saved position, under the form's
    c.form(c.entry, *stream, stack);
    EXPECT_EQ(stream->position(), 22u) << c.what;
    ASSERT_EQ(stack.size(), 1u) << c.what;
    stack.pop(*stream);
    EXPECT_EQ(stream->position(), 0u) << c.what;
  }
}

// YieldCounter counts the yield-point passes made while it exists. A form yields once per value it
// reads from the stream and never for values taken from the entry's own field.
TEST(StreamFormsTest, ListsPassTheYieldPointOncePerValueRead) {
  TiffBuilder b(ByteOrder::Little);
  b.u16s(kData, {1, 2, 3}).u32s(kData + 8, {1, 2, 3, 4, 5, 6, 7, 8});
  const struct {
    FormCall call;
    int yields;
  } cases[] = {
      {{"bits per sample at the offset", &sampleBitsList, at(kShort, 3, kData)}, 3},
      {{"bits per sample in the field", &sampleBitsList, at(kShort, 2, 0x00080008)}, 0},
      {{"rational list", &rationalList, at(kSRational, 4, kData + 8)}, 4},
  };
  for (const auto& c : cases) {
    auto stream = streamOver(b);
    PositionStack stack;
    YieldCounter counter;
    c.call.form(c.call.entry, *stream, stack);
    EXPECT_EQ(counter.yields, c.yields) << c.call.what;
  }
}

TEST(StreamFormsTest, CountsPastTheEndFailAsADamagedFileBeforeReadingAnyValue) {
  // A count the file cannot hold costs nothing: no value is read, however large the count. The
  // user is told the file is damaged, not that reading it failed.
  TiffBuilder b(ByteOrder::Little);
  // The data ends at kData + 11, so six shorts (12 bytes) do not fit. A rational at kData + 8 has
  // only 3 of its 8 bytes.
  b.u16s(kData, {1, 2, 3, 4, 5}).u8(kData + 10, 0x77); // five 16-bit values, then one odd byte
  const FormCall cases[] = {
      {"bits per sample, huge count", &sampleBitsList, at(kShort, 0xFFFFFFFF, kData)},
      {"bits per sample, one too many", &sampleBitsList, at(kShort, 6, kData)},
      {"rational list, huge count", &rationalList, at(kSRational, 0xFFFFFFFF, kData)},
      {"rational list, offset past the end", &rationalList, at(kRational, 2, 0x10000)},
      {"rational list, negative offset", &rationalList, at(kSRational, 1, -8)},
      {"first rational, offset past the end", &firstRational, at(kRational, 1, kData + 8)},
  };
  for (const FormCall& c : cases) {
    auto stream = streamOver(b);
    PositionStack stack;
    YieldCounter counter;
    EXPECT_THROW(c.form(c.entry, *stream, stack), platform::DamagedFileException) << c.what;
    // Zero yields shows the check failed before any value was read.
    EXPECT_EQ(counter.yields, 0) << c.what;
  }
}

} // namespace
