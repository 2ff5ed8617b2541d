// The side of a tag-list window that the listing works on, free of any GUI toolkit.
#pragma once

#include "entry_reader/EntryResult.h"
#include "platform/core/ByteStream.h"
#include "platform/core/FileReference.h"
#include "platform/core/ListModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tag_listing {

class ListingWindow {
public:
  // Flags for rows 0 to 1000 exist from the start; the listing grows them with the list.
  static constexpr std::size_t kInitialBadRowFlags = 1001;

  ListingWindow();
  virtual ~ListingWindow();

  // The list control named "LstTags", or nullptr when the window holds none.
  virtual platform::ListModel* LstTags() = 0;
  virtual void setTitle(const std::string& title) = 0;
  // A modal message; returns when the user has dismissed it.
  virtual void showMessage(const std::string& message) = 0;

  // Reads the directory entry at ReadFile's position; true when the read failed.
  bool ReadTag(std::int64_t& tagNumber, std::int64_t& fieldType, std::int64_t& valueCount, std::int64_t& valueOffset,
               std::string& valueText, double& valueNumber);
  // Lists wlistfile into LstTags. Platform errors outside the entry reader reach the caller.
  void ListTIFF();

  // Whether the row is flagged as out of tag order.
  bool isBadRow(std::int64_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < badcell.size() && badcell[static_cast<std::size_t>(row)];
  }
  void setBadRow(std::int64_t row, bool bad);

  // What the file's header says it is when that is no classic TIFF, for the message that ends its
  // listing; empty otherwise. Set by ListTIFF once the file is open.
  const std::string& fileKindNote() const { return m_fileKindNote; }
  void setFileKindNote(std::string note) { m_fileKindNote = std::move(note); }

  std::optional<platform::FileReference> wlistfile; // the file to list; unset means list nothing
  std::unique_ptr<platform::ByteStream> ReadFile;   // opened by ListTIFF, kept (closed) afterwards
  std::vector<bool> badcell;

private:
  std::string m_fileKindNote;
};

} // namespace tag_listing
