// Reads one entry placed at offset 10 of a built file, as the listing would, for entry-reader tests.
#pragma once

#include "entry_reader/ReadTag.h"
#include "platform/core/ByteStream.h"
#include "support/TiffBuilder.h"

#include <functional>

namespace testing_support {

inline constexpr std::uint64_t kEntryAt = 10;

struct EntryRead {
  bool failed;
  entry_reader::EntryResult result;
  std::uint64_t positionAfter;
};

// Builds a little header, one IFD at 8 holding `entry`, lets `data` add blocks, and reads the entry
// with outputs that start as `start`.
inline EntryRead readEntry(ByteOrder order, const Entry& entry,
                           const std::function<void(TiffBuilder&)>& data = {},
                           const entry_reader::EntryResult& start = {}) {
  TiffBuilder builder(order);
  builder.header(8).ifd(8, {entry});
  if (data)
    data(builder);
  auto stream = platform::ByteStream::fromBytes(builder.bytes());
  stream->setLittleEndian(order == ByteOrder::Little);
  stream->setPosition(kEntryAt);
  EntryRead read{false, start, 0};
  read.failed = entry_reader::ReadTag(stream.get(), read.result);
  read.positionAfter = stream->position();
  return read;
}

} // namespace testing_support
