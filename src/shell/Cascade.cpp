#include "shell/Cascade.h"

#include <algorithm>

namespace shell {

namespace {

// Each window 10 to the right of and 22 below the one opened before it.
constexpr std::int64_t kStepX = 10;
constexpr std::int64_t kStepY = 22;
constexpr std::int64_t kFirstTop = kStepY + 22;

CascadePlace placeAt(std::int64_t step) { return {step * kStepX, step * kStepY + kFirstTop}; }

bool holds(const platform::gui::ScreenArea& area, const CascadePlace& place) {
  return place.left >= area.left && place.left < area.left + area.width && place.top >= area.top &&
         place.top < area.top + area.height;
}

} // namespace

CascadePlace cascadePlace(std::int64_t k, const platform::gui::ScreenArea& area) {
  const CascadePlace first = placeAt(0);
  if (!holds(area, first))
    return placeAt(k);
  // The places grow along both axes, so the ones on the area are the first `places` of them.
  const std::int64_t lastAcross = (area.left + area.width - 1 - first.left) / kStepX;
  const std::int64_t lastDown = (area.top + area.height - 1 - first.top) / kStepY;
  const std::int64_t places = std::min(lastAcross, lastDown) + 1;
  return placeAt(k % places);
}

} // namespace shell
