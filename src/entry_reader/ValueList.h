// Reads a list of values stored at an offset, value by value, into a text that stops at the bound.
#pragma once

#include "entry_reader/PositionStack.h"
#include "entry_reader/ValueTextLimit.h"
#include "platform/core/BackgroundTask.h"
#include "platform/core/ByteStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace entry_reader {

// Where the values stand and how their texts are joined.
struct ValueList {
  std::uint64_t offset;
  std::uint64_t count;      // a 32-bit count from the entry, so count * valueBytes cannot overflow
  std::uint64_t valueBytes; // the stored size of one value
  std::string_view separator;
};

// Saves the stream's position, seeks to the values and fails at once (IOException) when the file
// cannot hold them all: a damaged count costs nothing. Then appendValue(stream, text) reads one value
// and appends its text, once per value, passing the yield point after each, until every value is
// shown or the text reaches the value-text bound, where the text is marked with the count in all.
// Returns the stream to the saved position and the number of values the text shows. An error of the
// stream leaves the position where it happened, pushed and not popped.
template <class AppendValue>
std::uint64_t readValueList(platform::ByteStream& stream, PositionStack& positions, const ValueList& list,
                            std::string& text, AppendValue&& appendValue) {
  positions.pushAndSeek(stream, list.offset);
  stream.requireRemaining(list.count * list.valueBytes);
  std::uint64_t shown = 0;
  for (; shown < list.count && !valueTextFull(text); ++shown) {
    if (shown != 0)
      text += list.separator;
    appendValue(stream, text);
    platform::yieldOrStop();
  }
  if (shown < list.count)
    appendCutMark(text, list.count, "values");
  positions.pop(stream);
  return shown;
}

} // namespace entry_reader
