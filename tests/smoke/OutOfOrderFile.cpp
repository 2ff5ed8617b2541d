// Writes a file whose listing flags Tag cells as out of tag order: out_of_order_file OUT.
// One main directory of more entries than a window shows, three of them out of order (one equal to
// the tag before it, two smaller), whose last entry points to an Exif directory that is out of order
// too, where nothing is flagged.
#include "support/TiffBuilder.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TiffBuilder;
using testing_support::ValueField;

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kExifPointer = 34665;

constexpr std::uint32_t kMainAt = 8;
constexpr std::uint32_t kExifAt = 4096;
constexpr int kMainEntries = 120; // several windows' worth of rows

TiffBuilder outOfOrder() {
  std::vector<Entry> main;
  for (int i = 0; i < kMainEntries - 1; ++i)
    main.push_back(Entry{static_cast<std::uint16_t>(300 + 2 * i), kShort, 1, ValueField::u16(7)});
  main[10].tag = main[9].tag;  // equal to the one before
  main[50].tag = 200;          // smaller
  main[90].tag = main[88].tag; // smaller than the one before, equal to an earlier one
  main.push_back(Entry{kExifPointer, kLong, 1, kExifAt});
  const std::vector<Entry> exif{Entry{37386, kShort, 1, ValueField::u16(1)},
                                Entry{33434, kShort, 1, ValueField::u16(2)},
                                Entry{33434, kShort, 1, ValueField::u16(3)}};
  TiffBuilder builder(ByteOrder::Little);
  builder.header(kMainAt).ifd(kMainAt, main).ifd(kExifAt, exif);
  return builder;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  const TiffBuilder builder = outOfOrder();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(builder.bytes().data()), static_cast<std::streamsize>(builder.bytes().size()));
  return out ? 0 : 1;
}
