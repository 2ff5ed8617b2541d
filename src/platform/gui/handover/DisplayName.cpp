/*
 * Reduces an X display name to host, colon and display number, cutting off any screen part and
 * leaving the host empty when it names this machine.
 */
#include "platform/gui/handover/DisplayName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::gui {

namespace {

// The hosts that name this machine whatever it is called, sorted.
constexpr std::array<std::string_view, 3> kThisMachine{"127.0.0.1", "localhost", "unix"};
static_assert(std::ranges::is_sorted(kThisMachine));

// Compares ignoring letter case, one character at a time; strings of different lengths never
// match.
bool sameHost(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool isThisMachine(std::string_view host, std::string_view hostName) {
  if (host.empty() || sameHost(host, hostName))
    return true;
  return std::ranges::any_of(kThisMachine, [host](std::string_view local) { return sameHost(host, local); });
}

} // namespace

std::string xDisplayName(std::string_view display, std::string_view hostName) {
  // The last colon splits host from number; a name with no colon comes back unchanged.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos)
    return std::string(display);
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  // A dot starts the screen part, which is cut: "localhost:10.0" ends as ":10".
  number = number.substr(0, number.find('.'));
  if (isThisMachine(host, hostName))
    host = {};
  return std::string(host) + ':' + std::string(number);
}

} // namespace platform::gui
