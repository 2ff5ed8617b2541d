// The X display that a start's windows go to, named as its endpoint is: the spellings of one local
// display meet at one name, so that its starts meet at one running application.
#pragma once

#include <string>
#include <string_view>

namespace platform::gui {

// An X display "[HOST]:NUMBER[.SCREEN]" without its screen, since its screens are one display; and,
// when HOST is this machine (none, "unix", "localhost", "127.0.0.1" or hostName, in any case), as
// ":NUMBER", since each of them reaches the same server. Anything else is given back as it is.
std::string xDisplayName(std::string_view display, std::string_view hostName);

} // namespace platform::gui
