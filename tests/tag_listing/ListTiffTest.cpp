/*
 * Tests whole TIFF listings: each case builds a file image with TiffBuilder, lists it into a
 * headless window and checks the seven cells of each row, the messages, the bad-row flags and
 * whether the read file was closed. The header cases show the byte-order row, identifier row and
 * first-offset row. The chain cases show the addresses of directory heads, entries and next-offset
 * links. Tag-order cases show flags per directory and the stop at the hundred-and-first bad tag.
 * The remaining cases cover read failures, errors passed to the caller, missing files or lists,
 * and chains that loop back.
 */
#include "entry_reader/FieldType.h"
#include "platform/core/PlatformErrors.h"
#include "support/Listing.h"
#include "tag_listing/ListingMessages.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace entry_reader;
using Rows = std::vector<std::string>;

namespace {

// A first IFD offset of 0 ends the chain, so each case lists exactly the three header rows.
TEST(ListTiffHeaderTest, HeaderRowsInBothOrdersAndForAForeignMark) {
  struct Case {
    const char* what;
    ByteOrder order;
    std::vector<std::uint8_t> mark; // empty: the builder's own
    Rows byteOrderRow, identifierRow, firstOffsetRow;
  };
  const Case cases[] = {
      {"little", ByteOrder::Little, {}, {"0", "4949", "", "", "", "Little Endian", ""},
       {"2", "2A0", "", "", "", "TIFF identifier", ""}, {"4", "", "", "", "", "First IFD offset", "0"}},
      {"big", ByteOrder::Big, {}, {"0", "4D4D", "", "", "", "Big Endian", ""},
       {"2", "02A", "", "", "", "TIFF identifier", ""}, {"4", "", "", "", "", "First IFD offset", "0"}},
      // Neither II nor MM: read big-endian, the mark as the stream first reads it.
      {"foreign", ByteOrder::Big, {'X', 'Y'}, {"0", "5859", "", "", "", "Big Endian", ""},
       {"2", "02A", "", "", "", "TIFF identifier", ""}, {"4", "", "", "", "", "First IFD offset", "0"}},
  };
  // What the file is said to be; nothing is said of a TIFF whose chain ends.
  const std::string_view told[] = {
      "",
      "",
      // Its chain ends at once as any other would, but it is no TIFF and is told so.
      "The file is not a TIFF file: its first bytes are 58 59 00 2A 00 00 00 00 (\"XY.*....\").",
  };
  // `cases` and `told` are read by the same index, so their entries must stay in the same order.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TiffBuilder b(c.order);
    b.header(0);
    if (!c.mark.empty())
      b.raw(0, c.mark);
    const auto w = listBytes(b, "header.tif");
    ASSERT_EQ(w->list.rowCount(), 3) << c.what;
    EXPECT_EQ(row(*w, 0), c.byteOrderRow) << c.what;
    EXPECT_EQ(row(*w, 1), c.identifierRow) << c.what;
    EXPECT_EQ(row(*w, 2), c.firstOffsetRow) << c.what;
    EXPECT_EQ(w->title, "header.tif");
    // When a file is told it is no TIFF, the single message is the stop headline for its path at 3
    // rows, a space, then the case's text.
    if (told[i].empty())
      EXPECT_TRUE(w->messages.empty()) << c.what;
    else
      EXPECT_EQ(w->messages, std::vector<std::string>{tag_listing::listingStoppedHeadline(w->wlistfile->path().string(), 3) + " " +
                                                      std::string(told[i])});
    // In all three cases the file is closed once listing ends, including the foreign mark that
    // raised a message.
    ASSERT_TRUE(w->ReadFile);
    EXPECT_TRUE(w->ReadFile->isClosed());
  }
}

TEST(ListTiffHeaderTest, NegativeIdentifierBytesShowAtTheirOwnWidth) {
  TiffBuilder b(ByteOrder::Big);
  // Overwrites the identifier bytes at offset 2 with FF 80, whose leading bit is set.
  b.header(0).raw(2, {0xFF, 0x80});
  EXPECT_EQ(cell(*listBytes(b), 1, kTagColumn), "FF80");
}

