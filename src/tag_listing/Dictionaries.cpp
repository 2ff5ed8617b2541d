/*
 * Three tag dictionaries, each built once on first use. The main one names the Exif and GPS
 * directory tags. The Exif and GPS ones have no rows, so each of their tags gets its fallback
 * name.
 */
#include "tag_listing/TagDictionary.h"

#include <array>

namespace tag_listing {

namespace {
constexpr std::array kMainRows{
    TagRow{0x8769, "Exif IFD", ValueForm::ExifWalk},
    TagRow{0x8825, "GPS info IFD", ValueForm::GpsWalk},
};
// Adding a row out of tag order fails the build.
static_assert(isStrictlyAscending(kMainRows));
} // namespace

const TagDictionary& mainDictionary() {
  static const TagDictionary dictionary{kMainRows, "Unknown tag"};
  return dictionary;
}
const TagDictionary& exifDictionary() {
  static const TagDictionary dictionary{{}, "Unknown Exif tag"};
  return dictionary;
}
const TagDictionary& gpsDictionary() {
  static const TagDictionary dictionary{{}, "Unknown GPS tag"};
  return dictionary;
}

} // namespace tag_listing
