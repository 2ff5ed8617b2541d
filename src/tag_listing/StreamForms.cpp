#include "tag_listing/StreamForms.h"

#include "entry_reader/FieldType.h"
#include "platform/core/BackgroundTask.h"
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

// One rational at the stream's position. The halves of a RATIONAL entry are unsigned, as the entry
// reader reads them; those of any other type are signed.
double readQuotient(ByteStream& stream, bool unsignedHalves) {
  if (unsignedHalves) {
    const double numerator = stream.readUInt32();
    const double denominator = stream.readUInt32();
    return numerator / denominator;
  }
  const double numerator = stream.readInt32();
  const double denominator = stream.readInt32();
  return numerator / denominator;
}

} // namespace

// Values are read and appended one at a time, so a count that runs past the end of the file fails
// on the first value the file does not hold, having cost no more than the file itself.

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

  positionStack.pushAndSeek(stream, dataPosition(entry));
  std::string text;
  for (std::int64_t i = 0; i < entry.valueCount; ++i) {
    if (i != 0)
      text += ',';
    text += platform::realText(stream.readUInt16());
    platform::backgroundTask();
  }
  positionStack.pop(stream);
  return text;
}

std::string rationalList(const EntryResult& entry, ByteStream& stream, PositionStack& positionStack) {
  const bool unsignedHalves = entry.fieldType == entry_reader::kRational;
  positionStack.pushAndSeek(stream, dataPosition(entry));
  std::string text;
  for (std::int64_t i = 0; i < entry.valueCount; ++i) {
    if (i != 0)
      text += ", ";
    text += platform::realText(readQuotient(stream, unsignedHalves));
    platform::backgroundTask();
  }
  positionStack.pop(stream);
  return text;
}

std::string firstRational(const EntryResult& entry, ByteStream& stream, PositionStack& positionStack) {
  positionStack.pushAndSeek(stream, dataPosition(entry));
  const double quotient = readQuotient(stream, entry.fieldType == entry_reader::kRational);
  positionStack.pop(stream);
  return platform::realText(quotient);
}

} // namespace tag_listing
