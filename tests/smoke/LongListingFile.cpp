// Writes a file whose listing takes the application a few seconds: long_listing_file OUT DIRECTORIES.
// Each directory holds an entry for every tag from 1 up (SHORT, one value) but the Exif and GPS
// pointers, whose sub-directory walks would list from a wrong place; the directories are chained.
#include "support/TiffBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kLastTag = 65'535;
constexpr std::uint16_t kExifPointer = 34665;
constexpr std::uint16_t kGpsPointer = 34853;
constexpr int kMostDirectories = 60; // the listing stops at 4,000,000 rows, about 61 directories
constexpr std::uint32_t kFirstDirectory = 8;
constexpr std::uint16_t kShort = 3;

} // namespace

int main(int argc, char** argv) {
  const int directories = argc == 3 ? std::atoi(argv[2]) : 0;
  if (directories < 1 || directories > kMostDirectories) {
    std::fprintf(stderr, "usage: %s OUT DIRECTORIES (1 to %d)\n", argv[0], kMostDirectories);
    return 2;
  }
  using testing_support::Entry;
  std::vector<Entry> entries;
  for (int tag = 1; tag <= kLastTag; ++tag)
    if (tag != kExifPointer && tag != kGpsPointer)
      entries.push_back(Entry{static_cast<std::uint16_t>(tag), kShort, 1, testing_support::ValueField::u16(7)});
  testing_support::TiffBuilder builder(testing_support::ByteOrder::Little);
  builder.header(kFirstDirectory);
  const auto directorySize = static_cast<std::uint32_t>(2 + 12 * entries.size() + 4);
  for (int d = 0; d < directories; ++d) {
    const std::uint32_t at = kFirstDirectory + static_cast<std::uint32_t>(d) * directorySize;
    builder.ifd(at, entries, d + 1 < directories ? at + directorySize : 0);
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(builder.bytes().data()), static_cast<std::streamsize>(builder.bytes().size()));
  return out ? 0 : 1;
}
