// What counts as a display to start the toolkit on: a display's name, or a platform the user chose,
// which the toolkit then handles (offscreen needs no display). An empty name names none.
#include "HandOverTestSupport.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/runtime/DisplayCheck.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using gui_testing::ScopedEnvironment;

// One environment: each optional variable is unset when empty of a value, set to the string
// otherwise (an empty string included), and hasDisplay says whether requireDisplay must accept it.
struct Environment {
  const char* name;
  std::optional<std::string> display;
  std::optional<std::string> waylandDisplay;
  std::optional<std::string> platform;
  bool hasDisplay;
  // Prints only the case's name in gtest's output, not its fields.
  friend void PrintTo(const Environment& c, std::ostream* os) { *os << c.name; }
};

class DisplayCheckTest : public ::testing::TestWithParam<Environment> {};

TEST_P(DisplayCheckTest, LetsTheToolkitStartOnlyWhereADisplayOrAPlatformIsNamed) {
  // Each variable is replaced for the test and restored when these scopes end, so no case sees
  // another's environment.
  const ScopedEnvironment display("DISPLAY", GetParam().display);
  const ScopedEnvironment wayland("WAYLAND_DISPLAY", GetParam().waylandDisplay);
  const ScopedEnvironment platform("QT_QPA_PLATFORM", GetParam().platform);
  if (GetParam().hasDisplay) {
    EXPECT_NO_THROW(platform::gui::requireDisplay("brantwell"));
    return;
  }
  try {
    // The hint must quote the program as it was given, here with its ./ prefix, after xvfb-run -a.
    platform::gui::requireDisplay("./brantwell");
    ADD_FAILURE() << "no display, and the toolkit would be started";
  } catch (const platform::NoDisplayException& error) {
    // The message must say there is no display, say how to get one, and stay on a single line.
    const std::string text = error.what();
    EXPECT_NE(text.find("no display to show windows on"), std::string::npos) << text;
    EXPECT_NE(text.find("xvfb-run -a ./brantwell"), std::string::npos) << "how to get one: " << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
  }
}

// Each case's name becomes its test's name. The last case shows that a named platform is enough
// even where DISPLAY is set but empty, while AllEmpty shows that empty strings for all three count
// as nothing named.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheckTest,
    ::testing::Values(Environment{"NothingSet", std::nullopt, std::nullopt, std::nullopt, false},
                      Environment{"AllEmpty", "", "", "", false},
                      Environment{"AnXDisplay", ":99", std::nullopt, std::nullopt, true},
                      Environment{"AWaylandDisplay", std::nullopt, "wayland-0", std::nullopt, true},
                      Environment{"BothDisplays", ":0", "wayland-0", std::nullopt, true},
                      Environment{"TheOffscreenPlatform", std::nullopt, std::nullopt, "offscreen", true},
                      Environment{"APlatformAndAnEmptyDisplay", "", std::nullopt, "xcb", true}),
    [](const ::testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

} // namespace