// Entries sit 12 bytes apart after the 2-byte count: head 0x20, entries 0x22, 0x2E and 0x3A, and
// the next-offset link at 0x20 + 2 + 36 = 0x46.
TEST(ListTiffChainTest, DirectoriesEntriesAndAddresses) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    TiffBuilder b(order);
    b.header(0x20).ifd(0x20, {plain(260, 0), plain(261, 4096), {267, kSLong, 1, ValueField::u32(0xFFFFFFFF)}}, 0x100);
    b.ifd(0x100, {}, 0);
    const auto w = listBytes(b);
    EXPECT_EQ(row(*w, 2), (Rows{"4", "", "", "", "", "First IFD offset", "20"}));
    EXPECT_EQ(row(*w, 3), (Rows{"20", "", "", "", "", "Number of tags", "3"}));
    EXPECT_EQ(row(*w, 4), (Rows{"22", "260", "4", "1", "00000000", "Unknown tag", ""}));
    EXPECT_EQ(row(*w, 5), (Rows{"2E", "261", "4", "1", "00001000", "Unknown tag", ""}));
    // The SLONG all-ones field is shown as sixteen F digits rather than eight.
    EXPECT_EQ(row(*w, 6), (Rows{"3A", "267", "9", "1", "FFFFFFFFFFFFFFFF", "Unknown tag", ""}));
    EXPECT_EQ(row(*w, 7), (Rows{"46", "", "", "", "", "Next IFD offset", "100"}));
    // An empty directory: its tail follows its head at once, two bytes on.
    EXPECT_EQ(row(*w, 8), (Rows{"100", "", "", "", "", "Number of tags", "0"}));
    EXPECT_EQ(row(*w, 9), (Rows{"102", "", "", "", "", "Next IFD offset", "0"}));
    // Three header rows, then head, three entries and link, then the empty directory's head and
    // link: 3 + 5 + 2 = 10.
    EXPECT_EQ(w->list.rowCount(), 10);
    EXPECT_TRUE(w->ReadFile->isClosed());
  }
}

TEST(ListTiffChainTest, ValueOffsetIsPaddedToEightDigits) {
  TiffBuilder b(ByteOrder::Big);
  b.header(8).ifd(8, {plain(300, 0x12345678), plain(301, 0xABC)});
  const auto w = listBytes(b);
  EXPECT_EQ(cell(*w, 4, kValueOffsetColumn), "12345678");
  // 0xABC is left-padded with zeros to eight hex digits.
  EXPECT_EQ(cell(*w, 5, kValueOffsetColumn), "00000ABC");
}

