#include "tag_listing/StreamForms.h"

namespace tag_listing {

std::string sampleBitsList(const entry_reader::EntryResult&, platform::ByteStream&, entry_reader::PositionStack&) {
  return {};
}
std::string rationalList(const entry_reader::EntryResult&, platform::ByteStream&, entry_reader::PositionStack&) {
  return {};
}
std::string firstRational(const entry_reader::EntryResult&, platform::ByteStream&, entry_reader::PositionStack&) {
  return {};
}

} // namespace tag_listing
