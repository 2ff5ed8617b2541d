// Writes a file whose listing takes the application seconds without reaching any of its bounds:
// long_listing_file OUT [ENTRIES]. One directory of 60,000 entries (or as many as asked for), each a
// RATIONAL list of 1,000 values that all share one block of data, so that every entry costs the
// reader a thousand values while the listing reads less than its bound of 512 MB. The Exif and GPS
// pointer tags are left out: their walks would start at the shared data.
#include "support/TiffBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kEntries = 60'000;
constexpr int kMostEntries = 65'000; // one directory holds no more than 65,535
constexpr std::uint32_t kValuesPerEntry = 1'000;
constexpr std::uint16_t kExifPointer = 34665;
constexpr std::uint16_t kGpsPointer = 34853;
constexpr std::uint16_t kRational = 5;
constexpr std::uint32_t kDataAt = 8;
constexpr std::uint32_t kDirectoryAt = kDataAt + 8 * kValuesPerEntry;

} // namespace

int main(int argc, char** argv) {
  const int wanted = argc == 3 ? std::atoi(argv[2]) : kEntries;
  if ((argc != 2 && argc != 3) || wanted <= 0 || wanted > kMostEntries) {
    std::fprintf(stderr, "usage: %s OUT [ENTRIES]\n", argv[0]);
    return 2;
  }
  using testing_support::Entry;
  std::vector<Entry> entries;
  for (int tag = 1; static_cast<int>(entries.size()) < wanted; ++tag)
    if (tag != kExifPointer && tag != kGpsPointer)
      entries.push_back(Entry{static_cast<std::uint16_t>(tag), kRational, kValuesPerEntry, kDataAt});
  testing_support::TiffBuilder builder(testing_support::ByteOrder::Little);
  builder.header(kDirectoryAt);
  std::vector<std::uint32_t> halves;
  for (std::uint32_t i = 0; i < kValuesPerEntry; ++i) {
    halves.push_back(i);
    halves.push_back(7);
  }
  builder.u32s(kDataAt, halves);
  builder.ifd(kDirectoryAt, entries);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(builder.bytes().data()), static_cast<std::streamsize>(builder.bytes().size()));
  return out ? 0 : 1;
}
