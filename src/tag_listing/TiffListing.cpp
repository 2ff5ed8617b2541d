/*
 * Lists a TIFF file into the window's list, one row per item read. run opens the stream, records
 * what kind of file it is, clears the list and calls walk, which lists the header and then follows
 * the IFD chain; each directory adds a count row, one row per entry and a next-offset row. Entries
 * that point at an Exif or GPS directory are walked in place through m_positionStack, and all
 * other entries go to runDictionaryStep. Every row is added through addRow, which enforces the
 * ListingLimits bounds, and a Flow::Stop from any step passes straight back up, because stop has
 * already shown the message and closed the stream. m_list and m_stream are set in run before walk
 * uses them.
 */
#include "tag_listing/TiffListing.h"

#include "platform/core/BackgroundTask.h"
#include "platform/core/ByteStream.h"
#include "platform/core/ListModel.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformErrors.h"
#include "tag_listing/DictionaryStep.h"
#include "tag_listing/FileKind.h"
#include "tag_listing/ListColumns.h"
#include "tag_listing/ListingMessages.h"
#include "tag_listing/ListingWindow.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace tag_listing {

namespace {

using platform::CellValue;

constexpr std::uint16_t kLittleEndianMark = 0x4949; // "II"
// m_badTagCount is never reset during a run, so out-of-order entries in all directories add up;
// the 101st one stops the listing.
constexpr std::int64_t kMaxBadTags = 100;
// Hex width of the Value/Offset cell for main-directory and Exif entries; GPS entries get width 0.
constexpr std::uint8_t kValueOffsetDigits = 8;
// Decimal megabytes, so the default bounds read as 256 MB of text and 512 MB of reading.
constexpr std::size_t kBytesPerMegabyte = 1'000'000;

// The first bytes of the file, read ahead of the header rows and left for them to read again.
std::string fileKindNoteOf(platform::ByteStream& stream) {
  std::array<std::uint8_t, kShownFirstBytes> first{};
  // A file shorter than kShownFirstBytes gives a shorter span rather than trailing zeros.
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(stream.length(), first.size()));
  stream.readBytes(std::span(first).first(count));
  // Rewinds so that the header rows read the file from byte 0.
  stream.setPosition(0);
  return fileKindNote(std::span(first).first(count));
}

// The division is on integers before the cast, so the result is truncated: 1,500,000 bytes shows
// as 1.
std::string megabytes(std::uint64_t bytes) { return platform::groupedText(static_cast<double>(bytes / kBytesPerMegabyte)); }

} // namespace

std::string tooManyRowsMessage(const ListingLimits& limits) {
  return "The list has reached " + platform::groupedText(static_cast<double>(limits.maxRows)) +
         " rows. Processing has stopped.";
}

std::string tooMuchTextMessage(const ListingLimits& limits) {
  return "The list has reached " + megabytes(limits.maxListBytes) + " MB of text. Processing has stopped.";
}

std::string tooMuchReadingMessage(const ListingLimits& limits) {
  return "The listing has read " + megabytes(limits.maxReadBytes) + " MB from the file. Processing has stopped.";
}

// What sets the Exif walk and the GPS walk apart.
struct TiffListing::SubDirectory {
  // Called once per sub-directory walk to get the dictionary for its entries.
  const TagDictionary& (*dictionary)();
  // True for Exif and false for GPS; it is passed on to setEntryCells as the hex width choice.
  bool padValueOffset;
  // Identification text of the row that closes the walk.
  std::string_view endName;
};

// m_list and m_stream stay null until run sets them, so no other member may be called before run.
TiffListing::TiffListing(ListingWindow& window, ListingLimits limits) : m_window(window), m_limits(limits) {}

// Throws NilObjectException instead of returning null, so every later use of m_list can
// dereference it.
platform::ListModel& TiffListing::requireList() {
  platform::ListModel* list = m_window.LstTags();
  if (!list)
    throw platform::NilObjectException("The window has no list LstTags");
  return *list;
}

