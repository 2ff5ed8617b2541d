// Entries whose counts ask for far more text than anyone can read: the reader's text stops at its
// bound and says how much there was, and the reader reads no further than the text needs.
#include "entry_reader/FieldType.h"
#include "entry_reader/ReadTag.h"
#include "entry_reader/ValueTextLimit.h"
#include "platform/core/ByteStream.h"
#include "support/TiffBuilder.h"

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

class ValueTextBoundTest : public ::testing::TestWithParam<ByteOrder> {};
INSTANTIATE_TEST_SUITE_P(BothOrders, ValueTextBoundTest, ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) { return info.param == ByteOrder::Little ? "Little" : "Big"; });

TEST_P(ValueTextBoundTest, TextsStopAtTheBoundWithTheirLengthInAll) {
  // 200,000 letters without a zero byte: a real file, every byte there.
  const std::vector<std::uint8_t> letters(200'000, 'A');
  const Outcome cut = readFrom(GetParam(), {270, entry_reader::kAscii, 200'000, kDataAt}, letters, 0);
  ASSERT_FALSE(cut.failed);
  EXPECT_EQ(cut.result.valueText, std::string(kMaxValueTextBytes, 'A') + "\u2026 (200,000 bytes in all)");
  EXPECT_LT(cut.bytesRead, 2 * kMaxValueTextBytes);

  // A text that ends right at the bound is whole and has no mark.
  std::vector<std::uint8_t> exact(kMaxValueTextBytes, 'B');
  exact.push_back(0);
  const Outcome whole = readFrom(GetParam(), {270, entry_reader::kAscii, 100'000, kDataAt}, exact, 100'000 + kDataAt);
  ASSERT_FALSE(whole.failed);
  EXPECT_EQ(whole.result.valueText, std::string(kMaxValueTextBytes, 'B'));
}

TEST_P(ValueTextBoundTest, SubjectAreaOfFiftyMillionValuesIsCutAndMarked) {
  const Outcome o = readFrom(GetParam(), {0x9214, entry_reader::kShort, 50'000'000, kDataAt}, {}, 200'000'000);
  ASSERT_FALSE(o.failed);
  EXPECT_TRUE(o.result.valueText.starts_with("0,0,0,")) << o.result.valueText.substr(0, 20);
  EXPECT_TRUE(o.result.valueText.ends_with(",0\u2026 (50,000,000 values in all)"))
      << o.result.valueText.substr(o.result.valueText.size() - 40);
  EXPECT_LT(o.result.valueText.size(), kMaxValueTextBytes + 64);
  EXPECT_LT(o.bytesRead, 2 * kMaxValueTextBytes);
}

TEST_P(ValueTextBoundTest, RationalListOfAGigabyteIsCutButKeepsTheLastQuotient) {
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

TEST_P(ValueTextBoundTest, CountsPastTheEndStillFailAtOnce) {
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
