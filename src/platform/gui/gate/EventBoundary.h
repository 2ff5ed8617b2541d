// What a failure at the place where the toolkit calls into the system says: "WHAT failed." or the
// command's own headline, then the kind of error and why. The command gate shows it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform::gui {

// What heads a failure's message in place of "WHAT failed.", asked at the failure; an empty text or
// none leaves "WHAT failed.".
using FailureHeadline = std::function<std::string()>;

std::string failureText(std::string_view what, const std::exception& error, const FailureHeadline& headline = {});

} // namespace platform::gui