// The checks run before the row is added, so a stop leaves no empty row. The row check uses >=, so
// at most maxRows rows are ever added. The byte checks use > on what is already used, so the last
// row may push past a byte bound, and the next add then stops.
TiffListing::Flow TiffListing::addRow(const CellValue& address) {
  if (m_list->rowCount() >= m_limits.maxRows)
    return stop(tooManyRowsMessage(m_limits));
  if (m_list->bytesUsed() > m_limits.maxListBytes)
    return stop(tooMuchTextMessage(m_limits));
  if (m_stream->bytesRead() > m_limits.maxReadBytes)
    return stop(tooMuchReadingMessage(m_limits));
  m_list->addRow(address);
  return Flow::Continue;
}

// The address is the stream position before the row's item is read, so it is the file offset of
// that item.
TiffListing::Flow TiffListing::addRowAtPosition() { return addRow(CellValue::hex(m_stream->position())); }

// Cells always go to the last row, so each row's cells must be set before the next addRow.
void TiffListing::setCell(int column, const CellValue& value) { m_list->setCell(m_list->lastIndex(), column, value); }

TiffListing::Flow TiffListing::stop(std::string_view message) {
  // A file that is no classic TIFF is told as what it is, whatever ended its rows: a stop, a read
  // past its end or the end of the chain its bytes happen to make. Its rows are no TIFF's, so no
  // sentence about reading tags or a damaged file would be true of it.
  const std::string& kind = m_window.fileKindNote();
  // When there is a file-kind note, message is ignored: the headline with the path and row count
  // plus the note is shown instead.
  m_window.showMessage(kind.empty() ? std::string(message)
                                    : listingStoppedHeadline(m_window.wlistfile->path().string(), m_list->rowCount()) +
                                          " " + kind);
  // The stream is closed here, so every caller must return Stop and read nothing more.
  m_stream->close();
  return Flow::Stop;
}

void TiffListing::run() {
  // With no file chosen, the run does nothing and shows no message.
  if (!m_window.wlistfile)
    return;
  m_window.setTitle(m_window.wlistfile->name());
  m_window.ReadFile = platform::ByteStream::openReadOnly(*m_window.wlistfile);
  m_stream = m_window.ReadFile.get();
  // Must come before any row is read, because fileKindNoteOf rewinds the stream to 0.
  m_window.setFileKindNote(fileKindNoteOf(*m_stream));
  m_list = &requireList();
  m_list->removeAllRows();

  // A Stop has already shown its message and closed the stream.
  if (walk() == Flow::Stop)
    return;
  // A non-TIFF whose chain ended without a stop still gets its kind message, through stop with an
  // empty message.
  if (!m_window.fileKindNote().empty())
    stop({});
  else
    m_stream->close();
}

// listHeader sets the first offset, and each listDirectory replaces it with the next one, so an
// offset of 0 ends the chain.
TiffListing::Flow TiffListing::walk() {
  try {
    std::int64_t ifdOffset = 0;
    if (listHeader(ifdOffset) == Flow::Stop)
      return Flow::Stop;
    while (ifdOffset != 0) {
      if (listDirectory(ifdOffset) == Flow::Stop)
        return Flow::Stop;
    }
  } catch (const platform::DamagedFileException&) {
    // For a file that is no classic TIFF, running out of data becomes an ordinary stop that tells
    // what the file is.
    if (m_window.fileKindNote().empty())
      throw; // a TIFF that ends too soon is damaged, and is told so by whoever started the listing
    return stop({});
  }
  return Flow::Continue;
}

