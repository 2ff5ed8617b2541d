#include "platform/gui/runtime/DisplayCheck.h"

#include "platform/core/PlatformErrors.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace platform::gui {

namespace {

// Any one of them, set to a name, lets the toolkit find its display or choose a platform.
constexpr std::array<const char*, 3> kDisplayNamers{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

} // namespace

void requireDisplay(const std::string& program) {
#if defined(__APPLE__) || defined(_WIN32)
  (void)program; // the system's own display is always there
#else
  for (const char* variable : kDisplayNamers)
    if (named(variable))
      return;
  throw NoDisplayException("there is no display to show windows on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                           "start it in a desktop session, or on a virtual display with: xvfb-run -a " +
                           program + " FILE...");
#endif
}

} // namespace platform::gui
