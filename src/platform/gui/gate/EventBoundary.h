// Where the toolkit calls into the system: an error ends only the handler that raised it and is
// shown to the user, because an exception must never unwind through the toolkit's event dispatch.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform::gui {

// What heads a failure's message in place of "WHAT failed.", asked at the failure; an empty text or
// none leaves "WHAT failed.".
using FailureHeadline = std::function<std::string()>;

// Shows "WHAT failed." (or the headline) and why in a modal message box in the handler that failed;
// while a command yields, the message goes through the command gate and shows once that command has
// ended, since a message box handles input.
void reportFailure(std::string_view what, const std::exception& error, const FailureHeadline& headline = {});
// The same, once control is back in the event loop and then through the command gate, after a
// command that runs: for failures while painting.
void reportFailureLater(std::string_view what, const std::exception& error);

// Runs the handler; returns false when it failed (the failure has been reported).
template <class Handler>
bool atEventBoundary(std::string_view what, Handler&& handler, const FailureHeadline& headline = {}) noexcept {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    reportFailure(what, error, headline);
  }
  return false;
}

} // namespace platform::gui
