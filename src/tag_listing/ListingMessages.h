// The listing's stop messages, shown in a modal message box; the bounds' own are built with them.
#pragma once

#include <string_view>

namespace tag_listing {

inline constexpr std::string_view kReadFailedMessage =
    "A really bad error occurred reading a tag. Processing has stopped.";
inline constexpr std::string_view kTooManyBadTagsMessage =
    "The number of bad tags has exceeded 100. Processing has stopped.";

} // namespace tag_listing
