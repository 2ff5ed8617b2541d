/*
 * Checks cascadePlace, which maps a window counter k, a window size and a screen area to a
 * window's top-left corner. One table pins exact places, and a second test walks many counters to
 * check that each place is distinct and on the area.
 */
#include "shell/Cascade.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

namespace shell {
inline void PrintTo(const CascadePlace& place, std::ostream* os) { *os << "(" << place.left << ", " << place.top << ")"; }
} // namespace shell

namespace {

using platform::gui::ScreenArea;
using shell::cascadePlace;
using shell::CascadePlace;
using shell::WindowSize;

// A tag-list window as it opens: 800 × 494 below a menu bar.
constexpr WindowSize kTagList{800, 520};
// A window no larger than its corner: the cascade only keeps the corner on the area.
constexpr WindowSize kPoint{1, 1};

TEST(CascadeTest, PlacesByTheCounterAndStartsOverShiftedWhereTheNextWindowWouldLeaveTheArea) {
  // Each case gives a counter k, a window size, an area and the place expected. The table shows
  // the first run starting at (0, 44) and stepping 10 right and 22 down per window.
  struct Case {
    const char* what;
    std::int64_t k;
    WindowSize window;
    ScreenArea area;
    CascadePlace place;
  };
  const ScreenArea tall{0, 0, 1600, 1000};
  const ScreenArea large{0, 0, 1280, 1024};
  // Worked example on the 1000-pixel-tall area: k = 19 gives top 44 + 19 × 22 = 462, and 462 + 520
  // = 982 fits. At k = 20 the window would end at 1004, so it starts over at top 44 with left 50.
  // On the 1024-tall area the third run, k = 42, starts at left 100.
  const Case cases[] = {
      {"first", 0, kTagList, tall, {0, 44}},
      {"second", 1, kTagList, tall, {10, 66}},
      {"eleventh", 10, kTagList, tall, {100, 264}},
      {"the last whole window on a 1000-pixel screen", 19, kTagList, tall, {190, 462}},
      {"the next would end at 1004: start over at the top, shifted", 20, kTagList, tall, {50, 44}},
      {"and cascade again", 21, kTagList, tall, {60, 66}},
      {"the last whole window on a 1280 × 1024 screen", 20, kTagList, large, {200, 484}},
      {"starts the second run", 21, kTagList, large, {50, 44}},
      {"the 30th", 29, kTagList, large, {130, 220}},
      {"the third run", 42, kTagList, large, {100, 44}},
      {"a corner at 990 on a 1000-pixel screen", 43, kPoint, tall, {430, 990}},
      {"the next corner would be at 1012", 44, kPoint, tall, {51, 44}},
      {"an area below a top panel", 1, kTagList, ScreenArea{0, 30, 1280, 994}, {10, 66}},
      {"the bottom edge counts from the area's top", 20, kTagList, ScreenArea{0, 30, 1280, 994}, {200, 484}},
      {"and is not passed", 21, kTagList, ScreenArea{0, 30, 1280, 994}, {50, 44}},
      {"a window as wide as the screen keeps its corner on it", 40, WindowSize{800, 100}, ScreenArea{0, 0, 800, 2000}, {400, 924}},
      {"no screen: the plain cascade", 60, kTagList, ScreenArea{}, {600, 1364}},
      {"an area without the first place: the plain cascade", 3, kTagList, ScreenArea{100, 0, 800, 600}, {30, 110}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cascadePlace(c.k, c.window, c.area), c.place) << c.what;
}

// Many windows on screens of common sizes (and Qt's offscreen screen): each wholly on the area where
// the window can take a step there, no two in one place, and the first run at the plain places.
TEST(CascadeTest, ManyWindowsStayOnTheScreenAndNoTwoShareAPlace) {
  struct Case {
    const char* what;
    ScreenArea area;
    std::int64_t windows;
    bool wholly;
  };
  const Case cases[] = {
      {"1280 × 1024", {0, 0, 1280, 1024}, 30, true},
      {"1280 × 1024, many", {0, 0, 1280, 1024}, 1000, true},
      {"1024 × 768", {0, 0, 1024, 768}, 200, true},
      {"1920 × 1080 below a panel", {0, 27, 1920, 1053}, 500, true},
      {"800 × 600, as wide as the window", {0, 0, 800, 600}, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stores every (left, top) pair already handed out; emplace returns false for a duplicate.
    std::set<std::pair<std::int64_t, std::int64_t>> taken;
    bool firstRun = true;
    for (std::int64_t k = 0; k < c.windows; ++k) {
      const CascadePlace place = cascadePlace(k, kTagList, c.area);
      EXPECT_TRUE(taken.emplace(place.left, place.top).second) << "window " << k << " at " << place.left << ", " << place.top;
      EXPECT_GE(place.left, c.area.left) << k;
      EXPECT_GE(place.top, c.area.top) << k;
      // For the 800-pixel-wide area the window is as wide as the screen, so only its corner is
      // required to lie on the area.
      if (c.wholly) {
        EXPECT_LE(place.left + kTagList.width, c.area.left + c.area.width) << k;
        EXPECT_LE(place.top + kTagList.height, c.area.top + c.area.height) << k;
      } else {
        EXPECT_LT(place.left, c.area.left + c.area.width) << k;
        EXPECT_LT(place.top, c.area.top + c.area.height) << k;
      }
      // firstRun stays true while the tops follow 44, 66, 88, …, which is (k + 1) × 22 + 22. Once
      // a window starts over, it stays false for the remaining counters.
      firstRun = firstRun && place.top == (k + 1) * 22 + 22;
      if (firstRun) {
        EXPECT_EQ(place.left, k * 10) << k;
      }
    }
  }
}

} // namespace
