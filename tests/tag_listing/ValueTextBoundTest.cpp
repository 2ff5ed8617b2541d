// Entries whose counts ask for more text than anyone can read: the text stops at its bound and says
// how much there was, and no more is read than the text needs; in the reader's own texts and lists
// and in the listing's forms that read lists themselves.
#include "entry_reader/FieldType.h"
#include "entry_reader/ReadTag.h"
#include "entry_reader/ValueTextLimit.h"
#include "platform/core/ByteStream.h"
#include "support/TiffBuilder.h"
#include "support/YieldCounter.h"
#include "tag_listing/StreamForms.h"

#include <gtest/gtest.h>

using namespace testing_support;
using entry_reader::EntryResult;
using entry_reader::kMaxValueTextBytes;

namespace {

constexpr std::uint64_t kEntryAt = 10;
constexpr std::uint32_t kDataAt = 64;
constexpr std::uint64_t kGiB = 1ull << 30;

struct Outcome {
  bool failed;
  EntryResult result;
  std::uint64_t bytesRead;
};

// Reads the one entry of a file that holds `data` at kDataAt and claims `length` bytes in all.
Outcome readFrom(ByteOrder order, const Entry& entry, const std::vector<std::uint8_t>& data, std::uint64_t length) {
  TiffBuilder builder(order);
  builder.header(8).ifd(8, {entry}).raw(kDataAt, data);
  TempFile file = builder.write();
  if (length > builder.bytes().size())
    file.extendTo(length);
  auto stream = platform::ByteStream::openReadOnly(platform::FileReference(file.path()));
  stream->setLittleEndian(order == ByteOrder::Little);
  stream->setPosition(kEntryAt);
  Outcome outcome{false, {}, 0};
  outcome.failed = entry_reader::ReadTag(stream.get(), outcome.result);
  outcome.bytesRead = stream->bytesRead();
  if (!outcome.failed) {
    EXPECT_EQ(stream->position(), kEntryAt + 12);
  }
  return outcome;
}

const char* orderName(ByteOrder order) { return order == ByteOrder::Little ? "Little" : "Big"; }

// ---- Every form that reads a list or a text at an offset, at a count the file holds in full ----

using Form = std::string (*)(const EntryResult&, platform::ByteStream&, entry_reader::PositionStack&);

struct BoundCase {
  const char* what;
  Entry entry;
  // Stored at kDataAt in the file's byte order: 16-bit values, 32-bit values or bytes.
  std::vector<std::uint16_t> shorts;
  std::vector<std::uint32_t> longs;
  std::string bytes;
  Form form; // the listing's form run on the entry the reader read, or null for the reader's own text
  // The text expected: prefix, then `item` `shown` times joined by `separator`, then the mark.
  std::string prefix;
  std::string item;
  std::string separator;
  std::uint64_t shown;
  std::string mark;
};

std::string expectedText(const BoundCase& c) {
  std::string text = c.prefix;
  for (std::uint64_t i = 0; i < c.shown; ++i)
    text += (i == 0 ? "" : c.separator) + c.item;
  return text + c.mark;
}

TEST(ValueTextBoundTest, EveryListAndTextStopsAtTheBoundWithItsCountInAll) {
  using namespace entry_reader;
  // Counts far past what the text shows, so that reading them all would show in the bytes read.
  constexpr std::uint32_t kShorts = 200'000, kRationals = 100'000, kBytes = 200'000;
  // 258 and 258/4 read as other numbers in the other byte order.
  const std::vector<std::uint16_t> shorts(kShorts, 258);
  std::vector<std::uint32_t> rationals;
  for (std::uint32_t i = 0; i < kRationals; ++i)
    rationals.insert(rationals.end(), {258, 4});
  const BoundCase cases[] = {
      // "258," per value: the text passes 65,536 bytes with its 16,385th value.
      {"bits per sample", {258, kShort, kShorts, kDataAt}, shorts, {}, "", &tag_listing::sampleBitsList,
       "", "258", ",", 16'385, "\u2026 (200,000 values in all)"},
      {"subject area", {0x9214, kShort, kShorts, kDataAt}, shorts, {}, "", nullptr,
       "", "258", ",", 16'385, "\u2026 (200,000 values in all)"},
      // "64.5," per value: 13,108 values make 65,539 bytes.
      {"the reader's rational list", {33434, kRational, kRationals, kDataAt}, {}, rationals, "", nullptr,
       "", "64.5", ",", 13'108, "\u2026 (100,000 values in all)"},
      // "64.5, " per value: 10,923 values make exactly 65,536 bytes, and no more follow.
      {"the dictionary's rational list", {50721, kSRational, kRationals, kDataAt}, {}, rationals, "",
       &tag_listing::rationalList, "", "64.5", ", ", 10'923, "\u2026 (100,000 values in all)"},
      {"ASCII", {270, kAscii, kBytes, kDataAt}, {}, {}, std::string(kBytes, 'A'), nullptr,
       "", "A", "", kMaxValueTextBytes, "\u2026 (200,000 bytes in all)"},
      // The comment's bytes are those after its 8-byte character code.
      {"user comment", {0x9286, kUndefined, kBytes + 8, kDataAt}, {}, {},
       std::string("ASCII\0\0\0", 8) + std::string(kBytes, 'C'), nullptr,
       "ASCII: ", "C", "", kMaxValueTextBytes, "\u2026 (200,000 bytes in all)"},
  };
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    for (const BoundCase& c : cases) {
      TiffBuilder b(order);
      b.header(8).ifd(8, {c.entry}).u16s(kDataAt, c.shorts).u32s(kDataAt, c.longs).text(kDataAt, c.bytes);
      auto stream = platform::ByteStream::fromBytes(b.bytes());
      stream->setLittleEndian(order == ByteOrder::Little);
      stream->setPosition(kEntryAt);

      EntryResult entry;
      bool failed = false;
      std::string text;
      entry_reader::PositionStack stack;
      int yields = 0;
      {
        const YieldCounter counter;
        failed = ReadTag(stream.get(), entry);
        text = entry.valueText;
        if (!failed && c.form)
          text = c.form(entry, *stream, stack);
        yields = counter.yields;
      }

      ASSERT_FALSE(failed) << c.what << ", " << orderName(order);
      EXPECT_EQ(text, expectedText(c)) << c.what << ", " << orderName(order) << ": ..."
                                       << text.substr(text.size() - std::min<std::size_t>(text.size(), 40));
      EXPECT_EQ(stream->position(), kEntryAt + 12) << c.what << ", " << orderName(order);
      EXPECT_EQ(stack.size(), 0u) << c.what << ", " << orderName(order);
      EXPECT_LT(stream->bytesRead(), 2 * kMaxValueTextBytes) << c.what << ", " << orderName(order);
      if (c.mark.find("values") != std::string::npos) { // a list passes the yield point once per value
        EXPECT_EQ(yields, static_cast<int>(c.shown)) << c.what << ", " << orderName(order);
      }
    }
  }
}

// ---- The reader's own bounds, in both byte orders ----

class ReaderTextBoundTest : public ::testing::TestWithParam<ByteOrder> {};
INSTANTIATE_TEST_SUITE_P(BothOrders, ReaderTextBoundTest, ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) { return orderName(info.param); });

TEST_P(ReaderTextBoundTest, ATextEndingRightAtTheBoundIsWholeAndUnmarked) {
  std::vector<std::uint8_t> exact(kMaxValueTextBytes, 'B');
  exact.push_back(0);
  const Outcome whole = readFrom(GetParam(), {270, entry_reader::kAscii, 100'000, kDataAt}, exact, 100'000 + kDataAt);
  ASSERT_FALSE(whole.failed);
  EXPECT_EQ(whole.result.valueText, std::string(kMaxValueTextBytes, 'B'));
}

TEST_P(ReaderTextBoundTest, RationalListOfAGigabyteIsCutButKeepsTheLastQuotient) {
  // Every rational the file holds after kDataAt, the last one 1/4 and all others 0/0.
  const std::uint64_t count = (kGiB - kDataAt) / 8;
  TiffBuilder builder(GetParam());
  builder.header(8).ifd(8, {{33434, entry_reader::kRational, static_cast<std::uint32_t>(count), kDataAt}});
  TempFile file = builder.write();
  file.extendTo(kGiB);
  TiffBuilder last(GetParam());
  last.u32s(0, {1, 4});
  file.writeAt(kDataAt + (count - 1) * 8, last.bytes());

  auto stream = platform::ByteStream::openReadOnly(platform::FileReference(file.path()));
  stream->setLittleEndian(GetParam() == ByteOrder::Little);
  stream->setPosition(kEntryAt);
  EntryResult result;
  ASSERT_FALSE(entry_reader::ReadTag(stream.get(), result));
  EXPECT_EQ(result.valueNumber, 0.25);
  EXPECT_TRUE(result.valueText.starts_with("nan,nan,"));
  EXPECT_TRUE(result.valueText.ends_with("nan\u2026 (134,217,720 values in all)"))
      << result.valueText.substr(result.valueText.size() - 40);
  EXPECT_LT(stream->bytesRead(), 4 * kMaxValueTextBytes);
  EXPECT_EQ(stream->position(), kEntryAt + 12);
}

TEST_P(ReaderTextBoundTest, CountsPastTheEndStillFailAtOnce) {
  // The count is held against the file before the bound is: a claim the file cannot hold fails.
  const Entry entries[] = {
      {270, entry_reader::kAscii, 0xFFFFFFFF, kDataAt},
      {0x9214, entry_reader::kShort, 0xFFFFFFFF, kDataAt},
      {33434, entry_reader::kRational, 0xFFFFFFFF, kDataAt},
  };
  for (const Entry& entry : entries) {
    const Outcome o = readFrom(GetParam(), entry, {}, kGiB);
    EXPECT_TRUE(o.failed) << entry.tag;
    EXPECT_LT(o.bytesRead, 64u) << entry.tag;
  }
}

} // namespace
