/*
 * Builds the Exif directory's tag dictionary from a compile-time table of rows, each holding a tag
 * number, a name and a value form. The enumerated forms point at the shared tables of EnumTables.h
 * rather than at copies, so one edit there reaches every row that uses it. exifDictionary hands
 * out one dictionary over those rows. Its find looks a tag up by binary search, and its fallback
 * name covers tags not listed. A new row must go at its place in tag order, or the check after the
 * table stops the build.
 */
#include "tag_listing/EnumTables.h"
#include "tag_listing/TagDictionary.h"

#include <array>

namespace tag_listing {

namespace {

using enum ValueForm;
using namespace enum_tables;

// The tags of the Exif directory, sorted by tag. The 0x92xx rows numbered as in TIFF/EP differ in
// name or form from their 0xA2xx counterparts; both are kept as they are.
constexpr std::array kExifRows{
    TagRow{0x829A, "Exposure time", EntryText},
    TagRow{0x829D, "F number", EntryText},
    TagRow{0x8822, "Exposure program", EnumText, kExposureProgram},
    TagRow{0x8824, "Spectral sensitivity", EntryText},
    TagRow{0x8827, "ISO speed ratings", DecimalNumber},
    TagRow{0x8828, "OECF", NameOnly},
    TagRow{0x9000, "Exif version", EntryText},
    TagRow{0x9003, "Date time original", EntryText},
    TagRow{0x9004, "Date time digitized", EntryText},
    TagRow{0x9101, "Components configuration", NameOnly},
    TagRow{0x9102, "Compressed bits per pixel", NameOnly},
    TagRow{0x9201, "Shutter speed value", ApexTime},
    TagRow{0x9202, "Aperture value", ApexAperture},
    TagRow{0x9203, "Brightness value", EntryText},
    TagRow{0x9204, "Exposure bias value", EntryText},
    TagRow{0x9205, "Max aperture value", ApexAperture},
    TagRow{0x9206, "Subject distance", EntryText},
    TagRow{0x9207, "Metering mode", EnumText, kMeteringMode},
    TagRow{0x9208, "Light source", EnumText, kLightSource},
    TagRow{0x9209, "Flash", EnumText, kFlash},
    TagRow{0x920A, "Focal length", EntryText},
    TagRow{0x920B, "Flash energy", NameOnly},
    TagRow{0x920C, "Spatial frequency response", NameOnly},
    TagRow{0x920E, "Focal plane x resolution", NameOnly},
    TagRow{0x920F, "Focal plane y resolution", NameOnly},
    TagRow{0x9210, "Focal plane resolution unit", NameOnly},
    TagRow{0x9214, "Subject location", NameOnly},
    TagRow{0x9215, "Exposure index", EntryNumber},
    TagRow{0x927C, "Manufacturer notes", NameOnly},
    TagRow{0x9286, "User comments", EntryText},
    TagRow{0x9290, "Date time subseconds", EntryText},
    TagRow{0x9291, "Date time original subseconds", EntryText},
    TagRow{0x9292, "Date time digitized subseconds", EntryText},
    TagRow{0xA000, "Supported Flashpix version", EntryText},
    TagRow{0xA001, "Color space", EnumText, kColorSpace},
    TagRow{0xA002, "Valid image width", DecimalNumber},
    TagRow{0xA003, "Valid image height", DecimalNumber},
    TagRow{0xA004, "Related audio file", NameOnly},
    TagRow{0xA005, "Interoperability tag", NameOnly}, // named only: its directory is not walked
    TagRow{0xA20B, "Flash energy", EntryText},
    TagRow{0xA20C, "Spatial frequency response", NameOnly},
    TagRow{0xA20E, "Focal plane X resolution", EntryText},
    TagRow{0xA20F, "Focal plane Y resolution", EntryText},
    TagRow{0xA210, "Focal plane resolution unit", EnumText, kResolutionUnit},
    TagRow{0xA214, "Subject location", EntryText},
    TagRow{0xA215, "Exposure index", EntryText},
    TagRow{0xA217, "Sensing method", EnumText, kSensingMethod},
    // One UNDEFINED byte each: the code is the value field's first byte, not the whole field.
    TagRow{0xA300, "File source", EnumFirstByte, kFileSource},
    TagRow{0xA301, "Scene type", EnumFirstByte, kSceneType},
    TagRow{0xA302, "CFA Pattern", NameOnly},
    TagRow{0xA401, "Custom image processing", EnumText, kCustomImageProcessing},
    TagRow{0xA402, "Exposure mode", EnumText, kExposureMode},
    TagRow{0xA403, "White balance", EnumText, kWhiteBalance},
    TagRow{0xA404, "Digital zoom ratio", EntryText},
    TagRow{0xA405, "Focal length in 35 mm film", DecimalNumber},
    TagRow{0xA406, "Scene capture type", EnumText, kSceneCaptureType},
    TagRow{0xA407, "Gain control", EnumText, kGainControl},
    TagRow{0xA408, "Contrast", EnumText, kContrast},
    TagRow{0xA409, "Saturation", EnumText, kSaturation},
    TagRow{0xA40A, "Sharpness", EnumText, kContrast},
    TagRow{0xA40B, "Device settings description", NameOnly},
    TagRow{0xA40C, "Subject distance range", EnumText, kSubjectDistanceRange},
    TagRow{0xA420, "Unique image ID", EntryText},
};
// find's lower_bound relies on this order. With it, looking up 0x9211 lands on 0x9214, which
// differs, so find returns nullptr and the entry is named "Unknown Exif tag". Out of order, a
// listed tag could be missed and shown as unknown.
static_assert(isStrictlyAscending(kExifRows));

} // namespace

// Callers may keep the returned reference, since the static below lives until the program ends.
const TagDictionary& exifDictionary() {
  // A function-local static is built on the first call only. C++ guarantees that this construction
  // happens once even under concurrent calls, and every later call returns the same object.
  static const TagDictionary dictionary{kExifRows, "Unknown Exif tag"};
  return dictionary;
}

} // namespace tag_listing
