/*
 * Builds the GPS directory's tag dictionary from a table of rows for tags 0 to 30, each with a
 * name and a value form; only tag 30 decodes through an enumerated table. gpsDictionary hands out
 * one dictionary over these rows. Its find searches them by tag, and its fallback names any other
 * tag.
 */
#include "tag_listing/EnumTables.h"
#include "tag_listing/TagDictionary.h"

#include <array>

namespace tag_listing {

namespace {

using enum ValueForm;

// The tags of the GPS directory: every number from 0 to 30, in order.
constexpr std::array kGpsRows{
    TagRow{0, "GPS tag version", NameOnly},
    TagRow{1, "North or South Latitude", EntryText},
    TagRow{2, "Latitude", EntryText},
    TagRow{3, "East or West Longitude", EntryText},
    TagRow{4, "Longitude", EntryText},
    TagRow{5, "Altitude reference", NameOnly},
    TagRow{6, "Altitude", EntryText},
    TagRow{7, "GPS time (atomic clock)", EntryText},
    TagRow{8, "GPS satellites used for measurement", EntryText},
    TagRow{9, "GPS receiver status", EntryText},
    TagRow{10, "GPS measurement mode", EntryText},
    TagRow{11, "Measurement precision", EntryText},
    TagRow{12, "Speed unit", EntryText},
    TagRow{13, "Speed of GPS receiver", EntryText},
    TagRow{14, "Reference for direction of movement", EntryText},
    TagRow{15, "Direction of movement", EntryText},
    TagRow{16, "Reference for direction of image", EntryText},
    TagRow{17, "Direction of image", EntryText},
    TagRow{18, "Geodetic survey data used", EntryText},
    TagRow{19, "Reference for latitude of destination", EntryText},
    TagRow{20, "Latitude of destination", EntryText},
    TagRow{21, "Reference for longitude of destination", EntryText},
    TagRow{22, "Longitude of destination", EntryText},
    TagRow{23, "Reference for bearing of destination", EntryText},
    TagRow{24, "Bearing of destination", EntryText},
    TagRow{25, "Reference for distance to destination", EntryText},
    TagRow{26, "Distance to destination", EntryText},
    TagRow{27, "GPS processing method", NameOnly},
    TagRow{28, "GPS information area", NameOnly},
    TagRow{29, "GPS date", EntryText},
    TagRow{30, "GPS differential correction", EnumText, enum_tables::kGpsDifferential},
};
static_assert(isStrictlyAscending(kGpsRows));
// The rows are strictly ascending, as the check above requires, so a first tag of 0 and a last tag
// of size minus 1 leave no room for gaps or repeats, and each row's tag equals its index. Adding
// tag 31 at the end keeps this true.
static_assert(kGpsRows.front().tag == 0 && kGpsRows.back().tag == kGpsRows.size() - 1);

} // namespace

const TagDictionary& gpsDictionary() {
  // Built on the first call and shared by every caller; a tag such as 31 finds no row and is named
  // "Unknown GPS tag".
  static const TagDictionary dictionary{kGpsRows, "Unknown GPS tag"};
  return dictionary;
}

} // namespace tag_listing
