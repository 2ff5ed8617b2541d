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

// That file in the temporary directory, written on first use and removed when the process ends.
const std::filesystem::path& manyEntriesFilePath(int directories, int entriesPerDirectory);

} // namespace bench
