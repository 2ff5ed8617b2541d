// One listing run: the header, the IFD chain and the Exif and GPS sub-directories, one row per item.
#pragma once

#include "entry_reader/EntryResult.h"
#include "entry_reader/PositionStack.h"
#include "tag_listing/TagDictionary.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace platform {
class ByteStream;
class ListModel;
} // namespace platform

namespace tag_listing {

class ListingWindow;

class TiffListing {
public:
  // Rows beyond this stop the run: crafted files can repeat sub-directories without practical end.
  static constexpr std::int64_t kMaxRows = 4'000'000;
  // A stopped run may read this much plus twice the file's length before its reads fail.
  static constexpr std::uint64_t kBaseReadBudget = 64ull << 20;

  explicit TiffListing(ListingWindow& window);
  void run();

private:
  enum class Flow { Continue, Stop };
  struct SubDirectory;

  platform::ListModel& list();
  platform::ByteStream& stream();
  Flow addRow(std::string_view address);
  void setCell(int column, std::string_view text);
  Flow stop(std::string_view message);

  Flow listHeader(std::int64_t& ifdOffset);
  Flow listDirectory(std::int64_t& ifdOffset);
  Flow listEntry();
  Flow walkSubDirectory(const SubDirectory& kind, std::int64_t target);

  ListingWindow& m_window;
  entry_reader::PositionStack m_positionStack;
  std::int64_t m_previousTag = -1;
  std::int64_t m_badTagCount = 0;
  entry_reader::EntryResult m_mainEntry;
  entry_reader::EntryResult m_exifEntry;
  entry_reader::EntryResult m_gpsEntry;
  std::unordered_set<std::int64_t> m_listedDirectories; // ends chains that loop back
};

} // namespace tag_listing
