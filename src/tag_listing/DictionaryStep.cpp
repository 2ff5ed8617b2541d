#include "tag_listing/DictionaryStep.h"

#include "entry_reader/FieldType.h"
#include "platform/core/ByteStream.h"
#include "platform/core/CellValue.h"
#include "platform/core/ListModel.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformErrors.h"
#include "tag_listing/StreamForms.h"

#include <cmath>
#include <optional>
#include <string>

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

// The "Value" cell of an entry by its row's form, or nothing for a form that shows none. A text the
// form builds is kept in `text`, which the cell may refer to. The stream-reading forms need the
// stream; a null stream raises NilObjectException for them.
std::optional<platform::CellValue> renderValueCell(const TagRow& row, const entry_reader::EntryResult& entry,
                                                   platform::ByteStream* stream,
                                                   entry_reader::PositionStack& positionStack, std::string& text) {
  using platform::CellValue;
  const auto built = [&text](std::string value) {
    text = std::move(value);
    return CellValue::text(text);
  };
  switch (row.form) {
  case ValueForm::NameOnly:
  case ValueForm::ExifWalk:
  case ValueForm::GpsWalk:
    return std::nullopt;
  case ValueForm::EntryText:
    return CellValue::text(entry.valueText);
  case ValueForm::GroupedNumber:
    return built(platform::groupedText(static_cast<double>(entry.valueOffset)));
  case ValueForm::HexNumber:
    return CellValue::hex(static_cast<std::uint64_t>(entry.valueOffset));
  case ValueForm::DecimalNumber:
    return CellValue::decimal(entry.valueOffset);
  case ValueForm::EntryNumber:
    if (!hasQuotient(entry))
      return std::nullopt;
    return built(platform::realText(entry.valueNumber));
  case ValueForm::EnumText:
    return CellValue::staticText(lookupEnum(row.table, entry.valueOffset));
  case ValueForm::EnumFirstByte:
    return CellValue::staticText(
        lookupEnum(row.table, firstFieldByte(entry.valueOffset, requireStream(stream).littleEndian())));
  case ValueForm::ApexTime:
    if (!hasQuotient(entry))
      return std::nullopt;
    return built(platform::realText(std::pow(2.0, -entry.valueNumber)));
  case ValueForm::ApexAperture:
    if (!hasQuotient(entry))
      return std::nullopt;
    return built(platform::realText(std::pow(2.0, entry.valueNumber / 2.0)));
  case ValueForm::SampleBitsList:
    return built(sampleBitsList(entry, requireStream(stream), positionStack));
  case ValueForm::RationalList:
    return built(rationalList(entry, requireStream(stream), positionStack));
  case ValueForm::FirstRational:
    return built(firstRational(entry, requireStream(stream), positionStack));
  }
  return std::nullopt;
}

} // namespace

void runDictionaryStep(const TagDictionary& dictionary, const TagRow* row, const entry_reader::EntryResult& entry,
                       platform::ListModel& list, platform::ByteStream* stream,
                       entry_reader::PositionStack& positionStack) {
  using platform::CellValue;
  const std::int64_t last = list.lastIndex();
  if (!row) {
    list.setCell(last, kIdentificationColumn, CellValue::staticText(dictionary.fallbackName));
    return;
  }
  list.setCell(last, kIdentificationColumn, CellValue::staticText(row->name));
  std::string text;
  if (std::optional<CellValue> value = renderValueCell(*row, entry, stream, positionStack, text))
    list.setCell(last, kValueColumn, *value);
}

void runDictionaryStep(const TagDictionary& dictionary, const entry_reader::EntryResult& entry,
                       platform::ListModel& list, platform::ByteStream* stream,
                       entry_reader::PositionStack& positionStack) {
  runDictionaryStep(dictionary, dictionary.find(entry.tagNumber), entry, list, stream, positionStack);
}

} // namespace tag_listing
