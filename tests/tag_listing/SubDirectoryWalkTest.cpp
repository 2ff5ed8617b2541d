/*
 * Checks, in both byte orders, how the TIFF listing walks Exif and GPS sub-directories. Each
 * pointer entry's row is followed by the block it points at: a count row, one row per entry and an
 * End row, after which the main chain resumes. Each test builds a file with TiffBuilder, lists it
 * and compares rows by index. Further cases cover pointers that are not followed, failures that
 * stop the listing or throw, and the overall row limit.
 */
#include "entry_reader/FieldType.h"
#include "platform/core/PlatformErrors.h"
#include "support/Listing.h"
#include "tag_listing/ListingMessages.h"
#include "tag_listing/TiffListing.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace entry_reader;
using Rows = std::vector<std::string>;

namespace {

constexpr std::uint16_t kExifPointer = 0x8769;
constexpr std::uint16_t kGpsPointer = 0x8825;

class SubDirectoryWalkTest : public ::testing::TestWithParam<ByteOrder> {};
INSTANTIATE_TEST_SUITE_P(BothOrders, SubDirectoryWalkTest, ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) { return info.param == ByteOrder::Little ? "Little" : "Big"; });

TEST_P(SubDirectoryWalkTest, ExifAndGpsBlocksStandBelowTheirPointers) {
  TiffBuilder b(GetParam());
  // Main IFD at 8: a tag, the Exif pointer, the GPS pointer, a tag after them.
  b.header(8).ifd(8, {plain(260), plain(kExifPointer, 0x1A2), plain(kGpsPointer, 0x300), plain(0x9000)});
  // Sub-directory tags in descending order: walks check no order. Their next links are ignored.
  b.ifd(0x1A2, {plain(0x0101, 2), plain(0x0100, 0xFFFF)}, 0x400);
  b.ifd(0x300, {plain(31, 2), plain(32, 0x12345)}, 0x400);
  b.ifd(0x400, {plain(261)}, 0);
  const auto w = listBytes(b);
  ASSERT_TRUE(w->messages.empty());

  // Entries are 12 bytes after a 2-byte count, so with the main IFD at 8 the Exif pointer, the
  // second entry, sits at 8 + 2 + 12 = 0x16.
  EXPECT_EQ(row(*w, 5), (Rows{"16", "34665", "4", "1", "000001A2", "Exif IFD", ""}));
  EXPECT_EQ(row(*w, 6), (Rows{"1A2", "", "", "", "", "Number of tags", "2"}));
  EXPECT_EQ(row(*w, 7), (Rows{"1A4", "257", "4", "1", "00000002", "Unknown Exif tag", ""}));
  EXPECT_EQ(row(*w, 8), (Rows{"1B0", "256", "4", "1", "0000FFFF", "Unknown Exif tag", ""}));
  // The sub-directory's next link to 0x400 is not followed, so its End row comes right after its
  // last entry.
  EXPECT_EQ(row(*w, 9), (Rows{"", "", "", "", "", "End Exif IFD", ""}));
  EXPECT_EQ(row(*w, 10), (Rows{"22", "34853", "4", "1", "00000300", "GPS info IFD", ""}));
  EXPECT_EQ(row(*w, 11), (Rows{"300", "", "", "", "", "Number of tags", "2"}));
  EXPECT_EQ(row(*w, 12), (Rows{"302", "31", "4", "1", "2", "Unknown GPS tag", ""}));
  EXPECT_EQ(row(*w, 13), (Rows{"30E", "32", "4", "1", "12345", "Unknown GPS tag", ""}));
  EXPECT_EQ(row(*w, 14), (Rows{"", "", "", "", "", "End GPS IFD", ""}));
  // The main chain goes on right after the GPS pointer; an Exif tag there is unknown.
  EXPECT_EQ(row(*w, 15), (Rows{"2E", "36864", "4", "1", "00000001", "Unknown tag", ""}));
  EXPECT_EQ(cell(*w, 16, kIdentificationColumn), "Next IFD offset");
  // 17 rows in all: the directory at 0x400 and its tag 261 never appear, because both
  // sub-directories' next links are ignored.
  EXPECT_EQ(w->list.rowCount(), 17);
  for (std::int64_t i = 0; i < w->list.rowCount(); ++i)
    EXPECT_FALSE(w->isBadRow(i)) << i;
}

