// What a list cell is given: a text, or a number that the list formats only when it is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class CellValue {
public:
  enum class Kind : std::uint8_t { Text, StaticText, Hex, Decimal };

  // Bytes that the list copies.
  static CellValue text(std::string_view text) { return CellValue(Kind::Text, 0, 0, text); }
  // Bytes that outlive the list (names of the built-in tables), which it keeps by reference.
  static CellValue staticText(std::string_view text) { return CellValue(Kind::StaticText, 0, 0, text); }
  // hexText(value), padded on the left with "0" to minDigits digits.
  static CellValue hex(std::uint64_t value, std::uint8_t minDigits = 0) {
    return CellValue(Kind::Hex, value, minDigits > kMaxHexDigits ? kMaxHexDigits : minDigits, {});
  }
  // decimalText(value).
  static CellValue decimal(std::int64_t value) {
    return CellValue(Kind::Decimal, static_cast<std::uint64_t>(value), 0, {});
  }

  Kind kind() const { return m_kind; }
  std::uint64_t number() const { return m_number; }
  std::uint8_t minDigits() const { return m_minDigits; }
  std::string_view textView() const { return m_text; }

  // Appends the cell's text to out.
  void appendTo(std::string& out) const { appendText(out, m_kind, m_number, m_minDigits, m_text); }
  std::string toText() const {
    std::string out;
    appendTo(out);
    return out;
  }

  static constexpr std::uint8_t kMaxHexDigits = 16;
  static void appendText(std::string& out, Kind kind, std::uint64_t number, std::uint8_t minDigits,
                         std::string_view text);

private:
  CellValue(Kind kind, std::uint64_t number, std::uint8_t minDigits, std::string_view text)
      : m_kind(kind), m_minDigits(minDigits), m_number(number), m_text(text) {}

  Kind m_kind;
  std::uint8_t m_minDigits;
  std::uint64_t m_number;
  std::string_view m_text;
};

} // namespace platform
