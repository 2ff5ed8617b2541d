// The tag dictionaries: per tag its name, how its "Value" cell is rendered and, for codes, its table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tag_listing {

enum class ValueForm : std::uint8_t {
  NameOnly,       // no "Value"
  EntryText,      // valueText as the reader left it
  GroupedNumber,  // valueOffset grouped by thousands
  HexNumber,      // valueOffset in hexadecimal
  DecimalNumber,  // valueOffset in decimal
  EntryNumber,    // valueNumber
  EnumText,       // valueOffset looked up in the row's table
  EnumFirstByte,  // the value field's first byte in file order looked up in the row's table
  ApexTime,       // 2 ^ -valueNumber
  ApexAperture,   // 2 ^ (valueNumber / 2)
  SampleBitsList, // sample sizes, read from the field or the file
  RationalList,   // valueCount rationals read at valueOffset
  FirstRational,  // one rational read at valueOffset
  ExifWalk,       // pointer to the Exif sub-directory
  GpsWalk,        // pointer to the GPS sub-directory
};

struct EnumEntry {
  std::int64_t code;
  std::string_view text;
};
using EnumTable = std::span<const EnumEntry>;

inline constexpr std::string_view kUnknownValue = "Unknown value";

// The text for code, or "Unknown value"; the whole 64-bit code is compared, nothing is masked.
std::string_view lookupEnum(EnumTable table, std::int64_t code);

struct TagRow {
  std::uint16_t tag;
  std::string_view name;
  ValueForm form;
  EnumTable table = {};
};

struct TagDictionary {
  std::span<const TagRow> rows; // sorted by tag, each tag once
  std::string_view fallbackName;

  // The row whose tag equals tagNumber as a whole number, or nullptr.
  const TagRow* find(std::int64_t tagNumber) const;
};

const TagDictionary& mainDictionary();
const TagDictionary& exifDictionary();
const TagDictionary& gpsDictionary();

// True when the rows are in strictly ascending tag order; the tables assert it at compile time.
constexpr bool isStrictlyAscending(std::span<const TagRow> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (rows[i - 1].tag >= rows[i].tag)
      return false;
  return true;
}
constexpr bool isStrictlyAscending(EnumTable table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1].code >= table[i].code)
      return false;
  return true;
}

} // namespace tag_listing
