// Writes one of the hostile files that the bounds of a listing are measured on:
//   make_hostile_file OUT KIND      (make_hostile_file --list names the kinds)
// Most of them claim gigabytes and hold a few hundred bytes: the rest of the file is a hole that
// reads as zeros and takes no room on disk.
//   make_hostile_file --seeds DIR
// writes the same shapes at the fuzzer's input size, with every byte stored, as seeds for it.
#include "entry_reader/FieldType.h"
#include "support/TiffBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <string_view>
#include <vector>

namespace {

using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TiffBuilder;
using testing_support::ValueField;

constexpr std::uint64_t kMiB = 1ull << 20;
constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint16_t kExifPointer = 34665;
constexpr std::uint16_t kBitsPerSample = 258;
constexpr std::uint16_t kExposureTime = 33434;
constexpr std::uint16_t kSubjectArea = 0x9214;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kColorMatrix1 = 50721;
constexpr std::uint32_t kMainAt = 8;
constexpr std::uint32_t kExifAt = 64;

// The largest count of values of `size` bytes that fit between `at` and the end of `length` bytes.
std::uint32_t largestCount(std::uint64_t length, std::uint64_t at, std::uint64_t size) {
  const std::uint64_t count = (length - at) / size;
  return count > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(count);
}

// A main directory whose one entry points at an Exif directory holding `entries`.
TiffBuilder withExif(const std::vector<Entry>& entries) {
  TiffBuilder b(ByteOrder::Little);
  b.header(kMainAt).ifd(kMainAt, {{kExifPointer, entry_reader::kLong, 1, ValueField::u32(kExifAt)}});
  b.ifd(kExifAt, entries);
  return b;
}

struct Hostile {
  std::string_view name;
  std::string_view what;
  std::uint64_t claimedLength; // 0: the file is as long as its bytes
  std::function<TiffBuilder(std::uint64_t length)> build;
};

TiffBuilder bitsPerSample(std::uint64_t) {
  TiffBuilder b(ByteOrder::Little);
  b.header(kMainAt).ifd(kMainAt, {{kBitsPerSample, entry_reader::kShort, 0xFFFFFFFF, ValueField::u32(64)}});
  return b;
}

TiffBuilder colorMatrix(std::uint64_t) {
  TiffBuilder b(ByteOrder::Little);
  b.header(kMainAt).ifd(kMainAt, {{kColorMatrix1, entry_reader::kSRational, 0xFFFFFFFF, ValueField::u32(64)}});
  return b;
}

TiffBuilder exposureTimes(std::uint64_t length, int entries) {
  const Entry e{kExposureTime, entry_reader::kRational, largestCount(length, 256, 8), ValueField::u32(256)};
  return withExif(std::vector<Entry>(static_cast<std::size_t>(entries), e));
}

TiffBuilder subjectArea(std::uint64_t length) {
  return withExif({{kSubjectArea, entry_reader::kShort, largestCount(length, 256, 2), ValueField::u32(256)}});
}

TiffBuilder manySubjectAreas(std::uint64_t length) {
  constexpr std::uint32_t kDataAt = 4096;
  const auto count = std::min<std::uint32_t>(50'000'000, largestCount(length, kDataAt, 2));
  const auto entries = std::min<std::uint64_t>(65'535, (length - kExifAt - 6) / 12);
  return withExif(std::vector<Entry>(entries, {kSubjectArea, entry_reader::kShort, count, ValueField::u32(kDataAt)}));
}

TiffBuilder sharedText(std::uint64_t) {
  constexpr std::uint32_t kEntries = 3'000, kTextLength = 60'000;
  constexpr std::uint32_t kTextAt = kExifAt + 2 + 12 * kEntries + 4;
  TiffBuilder b = withExif(std::vector<Entry>(kEntries, {kDateTimeOriginal, entry_reader::kAscii, kTextLength,
                                                         ValueField::u32(kTextAt)}));
  b.text(kTextAt, std::string(kTextLength - 1, 'x') + '\0');
  return b;
}

// Four Exif exposure times that share 100 MiB of real rationals.
TiffBuilder realRationals(std::uint64_t) {
  constexpr std::uint64_t kLength = 100 * kMiB;
  constexpr std::uint32_t kDataAt = 256;
  const Entry e{kExposureTime, entry_reader::kRational, largestCount(kLength, kDataAt, 8), ValueField::u32(kDataAt)};
  TiffBuilder b = withExif(std::vector<Entry>(4, e));
  std::vector<std::uint32_t> rationals;
  rationals.reserve((kLength - kDataAt) / 4);
  for (std::uint64_t i = 0; i < (kLength - kDataAt) / 8; ++i) {
    rationals.push_back(1);
    rationals.push_back(125);
  }
  b.u32s(kDataAt, rationals);
  return b;
}

// 70 pointers to one Exif directory of 65,535 entries: 4.6 million rows if nothing stopped it.
TiffBuilder rowCap(std::uint64_t) {
  TiffBuilder b(ByteOrder::Little);
  b.header(kMainAt).ifd(kMainAt, std::vector<Entry>(70, {kExifPointer, entry_reader::kLong, 1, ValueField::u32(4096)}));
  std::vector<std::uint8_t> exif(2 + 12 * 65'535 + 4, 0);
  exif[0] = 0xFF;
  exif[1] = 0xFF;
  b.raw(4096, exif);
  return b;
}

const Hostile kHostiles[] = {
    {"bits-per-sample-1g", "Bits per sample, SHORT, count 0xFFFFFFFF, in 1 GiB", kGiB, bitsPerSample},
    {"bits-per-sample-5g", "Bits per sample, SHORT, count 0xFFFFFFFF, in 5 GiB", 5 * kGiB, bitsPerSample},
    {"exposure-times-1g", "three Exif exposure times, RATIONAL, each of 1 GiB", kGiB,
     [](std::uint64_t length) { return exposureTimes(length, 3); }},
    {"exposure-times-5g", "three Exif exposure times, RATIONAL, each of 5 GiB", 5 * kGiB,
     [](std::uint64_t length) { return exposureTimes(length, 3); }},
    {"color-matrix-1g", "Color matrix 1, SRATIONAL, count 0xFFFFFFFF, in 1 GiB", kGiB, colorMatrix},
    {"subject-area-1g", "Exif subject area, SHORT, of 1 GiB", kGiB, subjectArea},
    {"subject-areas-4g", "65,535 Exif subject areas of 50,000,000 SHORTs in 4 GiB", 4 * kGiB, manySubjectAreas},
    {"subject-areas-32g", "65,535 Exif subject areas of 50,000,000 SHORTs in 32 GiB", 32 * kGiB, manySubjectAreas},
    {"shared-text", "3,000 Exif texts sharing one 60,000-byte string", 0, sharedText},
    {"real-rationals-100m", "four Exif exposure times sharing 100 MiB of real rationals", 0, realRationals},
    {"row-cap", "70 walks of one Exif directory of 65,535 entries", 0, rowCap},
};

} // namespace

// The kind's name without its claimed size ("-1g", "-100m"), which a seed does not have.
std::string_view withoutSize(std::string_view name) {
  const std::size_t dash = name.rfind('-');
  const std::string_view last = name.substr(dash + 1);
  const bool isSize = last.size() >= 2 && (last.back() == 'g' || last.back() == 'm') &&
                      last.find_first_not_of("0123456789") == last.size() - 1;
  return isSize ? name.substr(0, dash) : name;
}

// The fuzzer's largest input.
constexpr std::uint64_t kSeedLength = 128 * 1024;

int writeFile(const char* path, const TiffBuilder& b, std::uint64_t length, bool sparse) {
  std::vector<std::uint8_t> bytes = b.bytes();
  if (!sparse && bytes.size() < length)
    bytes.resize(length, 0);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
      return 1;
  }
  if (bytes.size() < length)
    std::filesystem::resize_file(path, length);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
    for (const Hostile& h : kHostiles) {
      const std::uint64_t length = h.claimedLength != 0 ? kSeedLength : 0;
      const TiffBuilder b = h.build(length);
      if (b.bytes().size() > kSeedLength)
        continue; // this shape needs more than a seed may hold
      const std::string path = std::string(argv[2]) + "/" + std::string(withoutSize(h.name)) + ".tif";
      if (writeFile(path.c_str(), b, length, false) != 0)
        return 1;
    }
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Hostile& h : kHostiles)
      std::printf("%.*s\t%.*s\n", static_cast<int>(h.name.size()), h.name.data(), static_cast<int>(h.what.size()),
                  h.what.data());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT KIND | --list\n", argv[0]);
    return 2;
  }
  for (const Hostile& h : kHostiles) {
    if (h.name != argv[2])
      continue;
    return writeFile(argv[1], h.build(h.claimedLength), h.claimedLength, true);
  }
  std::fprintf(stderr, "unknown kind %s (see --list)\n", argv[2]);
  return 2;
}