TEST_P(SubDirectoryWalkTest, EmptySubDirectoryAndPointersInsideAreNotFollowed) {
  TiffBuilder b(GetParam());
  // kExifPointer + 1 is an ordinary tag, so its value 0x200 is never walked.
  b.header(8).ifd(8, {plain(kExifPointer, 0x100), plain(kExifPointer + 1, 0x200)});
  b.ifd(0x100, {plain(kGpsPointer, 0x200), plain(kExifPointer, 0x100)});
  b.ifd(0x200, {}); // would list as a GPS block if it were followed
  const auto w = listBytes(b);
  // The pointer is the first entry here, so the count row of the block at 0x100 comes straight
  // after it.
  EXPECT_EQ(cell(*w, 5, kIdentificationColumn), "Number of tags");
  EXPECT_EQ(cell(*w, 6, kIdentificationColumn), "Unknown Exif tag");
  EXPECT_EQ(cell(*w, 7, kIdentificationColumn), "Unknown Exif tag");
  EXPECT_EQ(cell(*w, 8, kIdentificationColumn), "End Exif IFD");
  // Neither the GPS pointer inside the Exif block nor that block's pointer back to itself at 0x100
  // is walked.
  EXPECT_EQ(findRow(*w, "End GPS IFD"), -1);
}

TEST_P(SubDirectoryWalkTest, EveryPointerIsWalkedWithItsOwnBlock) {
  TiffBuilder b(GetParam());
  b.header(8).ifd(8, {plain(kExifPointer, 0x100)}, 0x40).ifd(0x40, {plain(kExifPointer, 0x100)}, 0);
  b.ifd(0x100, {});
  const auto w = listBytes(b);
  const std::int64_t first = findRow(*w, "End Exif IFD");
  ASSERT_GE(first, 0);
  // The same block at 0x100 is listed twice, once for each IFD in the chain that points at it.
  EXPECT_GT(findRow(*w, "End Exif IFD", first + 1), first);
  EXPECT_EQ(row(*w, 5), (Rows{"100", "", "", "", "", "Number of tags", "0"}));
}

TEST(SubDirectoryWalkFailureTest, ReadFailureInsideEitherWalkStopsTheWholeListing) {
  for (std::uint16_t pointer : {kExifPointer, kGpsPointer}) {
    TiffBuilder b(ByteOrder::Big);
    b.header(8).ifd(8, {plain(pointer, 0x100), plain(0x9999)});
    // The third entry claims 100 ASCII bytes at 0xFFFFFF00, past the file's end, so reading it
    // fails.
    b.ifd(0x100, {plain(1), plain(2), {3, kAscii, 100, ValueField::u32(0xFFFFFF00)}, plain(4)});
    const auto w = listBytes(b);
    ASSERT_EQ(w->messages, (std::vector<std::string>{std::string(tag_listing::kReadFailedMessage)}));
    // The entries sit at 0x102, 0x10E and 0x11A, so the last row holds only the failing third
    // entry's address.
    EXPECT_EQ(row(*w, w->list.lastIndex()), (Rows{"11A", "", "", "", "", "", ""}));
    EXPECT_EQ(findRow(*w, pointer == kExifPointer ? "End Exif IFD" : "End GPS IFD"), -1);
    EXPECT_EQ(findRow(*w, "Next IFD offset"), -1);
    EXPECT_TRUE(w->ReadFile->isClosed());
  }
}

TEST(SubDirectoryWalkFailureTest, SubDirectoryPastTheEndIsAnErrorForTheCaller) {
  TiffBuilder b(ByteOrder::Little);
  b.header(8).ifd(8, {plain(kExifPointer, 0x10000)});
  TempFile file = b.write();
  HeadlessWindow w;
  w.wlistfile = platform::FileReference(file.path());
  // An offset past the end throws out of ListTIFF rather than adding a message, after the row at
  // 10000 has been added.
  EXPECT_THROW(w.ListTIFF(), platform::IOException);
  EXPECT_EQ(cell(w, w.list.lastIndex(), kAddressColumn), "10000");
}

TEST(SubDirectoryWalkLimitTest, RepeatedWalksStopAtTheRowLimit) {
  // 70 pointers to one Exif directory of 65535 entries would make 4.6 million rows.
  TiffBuilder b(ByteOrder::Little);
  std::vector<Entry> pointers(70, plain(kExifPointer, 0x1000));
  b.header(8).ifd(8, pointers);
  // 2-byte count, 65535 entries of 12 zero bytes and a 4-byte next link; only the count is set, to
  // 0xFFFF.
  std::vector<std::uint8_t> exif(2 + 12 * 65535 + 4, 0);
  exif[0] = 0xFF;
  exif[1] = 0xFF;
  b.raw(0x1000, exif);
  const auto w = listBytes(b);
  ASSERT_EQ(w->messages, (std::vector<std::string>{tag_listing::tooManyRowsMessage(tag_listing::ListingLimits{})}));
  // 70 × 65535 = 4,587,450 rows would pass the default limit, so the listing stops at exactly
  // 4,000,000 rows with one message.
  EXPECT_EQ(w->list.rowCount(), 4'000'000);
  EXPECT_TRUE(w->ReadFile->isClosed());
}

} // namespace