TEST(ListTiffChainTest, RowsShowOnlyWhatTheirOwnEntryHolds) {
  // In every walk, a text entry is followed by entries of types that set no text, under tags that
  // show the entry's text: their rows must not repeat the text of the entry before them.
  struct Case {
    const char* walk;
    std::uint16_t pointer; // 0 for the main chain
    std::uint16_t textTag, nextTag;
  };
  const Case cases[] = {
      {"main", 0, 270, 271},
      {"Exif", 0x8769, 0x9003, 0x9004},
      {"GPS", 0x8825, 1, 2},
  };
  for (const Case& c : cases) {
    TiffBuilder b(ByteOrder::Little);
    // The text entry points at offset 200 with count 6. The next entry is a LONG, and the third
    // uses type 13.
    const std::vector<Entry> entries{{c.textTag, kAscii, 6, ValueField::u32(200)},
                                     {c.nextTag, kLong, 1, ValueField::u32(0x77)},
                                     {static_cast<std::uint16_t>(c.nextTag + 1), 13, 1, ValueField::u32(0x88)}};
    // For the main walk the entries form the first directory. Otherwise that directory holds only
    // the pointer tag, which leads to a directory at 100 holding the entries.
    if (c.pointer == 0)
      b.header(8).ifd(8, entries);
    else
      b.header(8).ifd(8, {{c.pointer, kLong, 1, ValueField::u32(100)}}).ifd(100, entries);
    // Six bytes, "Hello" plus its terminator, matching the text entry's count of 6.
    b.text(200, std::string("Hello\0", 6));
    const auto w = listBytes(b);
    ASSERT_TRUE(w->messages.empty()) << c.walk;
    // Scans rows for the first one whose tag cell is the text tag; this stops at rowCount if the
    // tag is never listed.
    std::int64_t text = 0;
    while (text < w->list.rowCount() && cell(*w, text, kTagColumn) != std::to_string(c.textTag))
      ++text;
    // The text row must have the two following entry rows after it.
    ASSERT_LT(text + 2, w->list.rowCount()) << c.walk;
    EXPECT_EQ(cell(*w, text, kValueColumn), "Hello") << c.walk;
    EXPECT_EQ(cell(*w, text + 1, kTagColumn), std::to_string(c.nextTag)) << c.walk;
    EXPECT_EQ(cell(*w, text + 1, kValueColumn), "") << c.walk;
    EXPECT_TRUE(cell(*w, text + 2, kValueOffsetColumn).ends_with("88")) << c.walk; // an undecoded type: its own field
  }
}

struct OrderCase {
  const char* what;
  std::vector<std::vector<std::uint16_t>> directories;
  // One flag for each entry row, counting across all directories in file order.
  std::vector<bool> flags; // per entry row, in order
};

TEST(ListTiffTagOrderTest, OutOfOrderEntriesAreFlaggedPerDirectory) {
  // An entry is flagged when its tag is not greater than the previous entry's tag in the same
  // directory. For example, in 256, 300, 257, 258 only 257 is flagged, since 258 exceeds 257. Each
  // new directory starts afresh, so its first entry is never flagged.
  const OrderCase cases[] = {
      {"ascending", {{256, 257, 258}}, {false, false, false}},
      {"only the lower one", {{256, 300, 257, 258}}, {false, false, true, false}},
      {"equal tags", {{256, 256, 257}}, {false, true, false}},
      {"restart in the next directory", {{300, 301}, {256, 257}}, {false, false, false, false}},
      {"first entry never flagged", {{65535}, {0, 0}}, {false, false, true}},
  };
  for (const OrderCase& c : cases) {
    TiffBuilder b(ByteOrder::Big);
    std::uint32_t at = 8;
    b.header(at);
    for (std::size_t d = 0; d < c.directories.size(); ++d) {
      std::vector<Entry> entries;
      for (std::uint16_t tag : c.directories[d])
        entries.push_back(plain(tag));
      // A directory takes 2 bytes of count, 12 per entry and a 4-byte link. For example, two
      // entries at 8 put the next directory at 8 + 2 + 24 + 4 = 38. The last directory links to 0.
      const std::uint32_t next = d + 1 < c.directories.size() ? at + 2 + 12 * entries.size() + 4 : 0;
      b.ifd(at, entries, next);
      at = next;
    }
    const auto w = listBytes(b);
    std::vector<bool> flags;
    for (std::int64_t i = 0; i < w->list.rowCount(); ++i)
      if (!cell(*w, i, kTagColumn).empty() && i > 1)
        flags.push_back(w->isBadRow(i));
    EXPECT_EQ(flags, c.flags) << c.what;
    EXPECT_TRUE(w->messages.empty()) << c.what;
  }
}

// A chain of directories, each holding `perDirectory` pairs of entries whose second is out of order.
TiffBuilder badTagChain(int directories, int perDirectory) {
  TiffBuilder b(ByteOrder::Little);
  std::uint32_t at = 8;
  b.header(at);
  for (int d = 0; d < directories; ++d) {
    std::vector<Entry> entries;
    for (int i = 0; i < perDirectory; ++i) {
      entries.push_back(plain(static_cast<std::uint16_t>(1000 + i)));
      entries.push_back(plain(static_cast<std::uint16_t>(999 + i))); // lower than the one before
    }
    const std::uint32_t next = d + 1 < directories ? at + 2 + 12 * entries.size() + 4 : 0;
    b.ifd(at, entries, next);
    at = next;
  }
  return b;
}

