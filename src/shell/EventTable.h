// A class's table of the platform events it handles, answered by name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace shell {

template <std::size_t N>
constexpr bool handlesEvent(const std::array<std::string_view, N>& events, std::string_view eventName) {
  return std::find(events.begin(), events.end(), eventName) != events.end();
}

} // namespace shell
