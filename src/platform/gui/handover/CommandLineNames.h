// The names of a start's command line as the running application needs them: absolute, since its
// working folder may be another.
#pragma once

#include <string>
#include <vector>

namespace platform::gui {

// Each argument taken against this process's working folder, in their order; an empty argument names
// no file and is left out.
std::vector<std::string> absoluteNames(const std::vector<std::string>& arguments);

} // namespace platform::gui
