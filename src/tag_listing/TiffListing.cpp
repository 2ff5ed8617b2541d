#include "tag_listing/TiffListing.h"

#include "platform/core/BackgroundTask.h"
#include "platform/core/ByteStream.h"
#include "platform/core/ListModel.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformErrors.h"
#include "tag_listing/DictionaryStep.h"
#include "tag_listing/ListColumns.h"
#include "tag_listing/ListingMessages.h"
#include "tag_listing/ListingWindow.h"

#include <string>

namespace tag_listing {

namespace {

constexpr std::uint16_t kLittleEndianMark = 0x4949; // "II"
constexpr std::int64_t kMaxBadTags = 100;
constexpr std::size_t kValueOffsetDigits = 8;

std::string padded(std::string hex) {
  if (hex.size() < kValueOffsetDigits)
    hex.insert(0, kValueOffsetDigits - hex.size(), '0');
  return hex;
}

} // namespace

// What sets the Exif walk and the GPS walk apart.
struct TiffListing::SubDirectory {
  const TagDictionary& (*dictionary)();
  entry_reader::EntryResult TiffListing::*entry;
  bool padValueOffset;
  std::string_view endName;
};

TiffListing::TiffListing(ListingWindow& window) : m_window(window) {}

platform::ListModel& TiffListing::list() {
  platform::ListModel* list = m_window.LstTags();
  if (!list)
    throw platform::NilObjectException("The window has no list LstTags");
  return *list;
}

platform::ByteStream& TiffListing::stream() {
  if (!m_window.ReadFile)
    throw platform::NilObjectException("The window has no stream");
  return *m_window.ReadFile;
}

TiffListing::Flow TiffListing::addRow(std::string_view address) {
  platform::ListModel& rows = list();
  if (rows.rowCount() >= kMaxRows)
    return stop(kTooManyRowsMessage);
  rows.addRow(address);
  return Flow::Continue;
}

void TiffListing::setCell(int column, std::string_view text) {
  platform::ListModel& rows = list();
  rows.setCell(rows.lastIndex(), column, text);
}

TiffListing::Flow TiffListing::stop(std::string_view message) {
  m_window.showMessage(std::string(message));
  stream().close();
  return Flow::Stop;
}

void TiffListing::run() {
  if (!m_window.wlistfile)
    return;
  m_window.setTitle(m_window.wlistfile->name());
  m_window.ReadFile = platform::ByteStream::openReadOnly(*m_window.wlistfile);
  stream().setReadBudget(kBaseReadBudget + 2 * stream().length());
  list().removeAllRows();

  std::int64_t ifdOffset = 0;
  if (listHeader(ifdOffset) == Flow::Stop)
    return;
  while (ifdOffset != 0) {
    if (listDirectory(ifdOffset) == Flow::Stop)
      return;
  }
  stream().close();
}

TiffListing::Flow TiffListing::listHeader(std::int64_t& ifdOffset) {
  platform::ByteStream& s = stream();
  if (addRow(platform::hexText(s.position())) == Flow::Stop)
    return Flow::Stop;
  const std::int64_t mark = s.readUInt16();
  setCell(kTagColumn, platform::hexText(mark));
  s.setLittleEndian(mark == kLittleEndianMark);
  setCell(kIdentificationColumn, mark == kLittleEndianMark ? "Little Endian" : "Big Endian");

  if (addRow(platform::hexText(s.position())) == Flow::Stop)
    return Flow::Stop;
  const std::int8_t first = s.readInt8();
  const std::int8_t second = s.readInt8();
  setCell(kTagColumn, platform::hexText(first) + platform::hexText(second));
  setCell(kIdentificationColumn, "TIFF identifier");

  if (addRow(platform::hexText(s.position())) == Flow::Stop)
    return Flow::Stop;
  ifdOffset = s.readUInt32();
  setCell(kIdentificationColumn, "First IFD offset");
  setCell(kValueColumn, platform::hexText(ifdOffset));
  list().redraw(true);
  return Flow::Continue;
}

TiffListing::Flow TiffListing::listDirectory(std::int64_t& ifdOffset) {
  platform::ByteStream& s = stream();
  m_listedDirectories.insert(ifdOffset);
  s.setPosition(static_cast<std::uint64_t>(ifdOffset));
  if (addRow(platform::hexText(s.position())) == Flow::Stop)
    return Flow::Stop;
  const std::int64_t entryCount = s.readUInt16();
  setCell(kIdentificationColumn, "Number of tags");
  setCell(kValueColumn, platform::decimalText(entryCount));
  list().redraw(true);

  for (std::int64_t index = 1; index <= entryCount; ++index) {
    if (listEntry() == Flow::Stop)
      return Flow::Stop;
  }

  if (addRow(platform::hexText(s.position())) == Flow::Stop)
    return Flow::Stop;
  ifdOffset = s.readUInt32();
  setCell(kIdentificationColumn, "Next IFD offset");
  setCell(kValueColumn, platform::hexText(ifdOffset));
  list().redraw(true);
  m_previousTag = -1;
  platform::backgroundTask();
  if (m_listedDirectories.contains(ifdOffset))
    ifdOffset = 0; // the chain loops back: end as if it ended here
  return Flow::Continue;
}

TiffListing::Flow TiffListing::listEntry() {
  if (addRow(platform::hexText(stream().position())) == Flow::Stop)
    return Flow::Stop;
  // Fresh outputs for every entry, so that a row never shows what an earlier entry left.
  entry_reader::EntryResult& e = m_mainEntry;
  e = {};
  if (m_window.ReadTag(e.tagNumber, e.fieldType, e.valueCount, e.valueOffset, e.valueText, e.valueNumber))
    return stop(kReadFailedMessage);

  const std::int64_t row = list().lastIndex();
  const bool inOrder = m_previousTag < e.tagNumber;
  m_window.setBadRow(row, !inOrder);
  if (!inOrder && ++m_badTagCount > kMaxBadTags)
    return stop(kTooManyBadTagsMessage);

  setCell(kTagColumn, platform::decimalText(e.tagNumber));
  setCell(kTypeColumn, platform::decimalText(e.fieldType));
  setCell(kCountColumn, platform::decimalText(e.valueCount));
  setCell(kValueOffsetColumn, padded(platform::hexText(e.valueOffset)));

  static constexpr SubDirectory kExif{&exifDictionary, &TiffListing::m_exifEntry, true, "End Exif IFD"};
  static constexpr SubDirectory kGps{&gpsDictionary, &TiffListing::m_gpsEntry, false, "End GPS IFD"};
  const TagRow* tagRow = mainDictionary().find(e.tagNumber);
  if (tagRow && (tagRow->form == ValueForm::ExifWalk || tagRow->form == ValueForm::GpsWalk)) {
    setCell(kIdentificationColumn, tagRow->name);
    if (walkSubDirectory(tagRow->form == ValueForm::ExifWalk ? kExif : kGps, e.valueOffset) == Flow::Stop)
      return Flow::Stop;
  } else {
    runDictionaryStep(mainDictionary(), e, list(), m_window.ReadFile.get(), m_positionStack);
  }

  list().redraw(true);
  m_previousTag = e.tagNumber;
  platform::backgroundTask();
  return Flow::Continue;
}

TiffListing::Flow TiffListing::walkSubDirectory(const SubDirectory& kind, std::int64_t target) {
  platform::ByteStream& s = stream();
  m_positionStack.pushAndSeek(s, static_cast<std::uint64_t>(target));
  if (addRow(platform::hexText(s.position())) == Flow::Stop)
    return Flow::Stop;
  const std::int64_t entryCount = s.readUInt16();
  setCell(kIdentificationColumn, "Number of tags");
  setCell(kValueColumn, platform::decimalText(entryCount));

  entry_reader::EntryResult& e = this->*kind.entry;
  for (std::int64_t index = 1; index <= entryCount; ++index) {
    if (addRow(platform::hexText(s.position())) == Flow::Stop)
      return Flow::Stop;
    e = {};
    if (m_window.ReadTag(e.tagNumber, e.fieldType, e.valueCount, e.valueOffset, e.valueText, e.valueNumber))
      return stop(kReadFailedMessage);
    setCell(kTagColumn, platform::decimalText(e.tagNumber));
    setCell(kTypeColumn, platform::decimalText(e.fieldType));
    setCell(kCountColumn, platform::decimalText(e.valueCount));
    const std::string hex = platform::hexText(e.valueOffset);
    setCell(kValueOffsetColumn, kind.padValueOffset ? padded(hex) : hex);
    runDictionaryStep(kind.dictionary(), e, list(), m_window.ReadFile.get(), m_positionStack);
    list().redraw(true);
    platform::backgroundTask();
  }

  if (addRow("") == Flow::Stop)
    return Flow::Stop;
  setCell(kIdentificationColumn, kind.endName);
  m_positionStack.pop(s);
  return Flow::Continue;
}

} // namespace tag_listing
