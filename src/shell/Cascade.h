// Where each new tag-list window goes: a cascade by the window counter that stays on the screen.
#pragma once

#include "platform/gui/widgets/Window.h"

#include <cstdint>

namespace shell {

struct CascadePlace {
  std::int64_t left = 0;
  std::int64_t top = 0;
  friend bool operator==(const CascadePlace&, const CascadePlace&) = default;
};

struct WindowSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// The place of the window opened when the counter stood at k: 10 × k from the left and
// (k + 1) × 22 + 22 from the top while a window of that size stays wholly on the available area.
// When the next would not, the cascade starts again at the top, shifted to the right, so that no
// two windows share a place until every left the area allows has started a run. On an axis where
// the window cannot take one step and stay on the area, only its corner is kept on it. With no area
// known, or one that does not hold the first place, the cascade never starts over.
CascadePlace cascadePlace(std::int64_t k, WindowSize window, const platform::gui::ScreenArea& area);

} // namespace shell
