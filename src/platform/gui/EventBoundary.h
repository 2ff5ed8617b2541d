// Where the toolkit calls into the system: an error ends only the handler that raised it and is
// shown to the user, because an exception must never unwind through the toolkit's event dispatch.
#pragma once

#include <exception>
#include <string_view>

namespace platform::gui {

// Shows "what failed" and why in a modal message box.
void reportFailure(std::string_view what, const std::exception& error);
// The same, shown once control is back in the event loop: for failures while painting.
void reportFailureLater(std::string_view what, const std::exception& error);

// Runs the handler; returns false when it failed (the failure has been reported).
template <class Handler> bool atEventBoundary(std::string_view what, Handler&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    reportFailure(what, error);
  }
  return false;
}

} // namespace platform::gui
