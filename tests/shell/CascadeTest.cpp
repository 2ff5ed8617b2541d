#include "shell/Cascade.h"

#include <gtest/gtest.h>

#include <ostream>

namespace shell {
inline void PrintTo(const CascadePlace& place, std::ostream* os) { *os << "(" << place.left << ", " << place.top << ")"; }
} // namespace shell

namespace {

using platform::gui::ScreenArea;
using shell::cascadePlace;
using shell::CascadePlace;

TEST(CascadeTest, PlacesByTheCounterAndStartsOverWhereTheNextCornerWouldLeaveTheArea) {
  struct Case {
    const char* what;
    std::int64_t k;
    ScreenArea area;
    CascadePlace place;
  };
  const ScreenArea tall{0, 0, 1600, 1000};
  const Case cases[] = {
      {"first", 0, tall, {0, 44}},
      {"second", 1, tall, {10, 66}},
      {"eleventh", 10, tall, {100, 264}},
      {"the last corner on a 1000-pixel screen", 43, tall, {430, 990}},
      {"the next would be at 1012: start over", 44, tall, {0, 44}},
      {"and cascade again", 45, tall, {10, 66}},
      {"a narrow screen ends the cascade at its right edge", 5, ScreenArea{0, 0, 45, 1000}, {0, 44}},
      {"an area below a top panel", 1, ScreenArea{0, 30, 800, 600}, {10, 66}},
      {"the bottom edge counts from the area's top", 26, ScreenArea{0, 30, 800, 600}, {260, 616}},
      {"and is not passed", 27, ScreenArea{0, 30, 800, 600}, {0, 44}},
      {"no screen: the plain cascade", 60, ScreenArea{}, {600, 1364}},
      {"an area without the first place: the plain cascade", 3, ScreenArea{100, 0, 800, 600}, {30, 110}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cascadePlace(c.k, c.area), c.place) << c.what;
}

} // namespace
