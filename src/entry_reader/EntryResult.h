// The six outputs of one directory-entry read, kept per walk by the listing.
#pragma once

#include <cstdint>
#include <string>

namespace entry_reader {

struct EntryResult {
  std::int64_t tagNumber = 0;
  std::int64_t fieldType = 0;
  std::int64_t valueCount = 0;
  std::int64_t valueOffset = 0;
  std::string valueText;
  double valueNumber = 0.0;

  // Back to the start values; the text keeps its storage for the next entry.
  void reset() {
    tagNumber = fieldType = valueCount = valueOffset = 0;
    valueText.clear();
    valueNumber = 0.0;
  }
};

} // namespace entry_reader
