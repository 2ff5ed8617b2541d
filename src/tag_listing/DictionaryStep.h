// Names an entry row from a tag dictionary and renders its "Value" cell by the tag's value form.
#pragma once

#include "entry_reader/EntryResult.h"
#include "entry_reader/PositionStack.h"
#include "tag_listing/ListColumns.h"
#include "tag_listing/TagDictionary.h"

namespace platform {
class ByteStream;
class ListModel;
} // namespace platform

namespace tag_listing {

// Writes "Identification" (the row's name or the dictionary's fallback) and, where the form renders
// one, "Value" into the list's last row. `row` is the dictionary's row for the entry's tag, or null.
void runDictionaryStep(const TagDictionary& dictionary, const TagRow* row, const entry_reader::EntryResult& entry,
                       platform::ListModel& list, platform::ByteStream* stream,
                       entry_reader::PositionStack& positionStack);
// The same, looking the tag up first.
void runDictionaryStep(const TagDictionary& dictionary, const entry_reader::EntryResult& entry,
                       platform::ListModel& list, platform::ByteStream* stream,
                       entry_reader::PositionStack& positionStack);

} // namespace tag_listing
