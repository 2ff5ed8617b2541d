#include "tag_listing/ListingWindow.h"

#include "entry_reader/ReadTag.h"

namespace tag_listing {

ListingWindow::ListingWindow() : badcell(kInitialBadRowFlags, false) {}

ListingWindow::~ListingWindow() = default;

bool ListingWindow::ReadTag(std::int64_t& tagNumber, std::int64_t& fieldType, std::int64_t& valueCount,
                            std::int64_t& valueOffset, std::string& valueText, double& valueNumber) {
  return entry_reader::ReadTag(ReadFile.get(), tagNumber, fieldType, valueCount, valueOffset, valueText, valueNumber);
}

void ListingWindow::setBadRow(std::int64_t row, bool bad) {
  if (row < 0)
    return;
  const auto index = static_cast<std::size_t>(row);
  if (index >= badcell.size()) {
    if (!bad)
      return; // rows past the flags read as not flagged; growing one flag a row costs much on huge lists
    badcell.resize(index + 1, false);
  }
  badcell[index] = bad;
}

} // namespace tag_listing
