#include "shell/Cascade.h"

#include <algorithm>
#include <numeric>

namespace shell {

namespace {

// Each window 10 to the right of and 22 below the one opened before it.
constexpr std::int64_t kStepX = 10;
constexpr std::int64_t kStepY = 22;
constexpr std::int64_t kFirstTop = kStepY + 22;
// A run that starts over lies about this far right of the one before, so that the windows it
// covers keep part of their title bars in sight.
constexpr std::int64_t kRunShift = 50;

CascadePlace placeAt(std::int64_t step) { return {step * kStepX, step * kStepY + kFirstTop}; }

bool holds(const platform::gui::ScreenArea& area, const CascadePlace& place) {
  return place.left >= area.left && place.left < area.left + area.width && place.top >= area.top &&
         place.top < area.top + area.height;
}

// How far past the first place a window's corner may go along one axis: as far as the whole window
// stays on the area, or, when that leaves no room for one step, as far as its corner does.
std::int64_t room(std::int64_t first, std::int64_t areaStart, std::int64_t areaLength, std::int64_t windowLength,
                  std::int64_t step) {
  const std::int64_t areaEnd = areaStart + areaLength;
  const std::int64_t wholly = areaEnd - windowLength - first;
  return wholly >= step ? wholly : areaEnd - 1 - first;
}

} // namespace

CascadePlace cascadePlace(std::int64_t k, WindowSize window, const platform::gui::ScreenArea& area) {
  const CascadePlace first = placeAt(0);
  if (k < 0 || !holds(area, first))
    return placeAt(k);
  const std::int64_t roomX = room(first.left, area.left, area.width, window.width, kStepX);
  const std::int64_t roomY = room(first.top, area.top, area.height, window.height, kStepY);
  const std::int64_t stepsDown = roomY / kStepY + 1;

  // Run r starts at the top, r × shift to the right, counted round the lefts that the room allows;
  // a shift prime to their number starts a run at each of them once before any comes again, and
  // two windows of runs that start apart never share a place.
  const std::int64_t lefts = roomX + 1;
  std::int64_t shift = kRunShift;
  while (std::gcd(shift, lefts) != 1)
    ++shift;
  const auto runStart = [&](std::int64_t run) { return run * shift % lefts; };
  const auto runLength = [&](std::int64_t run) { return std::min(stepsDown, (roomX - runStart(run)) / kStepX + 1); };

  std::int64_t places = 0;
  for (std::int64_t run = 0; run < lefts; ++run)
    places += runLength(run);
  std::int64_t step = k % places;
  std::int64_t run = 0;
  while (step >= runLength(run)) {
    step -= runLength(run);
    ++run;
  }
  const CascadePlace inRun = placeAt(step);
  return {inRun.left + runStart(run), inRun.top};
}

} // namespace shell
