// Where each new tag-list window goes: a cascade by the window counter that stays on the screen.
#pragma once

#include "platform/gui/app/Window.h"

#include <cstdint>

namespace shell {

struct CascadePlace {
  std::int64_t left = 0;
  std::int64_t top = 0;
  friend bool operator==(const CascadePlace&, const CascadePlace&) = default;
};

// The place of the window opened when the counter stood at k: 10 × k from the left and
// (k + 1) × 22 + 22 from the top, starting over at the first place whenever the next window's
// corner would leave the available area. Its title bar, above that corner, then stays on the screen.
// With no area known, or one that does not hold the first place, the cascade never starts over.
CascadePlace cascadePlace(std::int64_t k, const platform::gui::ScreenArea& area);

} // namespace shell
