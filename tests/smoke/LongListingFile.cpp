// Writes a file whose listing keeps the application busy: long_listing_file OUT [ENTRIES], or
// long_listing_file --row-bound OUT.
// By default a listing of seconds that reaches none of its bounds: one directory of 60,000 entries
// (or as many as asked for), each a RATIONAL list of 1,000 values that all share one block of data,
// so that every entry costs the reader a thousand values while the listing reads less than its bound
// of 512 MB. The Exif and GPS pointer tags are left out: their walks would start at the shared data.
// With --row-bound a listing that ends with the message of the bound of 4,000,000 rows: 70 pointers
// to one Exif directory of 65,535 entries, 4.6 million rows if nothing stopped it.
#include "support/TiffBuilder.h"

#include <cstdio>
#include <cstdlib>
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
constexpr std::uint16_t kRational = 5;

constexpr int kSlowEntries = 60'000;
constexpr int kMostEntries = 65'000; // one directory holds no more than 65,535

TiffBuilder slowEntries(int wanted) {
  constexpr std::uint32_t kValuesPerEntry = 1'000;
  constexpr std::uint32_t kDataAt = 8;
  constexpr std::uint32_t kDirectoryAt = kDataAt + 8 * kValuesPerEntry;
  std::vector<Entry> entries;
  for (int tag = 1; static_cast<int>(entries.size()) < wanted; ++tag)
    if (tag != kExifPointer && tag != kGpsPointer)
      entries.push_back(Entry{static_cast<std::uint16_t>(tag), kRational, kValuesPerEntry, kDataAt});
  TiffBuilder builder(ByteOrder::Little);
  builder.header(kDirectoryAt);
  std::vector<std::uint32_t> halves;
  for (std::uint32_t i = 0; i < kValuesPerEntry; ++i) {
    halves.push_back(i);
    halves.push_back(7);
  }
  builder.u32s(kDataAt, halves);
  builder.ifd(kDirectoryAt, entries);
  return builder;
}

TiffBuilder beyondTheRowBound() {
  constexpr int kWalks = 70;
  constexpr std::uint32_t kMainAt = 8;
  constexpr std::uint32_t kExifAt = 4096;
  constexpr std::size_t kExifEntries = 65'535;
  TiffBuilder builder(ByteOrder::Little);
  builder.header(kMainAt).ifd(kMainAt, std::vector<Entry>(kWalks, {kExifPointer, kLong, 1, kExifAt}));
  // All entries zero but the count in front: tag 0 of no known type, listed without a value.
  std::vector<std::uint8_t> exif(2 + 12 * kExifEntries + 4, 0);
  exif[0] = 0xFF;
  exif[1] = 0xFF;
  builder.raw(kExifAt, exif);
  return builder;
}

} // namespace

int main(int argc, char** argv) {
  const bool rowBound = argc == 3 && std::string(argv[1]) == "--row-bound";
  const int wanted = !rowBound && argc == 3 ? std::atoi(argv[2]) : kSlowEntries;
  if ((argc != 2 && argc != 3) || wanted <= 0 || wanted > kMostEntries) {
    std::fprintf(stderr, "usage: %s OUT [ENTRIES]\n       %s --row-bound OUT\n", argv[0], argv[0]);
    return 2;
  }
  const TiffBuilder builder = rowBound ? beyondTheRowBound() : slowEntries(wanted);
  std::ofstream out(argv[rowBound ? 2 : 1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(builder.bytes().data()), static_cast<std::streamsize>(builder.bytes().size()));
  return out ? 0 : 1;
}
