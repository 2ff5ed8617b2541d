// The code tables of the enumerated tags. A table that several rows use is this one object,
// so "Light source" and the calibration illuminants, "Resolution unit" and the focal plane
// unit, Contrast and Sharpness cannot drift apart. Each table is sorted by code.
#pragma once

#include "tag_listing/TagDictionary.h"

#include <array>

namespace tag_listing::enum_tables {

// Main directories.
extern const std::array<EnumEntry, 7> kCompression;
extern const std::array<EnumEntry, 10> kPhotometricInterpretation;
extern const std::array<EnumEntry, 8> kOrientation;
extern const std::array<EnumEntry, 2> kPlanarConfiguration;
extern const std::array<EnumEntry, 3> kResolutionUnit; // also the Exif focal plane resolution unit
extern const std::array<EnumEntry, 21> kLightSource;   // also the calibration illuminants

// Exif directory.
extern const std::array<EnumEntry, 9> kExposureProgram;
extern const std::array<EnumEntry, 8> kMeteringMode;
extern const std::array<EnumEntry, 22> kFlash;
extern const std::array<EnumEntry, 2> kColorSpace;
extern const std::array<EnumEntry, 7> kSensingMethod;
extern const std::array<EnumEntry, 1> kFileSource;
extern const std::array<EnumEntry, 1> kSceneType;
extern const std::array<EnumEntry, 2> kCustomImageProcessing;
extern const std::array<EnumEntry, 3> kExposureMode;
extern const std::array<EnumEntry, 2> kWhiteBalance;
extern const std::array<EnumEntry, 4> kSceneCaptureType;
extern const std::array<EnumEntry, 5> kGainControl;
extern const std::array<EnumEntry, 3> kContrast; // also Sharpness
extern const std::array<EnumEntry, 3> kSaturation;
extern const std::array<EnumEntry, 4> kSubjectDistanceRange;

// GPS directory.
extern const std::array<EnumEntry, 2> kGpsDifferential;

} // namespace tag_listing::enum_tables