TEST(ListTiffTagOrderTest, HundredBadTagsAcrossDirectoriesDoNotStop) {
  // Exactly 100 bad tags, four directories of 25, still list to the final link.
  const auto w = listBytes(badTagChain(4, 25));
  EXPECT_TRUE(w->messages.empty());
  EXPECT_EQ(cell(*w, w->list.lastIndex(), kIdentificationColumn), "Next IFD offset");
}

TEST(ListTiffTagOrderTest, TheHundredAndFirstBadTagStopsTheListing) {
  // With 34 per directory, the first two directories hold 68 bad tags. In the third, pair i = 32
  // lists 1032 and then 1031, which is the 101st bad tag.
  const auto w = listBytes(badTagChain(3, 34)); // 102 bad tags; the 101st is in the third directory
  ASSERT_EQ(w->messages, (std::vector<std::string>{std::string(tag_listing::kTooManyBadTagsMessage)}));
  const std::int64_t last = w->list.lastIndex();
  // The stopping row keeps only its address and is marked bad.
  EXPECT_EQ(row(*w, last), (Rows{cell(*w, last, kAddressColumn), "", "", "", "", "", ""}));
  EXPECT_FALSE(cell(*w, last, kAddressColumn).empty());
  EXPECT_TRUE(w->isBadRow(last));
  EXPECT_EQ(cell(*w, last - 1, kTagColumn), "1032"); // the in-order entry before it is listed in full
  EXPECT_TRUE(w->ReadFile->isClosed());
}

TEST(ListTiffTagOrderTest, FlagsReachBeyondRowOneThousand) {
  std::vector<Entry> entries;
  for (int i = 0; i < 1100; ++i)
    entries.push_back(plain(static_cast<std::uint16_t>(i == 1050 ? 5 : 10 + i)));
  TiffBuilder b(ByteOrder::Big);
  b.header(8).ifd(8, entries);
  const auto w = listBytes(b);
  const std::int64_t flagged = 4 + 1050; // three header rows and the directory head come first
  EXPECT_EQ(cell(*w, flagged, kTagColumn), "5");
  EXPECT_TRUE(w->isBadRow(flagged));
  // The entry after it, tag 1061, is compared with 5, so it is not flagged.
  EXPECT_FALSE(w->isBadRow(flagged + 1));
}

TEST(ListTiffFailureTest, ReadFailureAtTheThirdEntryKeepsTheRowsBefore) {
  TiffBuilder b(ByteOrder::Big);
  // The third entry claims 400 ASCII bytes at 0xFFFF0000, which cannot be read.
  b.header(8).ifd(8, {plain(256), plain(257), {270, kAscii, 400, ValueField::u32(0xFFFF0000)}, plain(272)});
  const auto w = listBytes(b);
  ASSERT_EQ(w->messages, (std::vector<std::string>{std::string(tag_listing::kReadFailedMessage)}));
  // Three header rows, the head, two full entries, and one row for the failed entry at 8 + 2 + 24
  // = 0x22 holding only its address.
  EXPECT_EQ(w->list.rowCount(), 7);
  EXPECT_EQ(row(*w, 6), (Rows{"22", "", "", "", "", "", ""}));
  EXPECT_FALSE(w->isBadRow(6));
  EXPECT_EQ(cell(*w, 5, kTagColumn), "257");
  EXPECT_TRUE(w->ReadFile->isClosed());
}

