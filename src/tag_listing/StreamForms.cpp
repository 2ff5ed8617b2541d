#include "tag_listing/StreamForms.h"

#include "entry_reader/FieldType.h"
#include "entry_reader/ValueTextLimit.h"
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

std::uint64_t valueCount(const EntryResult& entry) {
  return entry.valueCount > 0 ? static_cast<std::uint64_t>(entry.valueCount) : 0;
}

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

constexpr std::uint64_t kSampleSizeBytes = 2;
constexpr std::uint64_t kRationalBytes = 8;

} // namespace

// A count is checked against the file before anything is read: one that runs past the end fails at
// once, as its first missing value would. A long list stops at the value-text bound and is marked.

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
  const std::uint64_t count = valueCount(entry);
  stream.requireRemaining(count * kSampleSizeBytes);
  std::string text;
  std::uint64_t i = 0;
  for (; i < count && !entry_reader::valueTextFull(text); ++i) {
    if (i != 0)
      text += ',';
    // A whole number's real-number text is its decimal digits.
    text += platform::decimalText(stream.readUInt16());
    platform::backgroundTask();
  }
  if (i < count)
    entry_reader::appendCutMark(text, count, "values");
  positionStack.pop(stream);
  return text;
}

std::string rationalList(const EntryResult& entry, ByteStream& stream, PositionStack& positionStack) {
  const bool unsignedHalves = entry.fieldType == entry_reader::kRational;
  positionStack.pushAndSeek(stream, dataPosition(entry));
  const std::uint64_t count = valueCount(entry);
  stream.requireRemaining(count * kRationalBytes);
  std::string text;
  std::uint64_t i = 0;
  for (; i < count && !entry_reader::valueTextFull(text); ++i) {
    if (i != 0)
      text += ", ";
    text += platform::realText(readQuotient(stream, unsignedHalves));
    platform::backgroundTask();
  }
  if (i < count)
    entry_reader::appendCutMark(text, count, "values");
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
