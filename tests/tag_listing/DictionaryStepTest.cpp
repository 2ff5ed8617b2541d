/*
 * Tests runDictionaryStep directly on a one-row list: each case runs the step once and checks the
 * Identification and Value cells it leaves. The first test hands the step a chosen TagRow, one per
 * value form. The second test gives only a dictionary and a tag number, so the step falls back to
 * that dictionary's fallback name. Both pass a null byte stream, so none of these cases reads
 * bytes.
 */
#include "entry_reader/FieldType.h"
#include "platform/core/ListModel.h"
#include "platform/core/NumberText.h"
#include "tag_listing/DictionaryStep.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

using namespace tag_listing;
using entry_reader::EntryResult;

namespace {

// A code table for the EnumText cases; 65535 is there so that a case can show that an offset of -1
// does not match it.
constexpr std::array<EnumEntry, 3> kCodes{{{1, "One"}, {2, "Two"}, {65535, "Uncalibrated"}}};

// Every entry has tag number 1; the fallback test sets the tag number it needs.
EntryResult entryOf(std::int64_t type, std::int64_t count, std::int64_t offset, std::string text, double number) {
  return EntryResult{1, type, count, offset, std::move(text), number};
}

struct FormCase {
  const char* what;
  TagRow row;
  EntryResult entry;
  // nullopt: the form writes nothing to Value.
  std::optional<std::string> value;
};

TEST(DictionaryStepTest, EachFormRendersItsField) {
  using entry_reader::kLong;
  using entry_reader::kRational;
  using entry_reader::kSRational;
  // Worked numbers for the APEX forms: ApexTime gives 2 to the power -v (1 gives 0.5, -1 gives 2);
  // ApexAperture gives the square root of 2 to the power v (6 gives 2^3 = 8, 0 gives 1). A
  // quotient of 1.0 / 0.0 is rendered as "inf".
  const FormCase cases[] = {
      {"name only", {1, "N", ValueForm::NameOnly}, entryOf(kLong, 1, 5, "t", 1), std::nullopt},
      {"text", {1, "N", ValueForm::EntryText}, entryOf(kLong, 1, 5, "Canon", 1), "Canon"},
      {"empty text", {1, "N", ValueForm::EntryText}, entryOf(kLong, 1, 5, "", 1), ""},
      {"grouped", {1, "N", ValueForm::GroupedNumber}, entryOf(kLong, 1, 1048576, "", 0), "1,048,576"},
      {"grouped small", {1, "N", ValueForm::GroupedNumber}, entryOf(kLong, 1, 999, "", 0), "999"},
      {"hex", {1, "N", ValueForm::HexNumber}, entryOf(kLong, 1, 4096, "", 0), "1000"},
      {"decimal", {1, "N", ValueForm::DecimalNumber}, entryOf(kLong, 1, -5, "", 0), "-5"},
      {"enum", {1, "N", ValueForm::EnumText, kCodes}, entryOf(kLong, 1, 2, "", 0), "Two"},
      {"enum 65535", {1, "N", ValueForm::EnumText, kCodes}, entryOf(kLong, 1, 65535, "", 0), "Uncalibrated"},
      {"enum -1 is not 65535", {1, "N", ValueForm::EnumText, kCodes}, entryOf(kLong, 1, -1, "", 0), "Unknown value"},
      {"enum unknown", {1, "N", ValueForm::EnumText, kCodes}, entryOf(kLong, 1, 3, "", 0), "Unknown value"},
      {"number", {1, "N", ValueForm::EntryNumber}, entryOf(kRational, 1, 0, "", 2.5), "2.5"},
      {"apex time", {1, "N", ValueForm::ApexTime}, entryOf(kSRational, 1, 0, "", 1), "0.5"},
      {"apex time -1", {1, "N", ValueForm::ApexTime}, entryOf(kSRational, 1, 0, "", -1), "2"},
      {"apex aperture", {1, "N", ValueForm::ApexAperture}, entryOf(kRational, 1, 0, "", 6), "8"},
      {"apex aperture 0", {1, "N", ValueForm::ApexAperture}, entryOf(kRational, 1, 0, "", 0), "1"},
      {"zero denominator", {1, "N", ValueForm::EntryNumber}, entryOf(kRational, 1, 0, "", 1.0 / 0.0), "inf"},
      // Entries that yield no quotient show no number.
      {"number of a LONG", {1, "N", ValueForm::EntryNumber}, entryOf(kLong, 1, 7, "", 0), std::nullopt},
      {"apex of an empty RATIONAL", {1, "N", ValueForm::ApexTime}, entryOf(kRational, 0, 7, "", 0), std::nullopt},
  };
  // A form that shows no value leaves the cell as it was.
  constexpr const char* kUnwritten = "unwritten";
  // Each case starts from a fresh list whose Value is a marker, so a form that writes nothing
  // shows apart from one that writes "".
  for (const FormCase& c : cases) {
    platform::ListModel list;
    list.addRow("A");
    list.setCell(0, kValueColumn, kUnwritten);
    entry_reader::PositionStack stack;
    runDictionaryStep(mainDictionary(), &c.row, c.entry, list, nullptr, stack);
    EXPECT_EQ(list.cell(0, kIdentificationColumn), "N") << c.what;
    // value_or turns "writes nothing" into the marker.
    EXPECT_EQ(list.cell(0, kValueColumn), c.value.value_or(kUnwritten)) << c.what;
  }
}

TEST(DictionaryStepTest, FallbackNamesLeaveTheValueEmpty) {
  struct Case {
    const TagDictionary& dictionary;
    std::int64_t tag;
    const char* name;
  };
  const Case cases[] = {
      {mainDictionary(), 65535, "Unknown tag"},
      {mainDictionary(), 33434, "Unknown tag"}, // an Exif tag outside the Exif directory
      {exifDictionary(), 256, "Unknown Exif tag"},
      {gpsDictionary(), 31, "Unknown GPS tag"},
  };
  for (const Case& c : cases) {
    platform::ListModel list;
    list.addRow("0");
    // Two rows, so the test can show that only the last row is written.
    list.addRow("A");
    entry_reader::PositionStack stack;
    // The entry carries both text and a number, yet Value must stay empty for a fallback name.
    EntryResult entry = entryOf(entry_reader::kAscii, 5, 9, "text", 1.5);
    entry.tagNumber = c.tag;
    runDictionaryStep(c.dictionary, entry, list, nullptr, stack);
    EXPECT_EQ(list.cell(1, kIdentificationColumn), c.name);
    EXPECT_EQ(list.cell(1, kValueColumn), "");
    EXPECT_EQ(list.cell(0, kIdentificationColumn), ""); // only the last row is written
  }
}

} // namespace
