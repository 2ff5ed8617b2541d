/*
 * Turns numbers into the texts that every part of the system shows: hexadecimal, decimal, real and
 * grouped integers. The write functions fill a caller's buffer of kNumberTextCapacity characters,
 * and the text-returning functions wrap them with a local buffer.
 */
#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Magnitudes shown without an exponent: below 1e-7 and from 1e21 on, digits would run on for long.
constexpr double kSmallestPlainMagnitude = 1e-7;
// 1e-7 itself is shown plainly, 1e21 already with an exponent.
constexpr double kPlainMagnitudeLimit = 1e21;

// The fixed texts of the values that have no digits.
const char* specialText(double value) {
  if (std::isnan(value))
    return "nan";
  if (std::isinf(value))
    return value > 0 ? "inf" : "-inf";
  return nullptr;
}

} // namespace

// Digits are written backwards from the end of a 16-character buffer, enough for 64 bits; the loop
// runs at least once, so 0 gives "0".
char* writeHex(char* out, std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char digits[16];
  char* p = digits + sizeof digits;
  do {
    *--p = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  const std::size_t length = static_cast<std::size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, length);
  return out + length;
}

char* writeDecimal(char* out, std::int64_t value) { return std::to_chars(out, out + kNumberTextCapacity, value).ptr; }

char* writeReal(char* out, double value) {
  if (const char* special = specialText(value)) {
    const std::size_t length = std::strlen(special);
    std::memcpy(out, special, length);
    return out + length;
  }
  // Caught here so that -0.0 does not come out as "-0".
  if (value == 0) { // negative zero too
    *out = '0';
    return out + 1;
  }
  const double magnitude = std::fabs(value);
  // to_chars without a precision gives the shortest text that reads back: 0.5 gives "0.5", 1e-8
  // gives "1e-08".
  const std::chars_format format = magnitude >= kSmallestPlainMagnitude && magnitude < kPlainMagnitudeLimit
                                       ? std::chars_format::fixed
                                       : std::chars_format::scientific;
  return std::to_chars(out, out + kNumberTextCapacity, value, format).ptr;
}

std::string hexText(std::uint64_t value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeHex(buffer, value));
}

std::string decimalText(std::int64_t value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeDecimal(buffer, value));
}

std::string realText(double value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeReal(buffer, value));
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
  // -0.4 rounds to -0 and prints as "0", which takes no sign.
  if (value < 0 && plain != "0")
    grouped += '-';
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // A comma goes before every digit with a multiple of three digits after it: "1234567" gets
    // commas before its second and fifth digits, giving "1,234,567".
    if (i != 0 && (plain.size() - i) % 3 == 0)
      grouped += ',';
    grouped += plain[i];
  }
  return grouped;
}

} // namespace platform
