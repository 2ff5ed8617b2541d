/*
 * Formats a cell from its stored kind and number only when the list reads the cell.
 */
#include "platform/core/CellValue.h"

#include "platform/core/NumberText.h"

namespace platform {

void CellValue::appendText(std::string& out, Kind kind, std::uint64_t number, std::uint8_t minDigits,
                           std::string_view text) {
  char buffer[kNumberTextCapacity];
  switch (kind) {
  case Kind::Text:
  case Kind::StaticText: out += text; return;
  case Kind::Hex: {
    char* end = writeHex(buffer, number);
    const auto digits = static_cast<std::size_t>(end - buffer);
    // Pads on the left to the minimum: a value of two hex digits with minDigits 4 gets two '0's
    // before it.
    if (digits < minDigits)
      out.append(minDigits - digits, '0');
    out.append(buffer, digits);
    return;
  }
  case Kind::Decimal: {
    // A decimal cell stores its number as unsigned bits; the cast back gives the signed value that
    // was passed to decimal().
    char* end = writeDecimal(buffer, static_cast<std::int64_t>(number));
    out.append(buffer, static_cast<std::size_t>(end - buffer));
    return;
  }
  }
}

} // namespace platform
