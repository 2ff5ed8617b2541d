/*
 * Checks the three tag dictionaries both as data and through rendering: their sizes and fallback
 * names, ordering, that no tag appears twice, how many rows use each form, the texts shown for
 * chosen tags and codes, and that some rows share one code table. A last test lists built TIFF
 * files in both byte orders. Most tests go through step, which runs the dictionary step on one
 * fresh row with a one-byte stream used only for its byte order.
 */
#include "entry_reader/FieldType.h"
#include "platform/core/ByteStream.h"
#include "platform/core/ListModel.h"
#include "platform/core/NumberText.h"
#include "support/Listing.h"
#include "tag_listing/DictionaryStep.h"
#include "tag_listing/TagDictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace tag_listing;
using namespace testing_support;
using entry_reader::EntryResult;

namespace {

enum class Dict { Main, Exif, Gps };
using Cells = std::pair<std::string, std::string>; // "Identification", "Value"

const TagDictionary& dictionaryOf(Dict d) {
  switch (d) {
  case Dict::Main: return mainDictionary();
  case Dict::Exif: return exifDictionary();
  case Dict::Gps: return gpsDictionary();
  }
  // Reached only for a value outside the three enumerators.
  return mainDictionary();
}

// Used only in failure messages.
const char* nameOf(Dict d) { return d == Dict::Main ? "main" : d == Dict::Exif ? "Exif" : "GPS"; }

// Runs the dictionary step on one fresh row and returns its "Identification" and "Value" cells;
// an unwritten "Value" comes back empty. The stream only gives the byte order.
Cells step(Dict d, const EntryResult& entry, bool littleEndian = true) {
  platform::ListModel list;
  list.addRow("0");
  // The stream's single byte is never the point: only its byte order matters, for forms that take
  // bytes in file order.
  const std::uint8_t none[1] = {0};
  auto stream = platform::ByteStream::fromBytes(none);
  stream->setLittleEndian(littleEndian);
  entry_reader::PositionStack stack;
  runDictionaryStep(dictionaryOf(d), entry, list, stream.get(), stack);
  return {std::string(list.cell(0, kIdentificationColumn)), std::string(list.cell(0, kValueColumn))};
}

EntryResult entry(std::int64_t tag, std::int64_t offset, std::string text = "", double number = 0.0,
                  std::int64_t type = entry_reader::kLong) {
  // The count is always 1 and the type defaults to LONG; the APEX and one-byte cases pass their
  // own types.
  return EntryResult{tag, type, 1, offset, std::move(text), number};
}

// ---- Size and shape of the tables ----

TEST(DictionaryTablesTest, DictionariesHaveTheirRowCountsAndFallbackNames) {
  // These counts are pinned: adding or removing a row means updating them and the counts per form
  // below.
  EXPECT_EQ(mainDictionary().rows.size(), 145u);
  EXPECT_EQ(exifDictionary().rows.size(), 63u);
  EXPECT_EQ(gpsDictionary().rows.size(), 31u);
  EXPECT_EQ(mainDictionary().fallbackName, "Unknown tag");
  EXPECT_EQ(exifDictionary().fallbackName, "Unknown Exif tag");
  EXPECT_EQ(gpsDictionary().fallbackName, "Unknown GPS tag");
  // Row i holds tag i, so the GPS table has no gaps.
  for (std::size_t i = 0; i < gpsDictionary().rows.size(); ++i)
    EXPECT_EQ(gpsDictionary().rows[i].tag, i) << "GPS tags are 0 to 30";
}

TEST(DictionaryTablesTest, NoTagTwiceAndNoTagInTwoDictionaries) {
  // Maps each tag to the first dictionary that had it; a failed emplace flags a duplicate, and
  // it->second names the earlier dictionary.
  std::map<std::uint16_t, const char*> owner;
  for (Dict d : {Dict::Main, Dict::Exif, Dict::Gps}) {
    // Strictly ascending also rules out a tag repeated within one dictionary.
    EXPECT_TRUE(isStrictlyAscending(dictionaryOf(d).rows)) << nameOf(d);
    for (const TagRow& row : dictionaryOf(d).rows) {
      const auto [it, fresh] = owner.emplace(row.tag, nameOf(d));
      EXPECT_TRUE(fresh) << "tag " << row.tag << " in " << nameOf(d) << " and " << it->second;
      // find must return that very row, compared by address, not just an equal one.
      EXPECT_EQ(dictionaryOf(d).find(row.tag), &row) << nameOf(d) << " tag " << row.tag;
    }
  }
}

TEST(DictionaryTablesTest, FormsAreSpreadAsSpecifiedAndOnlyCodedRowsHaveTables) {
  using enum ValueForm;
  // The counts add up to the row totals: main 98+22+4+1+1+7+1+5+4+1+1 = 145, Exif
  // 15+22+4+1+16+2+1+2 = 63, GPS 4+26+1 = 31.
  const std::map<std::pair<Dict, ValueForm>, std::size_t> expected = {
      {{Dict::Main, NameOnly}, 98},      {{Dict::Main, EntryText}, 22},     {{Dict::Main, GroupedNumber}, 4},
      {{Dict::Main, HexNumber}, 1},      {{Dict::Main, DecimalNumber}, 1},  {{Dict::Main, EnumText}, 7},
      {{Dict::Main, SampleBitsList}, 1}, {{Dict::Main, RationalList}, 5},   {{Dict::Main, FirstRational}, 4},
      {{Dict::Main, ExifWalk}, 1},       {{Dict::Main, GpsWalk}, 1},        {{Dict::Exif, NameOnly}, 15},
      {{Dict::Exif, EntryText}, 22},     {{Dict::Exif, DecimalNumber}, 4},  {{Dict::Exif, EntryNumber}, 1},
      {{Dict::Exif, EnumText}, 16},      {{Dict::Exif, EnumFirstByte}, 2},  {{Dict::Exif, ApexTime}, 1},
      {{Dict::Exif, ApexAperture}, 2},   {{Dict::Gps, NameOnly}, 4},        {{Dict::Gps, EntryText}, 26},
      {{Dict::Gps, EnumText}, 1},
  };
  std::map<std::pair<Dict, ValueForm>, std::size_t> counted;
  std::size_t exifCodes = 0;
  for (Dict d : {Dict::Main, Dict::Exif, Dict::Gps}) {
    for (const TagRow& row : dictionaryOf(d).rows) {
      ++counted[{d, row.form}];
      // A row has a code table exactly when its form is EnumText or EnumFirstByte.
      const bool coded = row.form == EnumText || row.form == EnumFirstByte;
      EXPECT_EQ(row.table.empty(), !coded) << nameOf(d) << " tag " << row.tag;
      EXPECT_TRUE(isStrictlyAscending(row.table)) << nameOf(d) << " tag " << row.tag;
      for (const EnumEntry& code : row.table)
        EXPECT_FALSE(code.text.empty()) << nameOf(d) << " tag " << row.tag << " code " << code.code;
      if (d == Dict::Exif)
        exifCodes += row.table.size();
    }
  }
  EXPECT_EQ(counted, expected);
  // 16 EnumText and 2 EnumFirstByte rows make up the 18 coded Exif rows.
  EXPECT_EQ(exifCodes, 103u) << "the 18 coded Exif rows hold 103 codes between them";
}

// ---- Names and values ----

TEST(DictionaryTablesTest, UnknownTagsGetTheirDirectorysFallbackAndNoValue) {
  // Tags that belong to another dictionary, or that fall in gaps, must all take the fallback name.
  const struct {
    Dict dictionary;
    std::int64_t tag;
    const char* name;
  } cases[] = {
      {Dict::Main, 65535, "Unknown tag"},     {Dict::Main, 33434, "Unknown tag"},  // an Exif tag
      {Dict::Main, 516, "Unknown tag"},       {Dict::Main, 37387, "Unknown tag"},  // no rows
      {Dict::Main, 30, "Unknown tag"},        {Dict::Main, 50742, "Unknown tag"},  // a GPS tag, a DNG gap
      {Dict::Exif, 256, "Unknown Exif tag"},  {Dict::Exif, 33432, "Unknown Exif tag"},
      {Dict::Exif, 0x8825, "Unknown Exif tag"}, {Dict::Exif, 50721, "Unknown Exif tag"},
      {Dict::Gps, 31, "Unknown GPS tag"},     {Dict::Gps, 256, "Unknown GPS tag"},
  };
  // Text and a number are supplied, and Value must still come back empty.
  for (const auto& c : cases)
    EXPECT_EQ(step(c.dictionary, entry(c.tag, 3, "text", 2.0)), Cells(c.name, ""))
        << nameOf(c.dictionary) << " tag " << c.tag;
}

TEST(DictionaryTablesTest, NamedRowsRenderByTheirForm) {
  const struct {
    Dict dictionary;
    EntryResult entry;
    const char* name;
    // An empty expected value covers both a NameOnly row and a form that writes nothing. Worked
    // numbers from the cases below: 6000 as a grouped number is "6,000" and offset 0x200 in hex is
    // "200"; shutter speed 8 gives 2^-8 = 0.00390625; aperture 6 gives sqrt(2)^6 = 8 and 4 gives
    // sqrt(2)^4 = 4. 0x9215 renders the entry's number while 0xA215 renders its text.
    std::string value; // empty: "Value" stays empty
  } cases[] = {
      // Main: baseline, extension and DNG rows.
      {Dict::Main, entry(256, 6000), "Image width", "6,000"},
      {Dict::Main, entry(279, 1048576), "Strip byte counts", "1,048,576"},
      {Dict::Main, entry(273, 0x200), "Strip offsets", "200"},
      {Dict::Main, entry(277, 3), "Samples per pixel", "3"},
      {Dict::Main, entry(306, 0, "2024:01:02 03:04:05"), "Date Time", "2024:01:02 03:04:05"},
      {Dict::Main, entry(265, 7, "seven"), "Cell height", ""},
      {Dict::Main, entry(339, 1), "Sample format", ""},
      {Dict::Main, entry(33432, 0, "(c) Someone"), "Copyright", "(c) Someone"},
      {Dict::Main, entry(513, 0x400), "JPEG interchange format", ""},
      {Dict::Main, entry(530, 0x20001), "YCbCr sub sampling", ""},
      {Dict::Main, entry(34892, 1), "Linear raw", ""},
      {Dict::Main, entry(32803, 1), "CFA (Color Filter Array)", ""},
      {Dict::Main, entry(37398, 1), "TIFF/EP standard ID", ""},
      {Dict::Main, entry(50706, 0, "1.4.0.0"), "DNG version", "1.4.0.0"},
      {Dict::Main, entry(50735, 0, "S123"), "Camera serial number", "S123"},
      {Dict::Main, entry(50712, 0x300, "left over"), "Linearization table", ""},
      // Main: coded rows, with codes in and out of their tables.
      {Dict::Main, entry(259, 1), "Compression", "Uncompressed"},
      {Dict::Main, entry(259, 32773), "Compression", "PackBits"},
      {Dict::Main, entry(259, 0), "Compression", "Unknown value"},
      {Dict::Main, entry(259, 7), "Compression", "Unknown value"},
      {Dict::Main, entry(262, 0), "Photometric interpretation", "WhiteIsZero"},
      {Dict::Main, entry(262, 32803), "Photometric interpretation", "CFA (Color Filter Array)"},
      {Dict::Main, entry(262, 34892), "Photometric interpretation", "LinearRaw"},
      {Dict::Main, entry(262, 7), "Photometric interpretation", "Unknown value"},
      {Dict::Main, entry(274, 6), "Orientation", "Right/Top"},
      {Dict::Main, entry(274, 9), "Orientation", "Unknown value"},
      {Dict::Main, entry(284, 2), "Planar configuration", "Planar"},
      {Dict::Main, entry(296, 1), "Resolution unit", "No unit"},
      {Dict::Main, entry(296, 4), "Resolution unit", "Unknown value"},
      {Dict::Main, entry(50778, 21), "Calibration illuminant 1", "D65"},
      {Dict::Main, entry(50779, 0), "Calibration illuminant 2", "Unknown"},
      {Dict::Main, entry(50778, 13), "Calibration illuminant 1", "Day white fluoresent (N 4600-5400 K)"},
      {Dict::Main, entry(50778, 16), "Calibration illuminant 1", "Unknown value"},
      // Exif.
      {Dict::Exif, entry(0x829A, 0, "0.004"), "Exposure time", "0.004"},
      {Dict::Exif, entry(0x8827, -5), "ISO speed ratings", "-5"},
      {Dict::Exif, entry(0xA405, 35), "Focal length in 35 mm film", "35"},
      {Dict::Exif, entry(0x9215, 0, "", 2.5, entry_reader::kRational), "Exposure index", platform::realText(2.5)},
      {Dict::Exif, entry(0xA215, 0, "2.5", 2.5, entry_reader::kRational), "Exposure index", "2.5"},
      {Dict::Exif, entry(0x9201, 0, "", 8, entry_reader::kSRational), "Shutter speed value", platform::realText(0.00390625)},
      {Dict::Exif, entry(0x9202, 0, "", 6, entry_reader::kRational), "Aperture value", platform::realText(8.0)},
      {Dict::Exif, entry(0x9205, 0, "", 4, entry_reader::kRational), "Max aperture value", platform::realText(4.0)},
      {Dict::Exif, entry(0x920E, 0, "72"), "Focal plane x resolution", ""},
      {Dict::Exif, entry(0xA20E, 0, "72"), "Focal plane X resolution", "72"},
      {Dict::Exif, entry(0x9214, 0, "X: 1,  Y: 2"), "Subject location", ""},
      {Dict::Exif, entry(0xA214, 0, "X: 1,  Y: 2"), "Subject location", "X: 1,  Y: 2"},
      {Dict::Exif, entry(0xA302, 0x02000200), "CFA Pattern", ""},
      {Dict::Exif, entry(0xA005, 0x300), "Interoperability tag", ""},
      {Dict::Exif, entry(0x8822, 0), "Exposure program", "Not defined"},
      {Dict::Exif, entry(0x8822, 9), "Exposure program", "Unknown value"},
      {Dict::Exif, entry(0xA217, 1), "Sensing method", "Not defined"},
      {Dict::Exif, entry(0x9207, 255), "Metering mode", "Other"},
      {Dict::Exif, entry(0x9207, 7), "Metering mode", "Unknown value"},
      {Dict::Exif, entry(0x9209, 0x5F), "Flash",
       "Flash fired, auto mode, return light detected, red-eye reduction mode"},
      {Dict::Exif, entry(0x9209, 0x50), "Flash", "Unknown value"},
      {Dict::Exif, entry(0xA001, 65535), "Color space", "Uncalibrated"},
      {Dict::Exif, entry(0xA001, -1), "Color space", "Unknown value"},
      {Dict::Exif, entry(0xA407, 5), "Gain control", "Unknown value"},
      {Dict::Exif, entry(0xA40C, 3), "Subject distance range", "Distant view"},
      // GPS.
      {Dict::Gps, entry(1, 0, "N"), "North or South Latitude", "N"},
      {Dict::Gps, entry(7, 0, "12,30,5"), "GPS time (atomic clock)", "12,30,5"},
      {Dict::Gps, entry(29, 0, ""), "GPS date", ""},
      {Dict::Gps, entry(0, 0x02020000, "left over"), "GPS tag version", ""},
      {Dict::Gps, entry(28, 0x40), "GPS information area", ""},
      {Dict::Gps, entry(30, 0), "GPS differential correction", "Measurement without differential correction"},
      {Dict::Gps, entry(30, 1), "GPS differential correction", "Differential correction applied"},
      {Dict::Gps, entry(30, 2), "GPS differential correction", "Unknown value"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(step(c.dictionary, c.entry), Cells(c.name, c.value))
        << nameOf(c.dictionary) << " tag " << c.entry.tagNumber;
}

TEST(DictionaryTablesTest, SharedTablesAreOneTableGivingTheSameTextsFromEveryRow) {
  const struct {
    Dict first;
    std::uint16_t firstTag;
    Dict second;
    std::uint16_t secondTag;
  } pairs[] = {
      {Dict::Main, 50778, Dict::Exif, 0x9208}, // calibration illuminant 1 and light source
      {Dict::Main, 50779, Dict::Exif, 0x9208}, // calibration illuminant 2 and light source
      {Dict::Main, 296, Dict::Exif, 0xA210},   // resolution unit and focal plane resolution unit
      {Dict::Exif, 0xA408, Dict::Exif, 0xA40A}, // contrast and sharpness
  };
  for (const auto& p : pairs) {
    const TagRow* first = dictionaryOf(p.first).find(p.firstTag);
    const TagRow* second = dictionaryOf(p.second).find(p.secondTag);
    ASSERT_TRUE(first && second) << p.firstTag << " / " << p.secondTag;
    // Equal data pointers show that the rows share one table, not two equal copies.
    EXPECT_EQ(first->table.data(), second->table.data()) << p.firstTag << " / " << p.secondTag;
    // Codes -1 to 256 cover a negative code, every byte value and the first value past a byte.
    for (std::int64_t code = -1; code <= 256; ++code)
      EXPECT_EQ(step(p.first, entry(p.firstTag, code)).second, step(p.second, entry(p.secondTag, code)).second)
          << p.firstTag << " / " << p.secondTag << " code " << code;
  }
  // Spot checks that the shared tables really give texts, so the equality above does not pass on
  // two "Unknown value"s.
  EXPECT_EQ(step(Dict::Exif, entry(0x9208, 255)).second, "Other");
  EXPECT_EQ(step(Dict::Exif, entry(0xA210, 3)).second, "Centimeter");
  EXPECT_EQ(step(Dict::Exif, entry(0xA40A, 2)).second, "Hard");
}

// ---- The one-byte Exif codes ----

TEST(DictionaryTablesTest, FileSourceAndSceneTypeTakeTheFieldsFirstByteInFileOrder) {
  // The value field as the entry reader reads an UNDEFINED entry: one 32-bit number in the file's
  // byte order, so the first byte stands low in a little-endian file and high in a big-endian one.
  const auto field = [](bool little, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    // Casting before the 24-bit shift keeps bytes of 0x80 and above from overflowing int. For
    // example, {3, 0xAA, 0xBB, 0xCC} gives 0xCCBBAA03 when little-endian and 0x03AABBCC when
    // big-endian; in both the first byte in file order is 3, so both show "DSC".
    return little ? std::int64_t(b0 | b1 << 8 | b2 << 16 | std::uint32_t(b3) << 24)
                  : std::int64_t(std::uint32_t(b0) << 24 | b1 << 16 | b2 << 8 | b3);
  };
  const struct {
    std::int64_t tag;
    std::uint8_t bytes[4];
    const char* value;
  } cases[] = {
      {0xA300, {3, 0, 0, 0}, "DSC"},
      {0xA300, {3, 0xAA, 0xBB, 0xCC}, "DSC"},
      {0xA300, {0, 0, 0, 3}, "Unknown value"},
      {0xA301, {1, 0xFF, 0xFF, 0xFF}, "A directly photographed image"},
      {0xA301, {2, 0, 0, 0}, "Unknown value"},
  };
  // The stream's byte order is set to match the way each field was packed.
  for (bool little : {true, false})
    for (const auto& c : cases) {
      const auto& b = c.bytes;
      EXPECT_EQ(step(Dict::Exif, entry(c.tag, field(little, b[0], b[1], b[2], b[3]), "", 0, entry_reader::kUndefined),
                     little)
                    .second,
                c.value)
          << std::hex << c.tag << (little ? " little" : " big") << "-endian, first byte " << int(b[0]);
    }
}

// ---- Through a listing: the codes as the entry reader leaves them, in both byte orders ----

TEST(DictionaryTablesTest, ListedEntriesShowTheirDictionaryTextsInBothByteOrders) {
  using entry_reader::kAscii, entry_reader::kByte, entry_reader::kLong, entry_reader::kShort,
      entry_reader::kSShort, entry_reader::kUndefined;
  // The main directory sits at 8 and holds 9 entries, ending at 8 + 2 + 108 + 4 = 122, below
  // 0x100. Its entries with tags 34665 and 34853 point to the directories at 0x100 and 0x180. The
  // 5-entry directory at 0x100 ends at 0x142, below 0x180, so no directory overlaps another.
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    const bool little = order == ByteOrder::Little;
    TiffBuilder b(order);
    b.header(8).ifd(8,
                    {
                        {256, kShort, 1, ValueField::u16(6000)},
                        {257, kLong, 1, 4000},
                        {259, kShort, 1, ValueField::u16(5)},
                        {274, kSShort, 1, ValueField::u16(6)},
                        {296, kByte, 1, ValueField::bytes(2)},
                        {33432, kAscii, 4, ValueField::bytes('a', 'b', 'c', 0)},
                        {34665, kLong, 1, 0x100},
                        {34853, kLong, 1, 0x180},
                        {50779, kShort, 1, ValueField::u16(17)},
                    });
    b.ifd(0x100, {
                     {0x9208, kShort, 1, ValueField::u16(21)},
                     {0xA001, kSShort, 1, ValueField::u16(0xFFFF)},
                     {0xA210, kShort, 1, ValueField::u16(3)},
                     {0xA300, kUndefined, 1, ValueField::bytes(3, 0xAA, 0xBB, 0xCC)},
                     {0xA301, kUndefined, 1, ValueField::bytes(1, 0xFF, 0xFF, 0xFF)},
                 });
    b.ifd(0x180, {
                     {1, kAscii, 2, ValueField::bytes('N', 0)},
                     {30, kByte, 1, ValueField::bytes(1)},
                 });
    // The fixture file is gone once listBytes returns; the rows stay in the window.
    const auto w = listBytes(b);
    // front() is evaluated only when the check fails, that is, when at least one message exists.
    ASSERT_TRUE(w->messages.empty()) << w->messages.front();

    // The BYTE fields hold their code in the first byte. A little-endian file reads that as the
    // low byte (2 gives "Inch"); a big-endian file reads 0x02000000, which is not in the table. A
    // SHORT written in the first half reads right in both orders.
    const std::pair<const char*, std::string> expected[] = {
        {"Image width", "6,000"},
        {"Image height", "4,000"},
        {"Compression", "LZW"},
        {"Orientation", "Right/Top"},
        // A BYTE code is the whole field: its byte stands high in a big-endian file.
        {"Resolution unit", little ? "Inch" : "Unknown value"},
        {"Copyright", "abc"},
        {"Calibration illuminant 2", "Standard light A"},
        {"Light source", "D65"},
        {"Color space", "Unknown value"}, // SSHORT 0xFFFF is -1, not 65535
        {"Focal plane resolution unit", "Centimeter"},
        {"File source", "DSC"},
        {"Scene type", "A directly photographed image"},
        {"North or South Latitude", "N"},
        {"GPS differential correction", little ? "Differential correction applied" : "Unknown value"},
    };
    for (const auto& [name, value] : expected) {
      // findRow returns the first row with the name; each name here occurs in one directory only.
      const std::int64_t row = findRow(*w, name);
      ASSERT_GE(row, 0) << name;
      // The byte order goes into the message because each name is checked once per order.
      EXPECT_EQ(w->list.cell(row, kValueColumn), value) << name << (little ? " little" : " big") << "-endian";
    }
  }
}

} // namespace
