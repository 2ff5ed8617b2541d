// Reads one 12-byte TIFF directory entry at the stream's position and renders its value.
#pragma once

#include "entry_reader/EntryResult.h"

#include <cstdint>
#include <string>

namespace platform {
class ByteStream;
}

namespace entry_reader {

// Returns false when the entry was read, leaving the stream on the byte after the entry, and true
// when the read failed (the error is consumed). Outputs that the entry's type and tag do not set
// keep the values passed in. A null stream counts as a failed read.
bool ReadTag(platform::ByteStream* ReadFile, std::int64_t& tagNumber, std::int64_t& fieldType,
             std::int64_t& valueCount, std::int64_t& valueOffset, std::string& valueText, double& valueNumber);

inline bool ReadTag(platform::ByteStream* ReadFile, EntryResult& r) {
  return ReadTag(ReadFile, r.tagNumber, r.fieldType, r.valueCount, r.valueOffset, r.valueText, r.valueNumber);
}

} // namespace entry_reader
