// A rational value as the reader and the listing's forms read it from the file.
#pragma once

#include "platform/core/ByteStream.h"

#include <cstdint>

namespace entry_reader {

// A numerator and a denominator of 32 bits each.
inline constexpr std::uint64_t kRationalBytes = 8;

// The rational at the stream's position as its quotient, the denominator not tested: 1/0 gives an
// infinity and 0/0 not-a-number. The halves of a RATIONAL entry are unsigned, those of every other
// type signed.
inline double readQuotient(platform::ByteStream& stream, bool unsignedHalves) {
  if (unsignedHalves) {
    const double numerator = stream.readUInt32();
    const double denominator = stream.readUInt32();
    return numerator / denominator;
  }
  const double numerator = stream.readInt32();
  const double denominator = stream.readInt32();
  return numerator / denominator;
}

} // namespace entry_reader
