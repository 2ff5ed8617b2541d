#include "tag_listing/StreamForms.h"

#include "entry_reader/FieldType.h"
#include "entry_reader/Rational.h"
#include "entry_reader/ValueList.h"
#include "platform/core/ByteStream.h"
#include "platform/core/NumberText.h"

namespace tag_listing {

namespace {

using entry_reader::EntryResult;
using entry_reader::PositionStack;
using platform::ByteStream;

// The value offset as a file position; a negative offset of a signed type becomes a position far
// past the end, where the first read fails.
std::uint64_t dataPosition(const EntryResult& entry) { return static_cast<std::uint64_t>(entry.valueOffset); }

std::uint64_t valueCount(const EntryResult& entry) {
  return entry.valueCount > 0 ? static_cast<std::uint64_t>(entry.valueCount) : 0;
}

} // namespace

std::string sampleBitsList(const EntryResult& entry, ByteStream& stream, PositionStack& positionStack) {
  // Sample sizes are unsigned 16-bit numbers wherever they stand.
  const auto field = static_cast<std::uint32_t>(entry.valueOffset);
  const auto low = static_cast<std::uint16_t>(field), high = static_cast<std::uint16_t>(field >> 16);
  const std::uint16_t first = stream.littleEndian() ? low : high; // the field's values in file order
  const std::uint16_t second = stream.littleEndian() ? high : low;
  if (entry.valueCount == 1)
    return platform::decimalText(first);
  if (entry.valueCount == 2)
    return platform::realText(first) + "," + platform::realText(second);

  const entry_reader::ValueList list{dataPosition(entry), valueCount(entry), sizeof(std::uint16_t), ","};
  std::string text;
  // A whole number's real-number text is its decimal digits.
  entry_reader::readValueList(stream, positionStack, list, text, [](ByteStream& s, std::string& out) {
    platform::appendDecimalText(out, s.readUInt16());
  });
  return text;
}

std::string rationalList(const EntryResult& entry, ByteStream& stream, PositionStack& positionStack) {
  const bool unsignedHalves = entry.fieldType == entry_reader::kRational;
  const entry_reader::ValueList list{dataPosition(entry), valueCount(entry), entry_reader::kRationalBytes, ", "};
  std::string text;
  entry_reader::readValueList(stream, positionStack, list, text, [unsignedHalves](ByteStream& s, std::string& out) {
    platform::appendRealText(out, entry_reader::readQuotient(s, unsignedHalves));
  });
  return text;
}

std::string firstRational(const EntryResult& entry, ByteStream& stream, PositionStack& positionStack) {
  positionStack.pushAndSeek(stream, dataPosition(entry));
  const double quotient = entry_reader::readQuotient(stream, entry.fieldType == entry_reader::kRational);
  positionStack.pop(stream);
  return platform::realText(quotient);
}

} // namespace tag_listing
