// The application's name, version and copyright line, shown by the windows and given at start-up.
#pragma once

#include "shell/Version.h"

#include <string_view>

namespace shell {

inline constexpr std::string_view kApplicationName = "Brantwell";
inline constexpr std::string_view kCopyrightLine = "Copyright \u00A9 2025 The Brantwell authors";

} // namespace shell
