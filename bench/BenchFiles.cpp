/*
 * Builds little-endian TIFF images in memory with TiffBuilder, putting each block at a fixed
 * offset: the header, a shared rational and text, one Exif and one GPS sub-directory, then a chain
 * of directories. mixedEntries and mixedEntry fill these directories with entry types that cycle.
 * likeForLikeFile lays out its own text for each ASCII entry. manyEntriesFilePath caches each
 * shape as a temporary file.
 */
#include "BenchFiles.h"

#include "entry_reader/FieldType.h"
#include "support/TiffBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace bench {

namespace {

using testing_support::Entry;
using testing_support::ValueField;

// Chain entries with these tags become LONG offsets to the sub-directories instead of mixed
// entries.
constexpr std::uint16_t kExifPointerTag = 34665;
constexpr std::uint16_t kGpsPointerTag = 34853;

// Shared data right after the header: a rational (also read as shorts or a long) and a text.
constexpr std::uint32_t kRationalAt = 8;
constexpr std::uint32_t kTextAt = 16;
const std::string kText("Brantwell bench", 16); // with its zero byte
// The Exif directory of 8 entries takes 2 + 12 * 8 + 4 = 102 bytes from 32, and the GPS one ends
// at 358, both below the chain at 512.
constexpr std::uint32_t kExifAt = 32;
constexpr std::uint32_t kGpsAt = 256;
constexpr std::uint32_t kFirstDirectoryAt = 512;

// The entry types cycle so that every directory mixes them in equal parts.
Entry mixedEntry(std::uint16_t tag, int index) {
  // Index 0 gives SHORT, 1 LONG, 2 ASCII and 3 RATIONAL, repeating, so index 4 is a SHORT again.
  switch (index % 4) {
  case 0: return {tag, entry_reader::kShort, 1, ValueField::u16(kRationalAt)};
  case 1: return {tag, entry_reader::kLong, 1, ValueField::u32(kRationalAt)};
  case 2: return {tag, entry_reader::kAscii, static_cast<std::uint32_t>(kText.size()), ValueField::u32(kTextAt)};
  default: return {tag, entry_reader::kRational, 1, ValueField::u32(kRationalAt)};
  }
}

std::vector<Entry> mixedEntries(const std::vector<std::uint16_t>& tags) {
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < tags.size(); ++i)
    entries.push_back(mixedEntry(tags[i], static_cast<int>(i)));
  return entries;
}

} // namespace

std::vector<std::uint8_t> manyEntriesFile(int directories, int entriesPerDirectory) {
  testing_support::TiffBuilder b(testing_support::ByteOrder::Little);
  b.header(kFirstDirectoryAt).u32s(kRationalAt, {72, 1}).text(kTextAt, kText);
  b.ifd(kExifAt, mixedEntries({33434, 33437, 34855, 36867, 37377, 37378, 37386, 40962}));
  b.ifd(kGpsAt, mixedEntries({0, 1, 2, 3, 4, 5, 6, 7}));

  // The directories sit back to back: with 65,535 entries each takes 786,426 bytes, and 16 of them
  // end at 12,583,328.
  const std::uint32_t directorySize = 2 + 12 * static_cast<std::uint32_t>(entriesPerDirectory) + 4;
  for (int d = 0; d < directories; ++d) {
    const std::uint32_t at = kFirstDirectoryAt + static_cast<std::uint32_t>(d) * directorySize;
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(entriesPerDirectory));
    // Tags from 1 upwards; 65,535 entries take every tag but 0.
    for (int i = 0; i < entriesPerDirectory; ++i) {
      const auto tag = static_cast<std::uint16_t>(i + 1);
      // These tags are reached only with at least 34,665 or 34,853 entries, so a 4,096-entry
      // directory walks no sub-directory, while larger ones all point at the same two.
      if (tag == kExifPointerTag)
        entries.push_back({tag, entry_reader::kLong, 1, ValueField::u32(kExifAt)});
      else if (tag == kGpsPointerTag)
        entries.push_back({tag, entry_reader::kLong, 1, ValueField::u32(kGpsAt)});
      else
        entries.push_back(mixedEntry(tag, i));
    }
    // The last directory links to 0, which ends the chain.
    b.ifd(at, entries, d + 1 < directories ? at + directorySize : 0);
  }
  return b.bytes();
}

