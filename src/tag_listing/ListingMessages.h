// The listing's stop messages, shown in a modal message box; the bounds' own are built with them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tag_listing {

inline constexpr std::string_view kReadFailedMessage =
    "A really bad error occurred reading a tag. Processing has stopped.";
inline constexpr std::string_view kTooManyBadTagsMessage =
    "The number of bad tags has exceeded 100. Processing has stopped.";

// "Listing PATH stopped after N rows.": how a listing that ended early is told when its own
// sentences do not fit, because the file is no classic TIFF or an error ended it.
std::string listingStoppedHeadline(std::string_view path, std::int64_t rows);

} // namespace tag_listing