TEST(ListTiffFailureTest, TruncatedDirectoryStopsWithTheReadMessage) {
  TiffBuilder b(ByteOrder::Little);
  b.header(8).ifd(8, {plain(256), plain(257)});
  // The file is cut 5 bytes into the second entry, which starts at 8 + 2 + 12 = 0x16, so the last
  // row holds address 16.
  b.resize(8 + 2 + 12 + 5);
  const auto w = listBytes(b);
  EXPECT_EQ(w->messages.size(), 1u);
  EXPECT_EQ(cell(*w, w->list.lastIndex(), kAddressColumn), "16");
}

TEST(ListTiffFailureTest, ErrorsOutsideTheReaderReachTheCallerWithTheRowsKept) {
  TiffBuilder b(ByteOrder::Big);
  b.header(8).ifd(8, {plain(256)}, 0x7FFFFFF0); // the next directory lies past the end
  TempFile file = b.write();
  // Calls ListTIFF directly rather than through listBytes, so the IOException from seeking past
  // the end can be caught here.
  testing_support::HeadlessWindow w;
  w.wlistfile = platform::FileReference(file.path());
  EXPECT_THROW(w.ListTIFF(), platform::IOException);
  EXPECT_TRUE(w.messages.empty());
  // A row carrying only the unreachable directory's address is already added when the error
  // escapes.
  EXPECT_EQ(cell(w, w.list.lastIndex(), kAddressColumn), "7FFFFFF0");
  EXPECT_EQ(cell(w, w.list.lastIndex() - 1, kIdentificationColumn), "Next IFD offset");
  ASSERT_TRUE(w.ReadFile);
  // In this path the file is left open when the exception propagates.
  EXPECT_FALSE(w.ReadFile->isClosed());
}

TEST(ListTiffFailureTest, MissingFileAndMissingListAreNilObjects) {
  testing_support::HeadlessWindow missing;
  missing.list.addRow("kept");
  missing.wlistfile = platform::FileReference("/nonexistent/brantwell/gone.tif");
  // The window title is set from the file name before the throw, and the existing row is left in
  // the list.
  EXPECT_THROW(missing.ListTIFF(), platform::NilObjectException);
  EXPECT_EQ(missing.title, "gone.tif");
  EXPECT_EQ(missing.list.rowCount(), 1); // not yet emptied

  TiffBuilder b(ByteOrder::Big);
  b.header(0);
  TempFile file = b.write();
  testing_support::HeadlessWindow noList;
  // With no list, listing an existing file also raises NilObjectException.
  noList.hasList = false;
  noList.wlistfile = platform::FileReference(file.path());
  EXPECT_THROW(noList.ListTIFF(), platform::NilObjectException);
}

TEST(ListTiffFailureTest, NoFileListsNothing) {
  testing_support::HeadlessWindow w;
  w.list.addRow("kept");
  // With no file reference, ListTIFF leaves the list untouched, titles the window "Untitled" and
  // opens nothing.
  w.ListTIFF();
  EXPECT_EQ(w.title, "Untitled");
  EXPECT_EQ(w.list.rowCount(), 1);
  EXPECT_FALSE(w.ReadFile);
}

TEST(ListTiffLoopTest, ChainsThatLoopBackEndAfterTheRepeatedLink) {
  // The second directory links back either to the first directory (8) or to itself (0x40).
  for (std::uint32_t back : {8u, 0x40u}) {
    TiffBuilder b(ByteOrder::Big);
    b.header(8).ifd(8, {plain(256)}, 0x40).ifd(0x40, {plain(257)}, back);
    const auto w = listBytes(b);
    EXPECT_TRUE(w->messages.empty());
    // Header, then two directories of head, entry and link. The repeated link is listed with its
    // value, and nothing further follows.
    EXPECT_EQ(w->list.rowCount(), 3 + 3 + 3);
    // The second directory's link sits at 0x40 + 2 + 12 = 0x4E.
    EXPECT_EQ(row(*w, 8), (Rows{"4E", "", "", "", "", "Next IFD offset", back == 8 ? "8" : "40"}));
    EXPECT_TRUE(w->ReadFile->isClosed());
  }
}

} // namespace
