// Writes a file whose listing keeps the application busy: long_listing_file [--row-bound|--read-bound]
// OUT.
// By default a listing of seconds that reaches none of its bounds: one directory of 60,000 entries,
// each a RATIONAL list of 1,000 values that all share one block of data, so that every entry costs
// the reader a thousand values while the listing reads less than its bound of 512 MB. The Exif and
// GPS pointer tags are left out: their walks would start at the shared data.
// With --row-bound a listing of seconds that ends with the message of the bound of 4,000,000 rows:
// 70 pointers to one Exif directory of 65,535 entries, 4.6 million rows if nothing stopped it, each
// entry a short RATIONAL list of one shared block, read for every row but shown in none.
// With --read-bound a listing that ends soon, in a build without optimisation too, with the message
// of the bound of 512 MB read: an Exif directory of entries that each read 64 KiB of one shared text,
// which no row shows. The reading is copying, which takes the same time in every build.
#include "support/TiffBuilder.h"
#include "tag_listing/TiffListing.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TiffBuilder;

constexpr std::uint16_t kExifPointer = 34665;
constexpr std::uint16_t kGpsPointer = 34853;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kRational = 5;

constexpr std::uint32_t kEntryBytes = 12;
constexpr std::uint32_t kRationalBytes = 8;

constexpr std::size_t kSlowEntries = 60'000;

// Eight values cost the row-bound listing seconds, not a fraction of one.
constexpr std::uint32_t kRowBoundValuesPerEntry = 8;
constexpr tag_listing::ListingLimits kLimits{};
// The rows reach their bound before the reading reaches its own; the text does not grow with the
// values, which no row shows.
static_assert(static_cast<std::uint64_t>(kLimits.maxRows) * (kEntryBytes + kRowBoundValuesPerEntry * kRationalBytes) <
              kLimits.maxReadBytes);

// Rationals 0/7, 1/7, ...: each value's text takes the reader some digits to write.
void sharedRationals(TiffBuilder& builder, std::uint32_t at, std::uint32_t count) {
  std::vector<std::uint32_t> halves;
  for (std::uint32_t i = 0; i < count; ++i) {
    halves.push_back(i);
    halves.push_back(7);
  }
  builder.u32s(at, halves);
}

TiffBuilder slowEntries() {
  constexpr std::uint32_t kValuesPerEntry = 1'000;
  constexpr std::uint32_t kDataAt = 8;
  constexpr std::uint32_t kDirectoryAt = kDataAt + kRationalBytes * kValuesPerEntry;
  std::vector<Entry> entries;
  for (int tag = 1; entries.size() < kSlowEntries; ++tag)
    if (tag != kExifPointer && tag != kGpsPointer)
      entries.push_back(Entry{static_cast<std::uint16_t>(tag), kRational, kValuesPerEntry, kDataAt});
  TiffBuilder builder(ByteOrder::Little);
  builder.header(kDirectoryAt);
  sharedRationals(builder, kDataAt, kValuesPerEntry);
  builder.ifd(kDirectoryAt, entries);
  return builder;
}

TiffBuilder beyondTheRowBound() {
  constexpr int kWalks = 70;
  constexpr std::uint32_t kMainAt = 8;
  constexpr std::uint32_t kExifAt = 4096;
  constexpr std::uint32_t kExifEntries = 65'535;
  constexpr std::uint32_t kDataAt = kExifAt + 2 + kEntryBytes * kExifEntries + 4;
  TiffBuilder builder(ByteOrder::Little);
  builder.header(kMainAt).ifd(kMainAt, std::vector<Entry>(kWalks, {kExifPointer, kLong, 1, kExifAt}));
  // Tag 0, which the Exif dictionary does not know: listed by its name alone.
  builder.ifd(kExifAt, std::vector<Entry>(kExifEntries, {0, kRational, kRowBoundValuesPerEntry, kDataAt}));
  sharedRationals(builder, kDataAt, kRowBoundValuesPerEntry);
  return builder;
}

TiffBuilder beyondTheReadBound() {
  constexpr std::uint32_t kMainAt = 8;
  constexpr std::uint32_t kExifAt = 64;
  // One byte past the value text's bound of 64 KiB: the reader reads that much and no more.
  constexpr std::uint32_t kTextBytes = 64 * 1024 + 1;
  constexpr std::uint32_t kEntries = kLimits.maxReadBytes / kTextBytes + 100;
  static_assert(kEntries <= 65'535, "one directory holds them");
  constexpr std::uint32_t kTextAt = kExifAt + 2 + kEntryBytes * kEntries + 4;
  TiffBuilder builder(ByteOrder::Little);
  builder.header(kMainAt).ifd(kMainAt, {{kExifPointer, kLong, 1, kExifAt}});
  // Tag 0, which the Exif dictionary does not know: listed by its name alone.
  builder.ifd(kExifAt, std::vector<Entry>(kEntries, {0, kAscii, kTextBytes, kTextAt}));
  builder.text(kTextAt, std::string(kTextBytes, 'x'));
  return builder;
}

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (argc != 2 && mode != "--row-bound" && mode != "--read-bound") {
    std::fprintf(stderr, "usage: %s [--row-bound|--read-bound] OUT\n", argv[0]);
    return 2;
  }
  const TiffBuilder builder = mode == "--row-bound"    ? beyondTheRowBound()
                              : mode == "--read-bound" ? beyondTheReadBound()
                                                       : slowEntries();
  std::ofstream out(argv[argc - 1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(builder.bytes().data()), static_cast<std::streamsize>(builder.bytes().size()));
  return out ? 0 : 1;
}
