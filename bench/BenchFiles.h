// Generated TIFF files for the benchmarks: long chains of large directories with valid entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bench {

// The 16 x 65,535 file of the speed targets: about 1,050,000 rows.
inline constexpr int kLargeDirectories = 16;
inline constexpr int kLargeEntriesPerDirectory = 65'535;

// A little-endian file of `directories` directories in one chain, each with `entriesPerDirectory`
// entries (at most 65,535) in ascending tag order, mixing SHORT, LONG, ASCII and RATIONAL. The Exif
// and GPS pointer tags lead to small sub-directories, so their walks are timed as well. Every value
// and offset points at data inside the file, so the whole file lists without a stop.
std::vector<std::uint8_t> manyEntriesFile(int directories, int entriesPerDirectory);

// The file on which the listing is compared with tiffdump like for like: 32 directories of 32,768
// entries (tags 0 to 32,767 in each), cycling SHORT and LONG values held in the entry, an ASCII
// "entry N text" of each entry's own and one shared RATIONAL at offsets; no Exif or GPS pointers, so
// that both tools list the same entries.
inline constexpr int kLikeForLikeDirectories = 32;
inline constexpr int kLikeForLikeEntriesPerDirectory = 32'768;
std::vector<std::uint8_t> likeForLikeFile();

// That file in the temporary directory, written on first use and removed when the process ends.
const std::filesystem::path& manyEntriesFilePath(int directories, int entriesPerDirectory);

} // namespace bench