std::vector<std::uint8_t> likeForLikeFile() {
  constexpr std::uint32_t kSharedRationalAt = 8;
  constexpr std::uint32_t kTextsAt = 16;
  // 32,768 entries make 393,222 bytes per directory and 1,048,576 entries in all.
  constexpr std::uint32_t kDirectorySize = 2 + 12 * kLikeForLikeEntriesPerDirectory + 4;
  constexpr int kEntries = kLikeForLikeDirectories * kLikeForLikeEntriesPerDirectory;

  testing_support::TiffBuilder b(testing_support::ByteOrder::Little);
  b.u32s(kSharedRationalAt, {1, 3});
  // The texts first, each with its zero byte; the directories follow them.
  std::string texts;
  std::vector<std::uint32_t> textOffsets;
  // The ASCII entries are n = 2, 6, 10 and so on, so text n / 4 belongs to entry n, as the lookup
  // below relies on.
  for (int n = 2; n < kEntries; n += 4) { // the ASCII entries
    textOffsets.push_back(kTextsAt + static_cast<std::uint32_t>(texts.size()));
    texts += "entry " + std::to_string(n) + " text";
    texts += '\0';
  }
  b.text(kTextsAt, texts);
  // Rounds the end of the texts up to an even offset, since TIFF directories start on a word
  // boundary.
  const std::uint32_t firstDirectoryAt = (kTextsAt + static_cast<std::uint32_t>(texts.size()) + 1) & ~1u;
  b.header(firstDirectoryAt);

  for (int d = 0; d < kLikeForLikeDirectories; ++d) {
    const std::uint32_t at = firstDirectoryAt + static_cast<std::uint32_t>(d) * kDirectorySize;
    std::vector<Entry> entries;
    entries.reserve(kLikeForLikeEntriesPerDirectory);
    for (int i = 0; i < kLikeForLikeEntriesPerDirectory; ++i) {
      const auto tag = static_cast<std::uint16_t>(i);
      const int n = d * kLikeForLikeEntriesPerDirectory + i;
      switch (n % 4) {
      case 0: entries.push_back({tag, entry_reader::kShort, 1, ValueField::u16(static_cast<std::uint16_t>(n))}); break;
      case 1: entries.push_back({tag, entry_reader::kLong, 1, ValueField::u32(static_cast<std::uint32_t>(n))}); break;
      case 2: {
        const std::string text = "entry " + std::to_string(n) + " text";
        // The count takes in the zero byte: "entry 2 text" has 12 characters and a count of 13.
        entries.push_back({tag, entry_reader::kAscii, static_cast<std::uint32_t>(text.size() + 1),
                           ValueField::u32(textOffsets[static_cast<std::size_t>(n / 4)])});
        break;
      }
      default: entries.push_back({tag, entry_reader::kRational, 1, ValueField::u32(kSharedRationalAt)}); break;
      }
    }
    b.ifd(at, entries, d + 1 < kLikeForLikeDirectories ? at + kDirectorySize : 0);
  }
  return b.bytes();
}

const std::filesystem::path& manyEntriesFilePath(int directories, int entriesPerDirectory) {
  // A shape asked for again reuses its file instead of generating it anew, and the returned path
  // stays valid because no file is ever erased from the map.
  static std::map<std::pair<int, int>, std::unique_ptr<testing_support::TempFile>> files;
  auto& file = files[{directories, entriesPerDirectory}];
  if (!file)
    file = std::make_unique<testing_support::TempFile>(manyEntriesFile(directories, entriesPerDirectory), "bench.tif");
  return file->path();
}

} // namespace bench
