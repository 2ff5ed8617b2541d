// What a file's first bytes say it is, told when a listing of a file that is no classic TIFF stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tag_listing {

// Enough of the start of a file to show the usual signatures whole (a PNG's is eight bytes).
inline constexpr std::size_t kShownFirstBytes = 8;

// The sentence that a stop message adds when the header is no classic TIFF header: that the file is
// a BigTIFF file, or that it is no TIFF file and what its first bytes are. Empty for a TIFF header,
// also for one cut short, whose stop message already says what is wrong.
std::string fileKindNote(std::span<const std::uint8_t> firstBytes);

} // namespace tag_listing
