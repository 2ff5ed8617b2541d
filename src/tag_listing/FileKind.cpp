#include "tag_listing/FileKind.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tag_listing {

namespace {

constexpr std::uint8_t kClassicIdentifier = 42;
constexpr std::uint8_t kBigTiffIdentifier = 43;
constexpr std::size_t kHeaderBytes = 4; // byte order mark and identifier
constexpr std::uint8_t kFirstPrintable = 0x20; // space
constexpr std::uint8_t kLastPrintable = 0x7e;  // tilde

using Header = std::array<std::uint8_t, kHeaderBytes>;

constexpr Header header(bool littleEndian, std::uint8_t identifier) {
  return littleEndian ? Header{'I', 'I', identifier, 0} : Header{'M', 'M', 0, identifier};
}

// Whether the bytes there are agree with the header as far as they go: a header cut short is
// still the header it starts.
bool startsAs(std::span<const std::uint8_t> bytes, const Header& expected) {
  const std::size_t compared = std::min(bytes.size(), expected.size());
  return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(compared), expected.begin());
}

bool startsAs(std::span<const std::uint8_t> bytes, std::uint8_t identifier) {
  return startsAs(bytes, header(true, identifier)) || startsAs(bytes, header(false, identifier));
}

bool printable(std::uint8_t byte) { return byte >= kFirstPrintable && byte <= kLastPrintable; }

// The bytes in hex, then as text where any is a visible character; the others show as dots, so
// that no control character of the file reaches the message.
std::string shownBytes(std::span<const std::uint8_t> bytes) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!hex.empty())
      hex += ' ';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
    text += printable(byte) ? static_cast<char>(byte) : '.';
  }
  const bool anyVisible = std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return printable(b) && b != ' '; });
  return anyVisible ? hex + " (\"" + text + "\")" : hex;
}

} // namespace

std::string fileKindNote(std::span<const std::uint8_t> firstBytes) {
  if (firstBytes.empty())
    return "The file is not a TIFF file: it is empty.";
  if (startsAs(firstBytes, kClassicIdentifier))
    return {};
  if (startsAs(firstBytes, kBigTiffIdentifier))
    return "The file is a BigTIFF file, which Brantwell does not list.";
  return "The file is not a TIFF file: its first bytes are " +
         shownBytes(firstBytes.first(std::min(firstBytes.size(), kShownFirstBytes))) + ".";
}

} // namespace tag_listing
