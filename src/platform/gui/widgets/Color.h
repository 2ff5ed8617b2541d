// An opaque colour as red, green and blue parts.
#pragma once

#include <cstdint>

namespace platform::gui {

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace platform::gui
