// The one set of number-to-text conversions that every part of the system uses.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

// Room enough for any one number text below, sign included.
inline constexpr std::size_t kNumberTextCapacity = 32;

// Upper-case hexadecimal digits without leading zeros or prefix. A negative number is shown as
// its two's complement at its own width: "FF" for an int8_t of -1, sixteen digits for an int64_t.
std::string hexText(std::uint64_t value);
template <std::integral T>
std::string hexText(T value) {
  return hexText(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)));
}

// Decimal digits, a minus sign before a negative value, no grouping.
std::string decimalText(std::int64_t value);

// The shortest text that reads back to the same double, without an exponent for magnitudes from
// 1e-7 up to below 1e21 and with one beyond them; 0 for either zero; "inf", "-inf" and "nan".
std::string realText(double value);

// The value rounded to an integer and grouped by threes with commas ("#,###,###,###"):
// 0 gives "0", a negative value keeps its sign.
std::string groupedText(double value);

// The same texts written into a buffer of kNumberTextCapacity characters; each returns the end.
char* writeHex(char* out, std::uint64_t value);
char* writeDecimal(char* out, std::int64_t value);
char* writeReal(char* out, double value);

// The same texts appended to a text, with no text of their own on the way.
inline void appendDecimalText(std::string& text, std::int64_t value) {
  char buffer[kNumberTextCapacity];
  text.append(buffer, writeDecimal(buffer, value));
}
inline void appendRealText(std::string& text, double value) {
  char buffer[kNumberTextCapacity];
  text.append(buffer, writeReal(buffer, value));
}

} // namespace platform
