// Whether there is a display to show windows on, asked before the toolkit starts: without one the
// toolkit ends the process with an abort and lines of its own that tell the user nothing of use.
#pragma once

#include <string>

namespace platform::gui {

// Throws NoDisplayException, with one sentence that says how to get a display, when none is named:
// neither DISPLAY nor WAYLAND_DISPLAY is set to a name and no toolkit platform is chosen
// (QT_QPA_PLATFORM, such as offscreen, which needs none). A chosen platform is left to the toolkit.
// The program is named in the sentence as the user starts it.
void requireDisplay(const std::string& program);

} // namespace platform::gui