TiffListing::Flow TiffListing::listHeader(std::int64_t& ifdOffset) {
  platform::ByteStream& s = *m_stream;
  if (addRowAtPosition() == Flow::Stop)
    return Flow::Stop;
  // The mark is read before the byte order is chosen; 0x4949 reads the same in either order, so
  // the comparison holds either way.
  const std::int64_t mark = s.readUInt16();
  setCell(kTagColumn, CellValue::hex(static_cast<std::uint64_t>(mark)));
  // Any mark other than "II", including garbage, is treated as big endian.
  s.setLittleEndian(mark == kLittleEndianMark);
  setCell(kIdentificationColumn, CellValue::staticText(mark == kLittleEndianMark ? "Little Endian" : "Big Endian"));

  if (addRowAtPosition() == Flow::Stop)
    return Flow::Stop;
  // The identifier bytes are read one at a time, so the cell shows them in file order whatever the
  // byte order.
  const std::int8_t first = s.readInt8();
  const std::int8_t second = s.readInt8();
  setCell(kTagColumn, platform::hexText(first) + platform::hexText(second));
  setCell(kIdentificationColumn, CellValue::staticText("TIFF identifier"));

  return listOffsetRow("First IFD offset", ifdOffset);
}

TiffListing::Flow TiffListing::listOffsetRow(std::string_view name, std::int64_t& offset) {
  if (addRowAtPosition() == Flow::Stop)
    return Flow::Stop;
  // Four unsigned bytes in the chosen byte order; the value goes back to the caller through
  // offset.
  offset = m_stream->readUInt32();
  setCell(kIdentificationColumn, CellValue::staticText(name));
  setCell(kValueColumn, CellValue::hex(static_cast<std::uint64_t>(offset)));
  m_list->redraw();
  return Flow::Continue;
}

TiffListing::Flow TiffListing::listCountRow(std::int64_t& entryCount) {
  if (addRowAtPosition() == Flow::Stop)
    return Flow::Stop;
  // A two-byte count from 0 to 65535; with 0, the entry loop does not run.
  entryCount = m_stream->readUInt16();
  setCell(kIdentificationColumn, CellValue::staticText("Number of tags"));
  setCell(kValueColumn, CellValue::decimal(entryCount));
  return Flow::Continue;
}

TiffListing::Flow TiffListing::listDirectory(std::int64_t& ifdOffset) {
  // The offset is recorded before listing, so a next offset that points back to this directory, or
  // to any earlier one, ends the chain.
  m_listedDirectories.insert(ifdOffset);
  m_stream->setPosition(static_cast<std::uint64_t>(ifdOffset));
  std::int64_t entryCount = 0;
  if (listCountRow(entryCount) == Flow::Stop)
    return Flow::Stop;
  m_list->redraw();

  // One result is reused for every entry; readEntryRow resets it before each read.
  entry_reader::EntryResult entry;
  for (std::int64_t index = 1; index <= entryCount; ++index) {
    if (listEntry(entry) == Flow::Stop)
      return Flow::Stop;
  }

  if (listOffsetRow("Next IFD offset", ifdOffset) == Flow::Stop)
    return Flow::Stop;
  // Tag order is checked within each directory, so the next directory's first tag is compared
  // against -1.
  m_previousTag = -1;
  platform::yieldOrStop();
  // For example, with the chain 8 → 200 → 8, the next offset read after directory 200 is 8, which
  // is already recorded, so the walk ends.
  if (m_listedDirectories.contains(ifdOffset))
    ifdOffset = 0; // the chain loops back: end as if it ended here
  return Flow::Continue;
}

TiffListing::Flow TiffListing::readEntryRow(entry_reader::EntryResult& entry) {
  if (addRowAtPosition() == Flow::Stop)
    return Flow::Stop;
  // Fresh outputs for every entry, so that a row never shows what an earlier entry left.
  entry.reset();
  // ReadTag returns true when the read failed.
  if (m_window.ReadTag(entry.tagNumber, entry.fieldType, entry.valueCount, entry.valueOffset, entry.valueText,
                       entry.valueNumber))
    return stop(kReadFailedMessage);
  return Flow::Continue;
}

