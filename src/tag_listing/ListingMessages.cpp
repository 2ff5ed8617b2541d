/*
 * Builds the stop headline; a count of exactly 1 takes "row.", and any other count, 0 included,
 * takes "rows.".
 */
#include "tag_listing/ListingMessages.h"

namespace tag_listing {

std::string listingStoppedHeadline(std::string_view path, std::int64_t rows) {
  return "Listing " + std::string(path) + " stopped after " + std::to_string(rows) + (rows == 1 ? " row." : " rows.");
}

} // namespace tag_listing
