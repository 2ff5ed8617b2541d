#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>

namespace platform {

std::string hexText(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char buffer[16];
  char* end = buffer + sizeof buffer;
  char* p = end;
  do {
    *--p = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  return std::string(p, end);
}

std::string decimalText(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {
// The fixed texts of the values that have no digits.
const char* specialText(double value) {
  if (std::isnan(value))
    return "nan";
  if (std::isinf(value))
    return value > 0 ? "inf" : "-inf";
  return nullptr;
}
} // namespace

std::string realText(double value) {
  if (const char* special = specialText(value))
    return special;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string groupedText(double value) {
  if (const char* special = specialText(value))
    return special;
  // Beyond 2^63 a double has no fractional part and no int64 form; its digits come from to_chars.
  char digits[400];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, std::fabs(std::round(value)), std::chars_format::fixed, 0);
  const std::string plain(digits, result.ptr);
  std::string grouped;
  if (value < 0 && plain != "0")
    grouped += '-';
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i != 0 && (plain.size() - i) % 3 == 0)
      grouped += ',';
    grouped += plain[i];
  }
  return grouped;
}

} // namespace platform