void TiffListing::setEntryCells(const entry_reader::EntryResult& entry, bool padValueOffset) {
  setCell(kTagColumn, CellValue::decimal(entry.tagNumber));
  setCell(kTypeColumn, CellValue::decimal(entry.fieldType));
  setCell(kCountColumn, CellValue::decimal(entry.valueCount));
  // The tag, type and count cells are decimal, and only the Value/Offset cell is hex.
  setCell(kValueOffsetColumn,
          CellValue::hex(static_cast<std::uint64_t>(entry.valueOffset), padValueOffset ? kValueOffsetDigits : 0));
}

TiffListing::Flow TiffListing::listEntry(entry_reader::EntryResult& entry) {
  if (readEntryRow(entry) == Flow::Stop)
    return Flow::Stop;

  const std::int64_t row = m_list->lastIndex();
  // The tags must rise strictly, so a repeated tag counts as out of order; with m_previousTag at
  // -1, any nonnegative first tag is in order.
  const bool inOrder = m_previousTag < entry.tagNumber;
  // Sets or clears the mark on every row, so an in-order row never keeps a mark from before.
  m_window.setBadRow(row, !inOrder);
  if (!inOrder && ++m_badTagCount > kMaxBadTags)
    return stop(kTooManyBadTagsMessage);

  setEntryCells(entry, true);
  static constexpr SubDirectory kExif{&exifDictionary, true, "End Exif IFD"};
  static constexpr SubDirectory kGps{&gpsDictionary, false, "End GPS IFD"};
  const TagRow* tagRow = mainDictionary().find(entry.tagNumber);
  // Only main-directory rows with a walk form start a walk; entries inside a sub-directory go to
  // runDictionaryStep without this check, so they never start a nested walk.
  if (tagRow && (tagRow->form == ValueForm::ExifWalk || tagRow->form == ValueForm::GpsWalk)) {
    setCell(kIdentificationColumn, CellValue::staticText(tagRow->name));
    // The entry's valueOffset is taken as the file offset of the sub-directory.
    if (walkSubDirectory(tagRow->form == ValueForm::ExifWalk ? kExif : kGps, entry.valueOffset) == Flow::Stop)
      return Flow::Stop;
  } else {
    // tagRow may be null for a tag the dictionary lacks; runDictionaryStep receives it as it is.
    runDictionaryStep(mainDictionary(), tagRow, entry, *m_list, m_stream, m_positionStack);
  }

  m_list->redraw();
  // Updated only after the entry is fully listed, including any sub-directory walk.
  m_previousTag = entry.tagNumber;
  platform::yieldOrStop();
  return Flow::Continue;
}

TiffListing::Flow TiffListing::walkSubDirectory(const SubDirectory& kind, std::int64_t target) {
  // Saves the position just past the entry before seeking, so the pop at the end lets the main
  // directory go on with its next entry.
  m_positionStack.pushAndSeek(*m_stream, static_cast<std::uint64_t>(target));
  std::int64_t entryCount = 0;
  if (listCountRow(entryCount) == Flow::Stop)
    return Flow::Stop;

  const TagDictionary& dictionary = kind.dictionary();
  entry_reader::EntryResult entry;
  // Sub-directory entries are not checked for tag order and never count as bad tags.
  for (std::int64_t index = 1; index <= entryCount; ++index) {
    if (readEntryRow(entry) == Flow::Stop)
      return Flow::Stop;
    setEntryCells(entry, kind.padValueOffset);
    runDictionaryStep(dictionary, entry, *m_list, m_stream, m_positionStack);
    m_list->redraw();
    platform::yieldOrStop();
  }

  // The closing row has an empty address, since it lists no bytes.
  if (addRow(CellValue::text({})) == Flow::Stop)
    return Flow::Stop;
  setCell(kIdentificationColumn, CellValue::staticText(kind.endName));
  // The pop comes after the closing row, so that row is added while the stream still points into
  // the sub-directory.
  m_positionStack.pop(*m_stream);
  return Flow::Continue;
}

// The window's own command, made here with the listing that it runs, which works on the window.
void ListingWindow::ListTIFF() { TiffListing(*this).run(); }

} // namespace tag_listing
