/*
 * Both lookups binary search a table sorted ascending: lookupEnum gives a code's text or
 * kUnknownValue, and TagDictionary::find gives a tag's row or nullptr.
 */
#include "tag_listing/TagDictionary.h"

#include <algorithm>

namespace tag_listing {

std::string_view lookupEnum(EnumTable table, std::int64_t code) {
  const auto it = std::lower_bound(table.begin(), table.end(), code,
                                   [](const EnumEntry& entry, std::int64_t c) { return entry.code < c; });
  // In kFlash, code 0x02 lands on 0x05, which differs, so the result is kUnknownValue.
  return it != table.end() && it->code == code ? it->text : kUnknownValue;
}

const TagRow* TagDictionary::find(std::int64_t tagNumber) const {
  const auto it = std::lower_bound(rows.begin(), rows.end(), tagNumber,
                                   [](const TagRow& row, std::int64_t t) { return row.tag < t; });
  return it != rows.end() && it->tag == tagNumber ? &*it : nullptr;
}

} // namespace tag_listing
