/*
 * Defines the code-to-text tables declared in EnumTables.h, each an array of code and text pairs
 * that lookupEnum searches by binary search. The order of each table is checked when the program
 * is compiled. Keep the include: its extern declarations give these constexpr objects external
 * linkage, which a namespace-scope const object would otherwise lack, so the dictionary files that
 * name them could not link. A code missing from a table, as 7 is from kPhotometricInterpretation,
 * is not an error; lookupEnum answers kUnknownValue for it.
 */
#include "tag_listing/EnumTables.h"

namespace tag_listing::enum_tables {

// A size in EnumTables.h larger than the list below leaves zero-code rows at the end, which the
// order checks reject; a smaller one does not compile.

constexpr std::array<EnumEntry, 7> kCompression{{
    {1, "Uncompressed"},
    {2, "CCITT 1D"},
    {3, "Group 3 Fax"},
    {4, "Group 4 Fax"},
    {5, "LZW"},
    {6, "JPEG"},
    {32773, "PackBits"},
}};
// lookupEnum's std::lower_bound needs the codes in ascending order, and out of order it can miss a
// code that is present. This check fails the build instead, and every table below carries the same
// check.
static_assert(isStrictlyAscending(kCompression));

// The codes jump from 8 to 32803 and 34892. lower_bound handles such gaps: a file's code 9 lands
// on 32803, does not match, and shows kUnknownValue.
constexpr std::array<EnumEntry, 10> kPhotometricInterpretation{{
    {0, "WhiteIsZero"},
    {1, "BlackIsZero"},
    {2, "RGB"},
    {3, "RGB Palette"},
    {4, "Transparency Mask"},
    {5, "CMYK"},
    {6, "YCbCr"},
    {8, "CIELab"},
    {32803, "CFA (Color Filter Array)"},
    {34892, "LinearRaw"},
}};
static_assert(isStrictlyAscending(kPhotometricInterpretation));

// Codes 1 to 8 with no gaps; a 0 or a 9 from a file is an unknown value.
constexpr std::array<EnumEntry, 8> kOrientation{{
    {1, "Top/Left"},
    {2, "Top/Right"},
    {3, "Bottom/Right"},
    {4, "Bottom/Left"},
    {5, "Left/Top"},
    {6, "Right/Top"},
    {7, "Right/Bottom"},
    {8, "Left/Bottom"},
}};
static_assert(isStrictlyAscending(kOrientation));

constexpr std::array<EnumEntry, 2> kPlanarConfiguration{{
    {1, "Chunky"},
    {2, "Planar"},
}};
static_assert(isStrictlyAscending(kPlanarConfiguration));

// The Exif row 0xA210 uses this table too, while the Exif row 0x9210 is named only and does not
// use it.
constexpr std::array<EnumEntry, 3> kResolutionUnit{{
    {1, "No unit"},
    {2, "Inch"},
    {3, "Centimeter"},
}};
static_assert(isStrictlyAscending(kResolutionUnit));

// "fluoresent" at code 13 is spelt so on purpose: the texts are fixed, typos included.
constexpr std::array<EnumEntry, 21> kLightSource{{
    {0, "Unknown"},
    {1, "Daylight"},
    {2, "Fluorescent"},
    {3, "Tungsten"},
    {4, "Flash"},
    {9, "Fine weather"},
    {10, "Cloudy weather"},
    {11, "Shade"},
    {12, "Daylight fluorescent (D 5700-7100 K)"},
    {13, "Day white fluoresent (N 4600-5400 K)"},
    {14, "Cool white fluorescent (W 3900-4500 K)"},
    {15, "White fluorescent (WW 3200-3700 K)"},
    {17, "Standard light A"},
    {18, "Standard light B"},
    {19, "Standard light C"},
    {20, "D55"},
    {21, "D65"},
    {22, "D75"},
    {23, "D50"},
    {24, "ISO studio tungsten"},
    {255, "Other"},
}};
// The Exif "Light source" row 0x9208 uses this table as well. Since 255 is the last row, any code
// from 25 to 254 falls between 24 and 255 and reads as unknown.
static_assert(isStrictlyAscending(kLightSource));

constexpr std::array<EnumEntry, 9> kExposureProgram{{
    {0, "Not defined"},
    {1, "Manual"},
    {2, "Normal program"},
    {3, "Aperture priority"},
    {4, "Shutter priority"},
    {5, "Creative program (biased toward depth of field)"},
    {6, "Action program (biased toward fast shutter speed)"},
    {7, "Portrait mode (for closeup photos with the background out of focus)"},
    {8, "Landscape mode (for landscape photos with the background in focus)"},
}};
static_assert(isStrictlyAscending(kExposureProgram));

constexpr std::array<EnumEntry, 8> kMeteringMode{{
    {0, "Unknown"},
    {1, "Average"},
    {2, "Center weighted average"},
    {3, "Spot"},
    {4, "Multispot"},
    {5, "Pattern"},
    {6, "Partial"},
    {255, "Other"},
}};
// Codes 7 to 254 are unknown values; 255 is the last row.
static_assert(isStrictlyAscending(kMeteringMode));

// Whole flag combinations; a combination not listed is an unknown value, not decoded bit by bit.
constexpr std::array<EnumEntry, 22> kFlash{{
    {0x00, "Flash did not fire"},
    {0x01, "Flash fired"},
    {0x05, "Strobe return light not detected"},
    {0x07, "Strobe return light detected"},
    {0x09, "Flash fired, compulsory flash mode"},
    {0x0D, "Flash fired, compulsory flash mode, return light not detected"},
    {0x0F, "Flash fired, compulsory flash mode, return light detected"},
    {0x10, "Flash did not fire, compulsory flash mode"},
    {0x18, "Flash did not fire, auto mode"},
    {0x19, "Flash fired, auto mode"},
    {0x1D, "Flash fired, auto mode, return light not detected"},
    {0x1F, "Flash fired, auto mode, return light detected"},
    {0x20, "No flash function"},
    {0x41, "Flash fired, red-eye reduction mode"},
    {0x45, "Flash fired, red-eye reduction mode, return light not detected"},
    {0x47, "Flash fired, red-eye reduction mode, return light detected"},
    {0x49, "Flash fired, compulsory flash mode, red-eye reduction mode"},
    {0x4D, "Flash fired, compulsory flash mode, red-eye reduction mode, return light not detected"},
    {0x4F, "Flash fired, compulsory flash mode, red-eye reduction mode, return light detected"},
    {0x59, "Flash fired, auto mode, red-eye reduction mode"},
    {0x5D, "Flash fired, auto mode, return light not detected, red-eye reduction mode"},
    {0x5F, "Flash fired, auto mode, return light detected, red-eye reduction mode"},
}};
// The rows are sorted by the whole value, not by meaning, so 0x20 "No flash function" sits between
// the auto-mode rows and the red-eye rows. A value such as 0x03 matches no row and shows
// kUnknownValue.
static_assert(isStrictlyAscending(kFlash));

// 0xFFFF is compared as a whole number, so a file's 2 falls between the two rows and is unknown.
constexpr std::array<EnumEntry, 2> kColorSpace{{
    {1, "sRGB"},
    {0xFFFF, "Uncalibrated"},
}};
static_assert(isStrictlyAscending(kColorSpace));

constexpr std::array<EnumEntry, 7> kSensingMethod{{
    {1, "Not defined"},
    {2, "One-chip color area sensor"},
    {3, "Two-chip color area sensor"},
    {4, "Three-chip color area sensor"},
    {5, "Color sequential area sensor"},
    {7, "Trilinear sensor"},
    {8, "Color sequential linear sensor"},
}};
static_assert(isStrictlyAscending(kSensingMethod));

// This table has one row. The Exif row 0xA300 takes its code from the value field's first byte, so
// any first byte other than 3 is an unknown value.
constexpr std::array<EnumEntry, 1> kFileSource{{
    {3, "DSC"},
}};
static_assert(isStrictlyAscending(kFileSource));

constexpr std::array<EnumEntry, 1> kSceneType{{
    {1, "A directly photographed image"},
}};
static_assert(isStrictlyAscending(kSceneType));

constexpr std::array<EnumEntry, 2> kCustomImageProcessing{{
    {0, "Normal process"},
    {1, "Custom process"},
}};
static_assert(isStrictlyAscending(kCustomImageProcessing));

constexpr std::array<EnumEntry, 3> kExposureMode{{
    {0, "Auto exposure"},
    {1, "Manual exposure"},
    {2, "Auto bracket"},
}};
static_assert(isStrictlyAscending(kExposureMode));

constexpr std::array<EnumEntry, 2> kWhiteBalance{{
    {0, "Auto white balance"},
    {1, "Manual white balance"},
}};
static_assert(isStrictlyAscending(kWhiteBalance));

constexpr std::array<EnumEntry, 4> kSceneCaptureType{{
    {0, "Standard"},
    {1, "Landscape"},
    {2, "Portrait"},
    {3, "Night scene"},
}};
static_assert(isStrictlyAscending(kSceneCaptureType));

constexpr std::array<EnumEntry, 5> kGainControl{{
    {0, "None"},
    {1, "Low gain up"},
    {2, "High gain up"},
    {3, "Low gain down"},
    {4, "High gain down"},
}};
static_assert(isStrictlyAscending(kGainControl));

// The Exif rows 0xA408 "Contrast" and 0xA40A "Sharpness" both point here, so an edit to these
// texts changes both.
constexpr std::array<EnumEntry, 3> kContrast{{
    {0, "Normal"},
    {1, "Soft"},
    {2, "Hard"},
}};
static_assert(isStrictlyAscending(kContrast));

constexpr std::array<EnumEntry, 3> kSaturation{{
    {0, "Normal"},
    {1, "Low saturation"},
    {2, "High saturation"},
}};
static_assert(isStrictlyAscending(kSaturation));

constexpr std::array<EnumEntry, 4> kSubjectDistanceRange{{
    {0, "Unknown"},
    {1, "Macro"},
    {2, "Close view"},
    {3, "Distant view"},
}};
static_assert(isStrictlyAscending(kSubjectDistanceRange));

// Used by GPS tag 30; any code other than 0 and 1 is an unknown value.
constexpr std::array<EnumEntry, 2> kGpsDifferential{{
    {0, "Measurement without differential correction"},
    {1, "Differential correction applied"},
}};
static_assert(isStrictlyAscending(kGpsDifferential));

} // namespace tag_listing::enum_tables
