// The value forms that read the file themselves; each returns the stream to where it found it.
#pragma once

#include "entry_reader/EntryResult.h"
#include "entry_reader/PositionStack.h"

#include <string>

namespace platform {
class ByteStream;
}

namespace tag_listing {

// Errors of the stream are not caught here: they end the listing like any error outside the reader.

// "Bits per sample": the sample sizes from the value field (one or two) or read at the offset.
std::string sampleBitsList(const entry_reader::EntryResult& entry, platform::ByteStream& stream,
                           entry_reader::PositionStack& positionStack);
// valueCount rationals at valueOffset, joined by ", ".
std::string rationalList(const entry_reader::EntryResult& entry, platform::ByteStream& stream,
                         entry_reader::PositionStack& positionStack);
// The one rational at valueOffset.
std::string firstRational(const entry_reader::EntryResult& entry, platform::ByteStream& stream,
                          entry_reader::PositionStack& positionStack);

} // namespace tag_listing
