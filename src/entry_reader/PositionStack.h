// Saved stream positions, so that an excursion to data stored at an offset returns to where it began.
#pragma once

#include "platform/core/ByteStream.h"
#include "platform/core/PlatformErrors.h"

#include <cstdint>
#include <vector>

namespace entry_reader {

class PositionStack {
public:
  // Saves the stream's position and moves it to target.
  void pushAndSeek(platform::ByteStream& stream, std::uint64_t target) {
    m_positions.push_back(stream.position());
    stream.setPosition(target);
  }
  // Returns the stream to the position saved last.
  void pop(platform::ByteStream& stream) {
    if (m_positions.empty())
      throw platform::OutOfBoundsException("Position stack is empty");
    stream.setPosition(m_positions.back());
    m_positions.pop_back();
  }
  std::size_t size() const { return m_positions.size(); }

private:
  std::vector<std::uint64_t> m_positions;
};

} // namespace entry_reader
