// The seven columns of a tag row, counted from 0, and the heads the list shows (the report writes
// heads of its own).
#pragma once

#include "platform/core/ListModel.h"

#include <array>
#include <string_view>

namespace tag_listing {

enum ListColumn : int {
  kAddressColumn,
  kTagColumn,
  kTypeColumn,
  kCountColumn,
  kValueOffsetColumn,
  kIdentificationColumn,
  kValueColumn,
};
inline constexpr int kListColumnCount = 7;
static_assert(kListColumnCount == platform::ListModel::kColumns);

inline constexpr std::array<std::string_view, kListColumnCount> kListColumnHeads{
    "Address", "Tag", "Type", "Count", "Value/Offset", "Identification", "Value"};

namespace detail {
constexpr std::size_t joinedHeadsLength() {
  std::size_t length = kListColumnCount - 1; // the TABs
  for (std::string_view head : kListColumnHeads)
    length += head.size();
  return length;
}
constexpr std::array<char, joinedHeadsLength()> joinHeads() {
  std::array<char, joinedHeadsLength()> joined{};
  std::size_t at = 0;
  for (std::string_view head : kListColumnHeads) {
    if (at != 0)
      joined[at++] = '\t';
    for (char c : head)
      joined[at++] = c;
  }
  return joined;
}
inline constexpr std::array<char, joinedHeadsLength()> kJoinedHeads = joinHeads();
} // namespace detail

// The heads joined by TABs, as a list design gives its initial texts.
inline constexpr std::string_view kListColumnHeadsText{detail::kJoinedHeads.data(), detail::kJoinedHeads.size()};

} // namespace tag_listing
