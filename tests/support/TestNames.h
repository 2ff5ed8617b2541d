// Readable names for the cases of parameterised suites: test names may hold letters, digits and '_'.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// The text with every other character made '_'; "none" for an empty text.
inline std::string caseName(std::string_view text) {
  if (text.empty())
    return "none";
  std::string name(text);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

} // namespace testing_support
