// One listing run: the header, the IFD chain and the Exif and GPS sub-directories, one row per item.
#pragma once

#include "entry_reader/EntryResult.h"
#include "entry_reader/PositionStack.h"
#include "platform/core/CellValue.h"
#include "tag_listing/TagDictionary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {
class ByteStream;
class ListModel;
} // namespace platform

namespace tag_listing {

class ListingWindow;

// What one run may cost at most. Crafted files can repeat sub-directories, or point thousands of
// entries at the same large data, without practical end; a run that reaches a bound stops with a
// message, keeping its rows. The bounds do not grow with the length a file claims.
struct ListingLimits {
  std::int64_t maxRows = 4'000'000;
  // Bytes the list may hold; every cell is also bounded (entry_reader::kMaxValueTextBytes).
  std::size_t maxListBytes = 256'000'000;
  // Bytes the run may read from the file, counting data read again each time.
  std::uint64_t maxReadBytes = 512'000'000;
};

// The stop messages of the bounds.
std::string tooManyRowsMessage(const ListingLimits& limits);
std::string tooMuchTextMessage(const ListingLimits& limits);
std::string tooMuchReadingMessage(const ListingLimits& limits);

class TiffListing {
public:
  explicit TiffListing(ListingWindow& window, ListingLimits limits = {});
  void run();

private:
  enum class Flow { Continue, Stop };
  struct SubDirectory;

  platform::ListModel& requireList();
  Flow addRow(const platform::CellValue& address);
  Flow addRowAtPosition();
  void setCell(int column, const platform::CellValue& value);
  void setCell(int column, std::string_view text) { setCell(column, platform::CellValue::text(text)); }
  // Shows the message, or what the file is when it is no classic TIFF, and closes the stream.
  Flow stop(std::string_view message);

  // The header and the IFD chain; Stop once a message has ended it.
  Flow walk();

  Flow listHeader(std::int64_t& ifdOffset);
  // A row holding an offset read at the stream's position, as "First IFD offset" and "Next IFD offset".
  Flow listOffsetRow(std::string_view name, std::int64_t& offset);
  // The "Number of tags" row of a directory at the stream's position.
  Flow listCountRow(std::int64_t& entryCount);
  Flow listDirectory(std::int64_t& ifdOffset);
  Flow listEntry(entry_reader::EntryResult& entry);
  // Adds the row of the entry at the stream's position and reads the entry with fresh outputs; a
  // read that fails stops the run, the row keeping only its address.
  Flow readEntryRow(entry_reader::EntryResult& entry);
  void setEntryCells(const entry_reader::EntryResult& entry, bool padValueOffset);
  Flow walkSubDirectory(const SubDirectory& kind, std::int64_t target);

  ListingWindow& m_window;
  ListingLimits m_limits;
  platform::ListModel* m_list = nullptr;   // the window's list, fetched once the run starts
  platform::ByteStream* m_stream = nullptr; // the window's stream, once opened
  entry_reader::PositionStack m_positionStack;
  std::int64_t m_previousTag = -1;
  std::int64_t m_badTagCount = 0;
  std::unordered_set<std::int64_t> m_listedDirectories; // ends chains that loop back
};

} // namespace tag_listing
