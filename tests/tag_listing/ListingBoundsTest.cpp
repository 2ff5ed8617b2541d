// What a whole listing may cost: each bound stops the run with its own message and keeps the rows,
// no bound stops a file whose every read is possible and modest, and hostile counts in files that
// claim gigabytes cost next to nothing.
#include "entry_reader/FieldType.h"
#include "entry_reader/ValueTextLimit.h"
#include "platform/core/PlatformErrors.h"
#include "support/Listing.h"
#include "tag_listing/ListingMessages.h"
#include "tag_listing/TiffListing.h"

#include <gtest/gtest.h>

using namespace testing_support;
using entry_reader::kAscii;
using tag_listing::ListingLimits;

namespace {

constexpr std::uint32_t kDirectoryAt = 8;
constexpr std::uint64_t kGiB = 1ull << 30;

// An Exif directory (whose walk checks no tag order) of `entries` "Date time original" entries that
// all show the same text of `textLength` bytes.
TiffBuilder sharedTextFile(int entries, std::uint32_t textLength) {
  constexpr std::uint32_t kExifAt = kDirectoryAt + 2 + 12 + 4;
  const std::uint32_t textAt = kExifAt + 2 + 12 * static_cast<std::uint32_t>(entries) + 4;
  const std::vector<Entry> list(static_cast<std::size_t>(entries), Entry{0x9003, kAscii, textLength, textAt});
  TiffBuilder b(ByteOrder::Little);
  b.header(kDirectoryAt).ifd(kDirectoryAt, {{0x8769, entry_reader::kLong, 1, kExifAt}}).ifd(kExifAt, list);
  b.text(textAt, std::string(textLength - 1, 'x') + '\0');
  return b;
}

std::unique_ptr<HeadlessWindow> listWithLimits(const TiffBuilder& builder, const ListingLimits& limits) {
  TempFile file = builder.write();
  auto window = std::make_unique<HeadlessWindow>();
  window->wlistfile = platform::FileReference(file.path());
  tag_listing::TiffListing(*window, limits).run();
  return window;
}

TEST(ListingBoundsTest, EachBoundStopsTheRunWithItsOwnMessageAndKeepsTheRows) {
  struct Case {
    const char* what;
    ListingLimits limits;
    std::string message;
  };
  ListingLimits rows, text, reading;
  rows.maxRows = 50;
  text.maxListBytes = 100'000;
  reading.maxReadBytes = 100'000;
  const Case cases[] = {
      {"rows", rows, "The list has reached 50 rows. Processing has stopped."},
      {"text", text, "The list has reached 0 MB of text. Processing has stopped."},
      {"reading", reading, "The listing has read 0 MB from the file. Processing has stopped."},
  };
  const TiffBuilder file = sharedTextFile(1'000, 1'000);
  for (const Case& c : cases) {
    const auto w = listWithLimits(file, c.limits);
    EXPECT_EQ(w->messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_TRUE(w->ReadFile->isClosed()) << c.what;
    // Stopped well before the end, the rows so far all there and whole.
    ASSERT_GT(w->list.rowCount(), 10) << c.what;
    EXPECT_LT(w->list.rowCount(), 1'000) << c.what;
    EXPECT_EQ(cell(*w, w->list.lastIndex(), kValueColumn), std::string(999, 'x')) << c.what;
  }
  EXPECT_EQ(tag_listing::tooManyRowsMessage(ListingLimits{}),
            "The list has reached 4,000,000 rows. Processing has stopped.");
  EXPECT_EQ(tag_listing::tooMuchTextMessage(ListingLimits{}),
            "The list has reached 256 MB of text. Processing has stopped.");
  EXPECT_EQ(tag_listing::tooMuchReadingMessage(ListingLimits{}),
            "The listing has read 512 MB from the file. Processing has stopped.");
}

TEST(ListingBoundsTest, AFileWhoseReadsAreAllPossibleAndModestListsToTheEnd) {
  // 1,500 entries sharing one 60,000-byte text: 90 MB of reading and of text, all of it shown.
  const auto w = listBytes(sharedTextFile(1'500, 60'000));
  EXPECT_TRUE(w->messages.empty());
  EXPECT_EQ(w->list.rowCount(), 3 + 2 + 1 + 1'500 + 1 + 1); // header, main head and pointer, Exif rows, ends
  EXPECT_EQ(cell(*w, w->list.lastIndex() - 2, kValueColumn), std::string(59'999, 'x'));
}

// Files that claim a gigabyte and hold a few hundred bytes: entries whose counts take every value
// the claim could hold, or more.
struct HostileCase {
  const char* what;
  std::vector<Entry> exif; // empty: the entries stand in the main directory
  std::vector<Entry> main;
  bool ends; // normally; otherwise with the stream's error, which reaches the caller
};

class HostileCountTest : public ::testing::TestWithParam<HostileCase> {};

constexpr std::uint32_t kDataAt = 4096;
constexpr auto kLargestRationalCount = static_cast<std::uint32_t>((kGiB - kDataAt) / 8);
constexpr auto kLargestShortCount = static_cast<std::uint32_t>((kGiB - kDataAt) / 2);

INSTANTIATE_TEST_SUITE_P(
    OneGigabyteClaims, HostileCountTest,
    ::testing::Values(
        HostileCase{"BitsPerSampleOfFourBillionShorts", {}, {{258, entry_reader::kShort, 0xFFFFFFFF, kDataAt}}, false},
        HostileCase{"ColorMatrixOfFourBillionRationals", {}, {{50721, entry_reader::kSRational, 0xFFFFFFFF, kDataAt}}, false},
        HostileCase{"ThreeExposureTimesOfAGigabyteEach",
                    {{33434, entry_reader::kRational, kLargestRationalCount, kDataAt},
                     {33434, entry_reader::kRational, kLargestRationalCount, kDataAt},
                     {33434, entry_reader::kRational, kLargestRationalCount, kDataAt}},
                    {},
                    true},
        HostileCase{"SubjectAreaOfAGigabyte", {{0x9214, entry_reader::kShort, kLargestShortCount, kDataAt}}, {}, true},
        HostileCase{"BitsPerSampleOfAGigabyte", {}, {{258, entry_reader::kShort, kLargestShortCount, kDataAt}}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_P(HostileCountTest, CostsNoMoreThanTheTextItShows) {
  const HostileCase& c = GetParam();
  TiffBuilder b(ByteOrder::Big);
  std::vector<Entry> main = c.main;
  if (!c.exif.empty()) {
    main.push_back({0x8769, entry_reader::kLong, 1, 200});
    b.ifd(200, c.exif);
  }
  b.header(kDirectoryAt).ifd(kDirectoryAt, main);
  TempFile file = b.write();
  file.extendTo(kGiB);
  HeadlessWindow w;
  w.wlistfile = platform::FileReference(file.path());
  if (c.ends) {
    w.ListTIFF();
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(cell(w, w.list.lastIndex(), kIdentificationColumn), "Next IFD offset");
    for (std::int64_t row = 0; row < w.list.rowCount(); ++row)
      EXPECT_LT(cell(w, row, kValueColumn).size(), entry_reader::kMaxValueTextBytes + 64) << row;
  } else {
    EXPECT_THROW(w.ListTIFF(), platform::IOException);
    EXPECT_EQ(cell(w, w.list.lastIndex(), kValueColumn), ""); // the entry whose values are not there
  }
  EXPECT_LT(w.ReadFile->bytesRead(), 16 * entry_reader::kMaxValueTextBytes);
}

} // namespace
