#include "tag_listing/DictionaryStep.h"

#include "entry_reader/FieldType.h"
#include "platform/core/ByteStream.h"
#include "platform/core/ListModel.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformErrors.h"
#include "tag_listing/StreamForms.h"

#include <cmath>

namespace tag_listing {

namespace {

platform::ByteStream& requireStream(platform::ByteStream* stream) {
  if (!stream)
    throw platform::NilObjectException("No stream to read the value from");
  return *stream;
}

// The value field's first byte in file order, whatever the byte order the number was read in.
std::int64_t firstFieldByte(std::int64_t valueOffset, bool littleEndian) {
  const auto field = static_cast<std::uint32_t>(valueOffset);
  return littleEndian ? (field & 0xFF) : (field >> 24);
}

// Only a rational entry with at least one value yields a quotient; any other shows no number.
bool hasQuotient(const entry_reader::EntryResult& entry) {
  return entry.fieldType == entry_reader::kSRational || (entry.fieldType == entry_reader::kRational && entry.valueCount > 0);
}

} // namespace

std::optional<std::string> renderValue(const TagRow& row, const entry_reader::EntryResult& entry,
                                       platform::ByteStream* stream, entry_reader::PositionStack& positionStack) {
  switch (row.form) {
  case ValueForm::NameOnly:
  case ValueForm::ExifWalk:
  case ValueForm::GpsWalk:
    return std::nullopt;
  case ValueForm::EntryText:
    return entry.valueText;
  case ValueForm::GroupedNumber:
    return platform::groupedText(static_cast<double>(entry.valueOffset));
  case ValueForm::HexNumber:
    return platform::hexText(entry.valueOffset);
  case ValueForm::DecimalNumber:
    return platform::decimalText(entry.valueOffset);
  case ValueForm::EntryNumber:
    if (!hasQuotient(entry))
      return std::nullopt;
    return platform::realText(entry.valueNumber);
  case ValueForm::EnumText:
    return std::string(lookupEnum(row.table, entry.valueOffset));
  case ValueForm::EnumFirstByte:
    return std::string(lookupEnum(row.table, firstFieldByte(entry.valueOffset, requireStream(stream).littleEndian())));
  case ValueForm::ApexTime:
    if (!hasQuotient(entry))
      return std::nullopt;
    return platform::realText(std::pow(2.0, -entry.valueNumber));
  case ValueForm::ApexAperture:
    if (!hasQuotient(entry))
      return std::nullopt;
    return platform::realText(std::pow(2.0, entry.valueNumber / 2.0));
  case ValueForm::SampleBitsList:
    return sampleBitsList(entry, requireStream(stream), positionStack);
  case ValueForm::RationalList:
    return rationalList(entry, requireStream(stream), positionStack);
  case ValueForm::FirstRational:
    return firstRational(entry, requireStream(stream), positionStack);
  }
  return std::nullopt;
}

void runDictionaryStep(const TagDictionary& dictionary, const entry_reader::EntryResult& entry,
                       platform::ListModel& list, platform::ByteStream* stream,
                       entry_reader::PositionStack& positionStack) {
  const TagRow* row = dictionary.find(entry.tagNumber);
  if (!row) {
    list.setCell(list.lastIndex(), kIdentificationColumn, dictionary.fallbackName);
    return;
  }
  list.setCell(list.lastIndex(), kIdentificationColumn, row->name);
  if (std::optional<std::string> value = renderValue(*row, entry, stream, positionStack))
    list.setCell(list.lastIndex(), kValueColumn, *value);
}

} // namespace tag_listing
