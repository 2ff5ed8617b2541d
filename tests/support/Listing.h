// Lists a built file in a headless window and gives handy views of the rows for assertions.
#pragma once

#include "entry_reader/FieldType.h"
#include "support/HeadlessWindow.h"
#include "support/TiffBuilder.h"
#include "tag_listing/ListColumns.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

using tag_listing::kAddressColumn;
using tag_listing::kCountColumn;
using tag_listing::kIdentificationColumn;
using tag_listing::kTagColumn;
using tag_listing::kTypeColumn;
using tag_listing::kValueColumn;
using tag_listing::kValueOffsetColumn;

// A LONG entry of one value; with an unnamed, unrendered tag only the frame's cells matter.
inline Entry plain(std::uint16_t tag, std::uint32_t value = 1) {
  return {tag, entry_reader::kLong, 1, ValueField::u32(value)};
}

// The file exists only while it is listed; the rows stay in the window.
inline std::unique_ptr<HeadlessWindow> listBytes(const TiffBuilder& builder, const std::string& name = "fixture.tif") {
  TempFile file = builder.write(name);
  auto window = std::make_unique<HeadlessWindow>();
  window->wlistfile = platform::FileReference(file.path());
  window->ListTIFF();
  return window;
}

inline std::vector<std::string> row(const HeadlessWindow& w, std::int64_t index) {
  std::vector<std::string> cells;
  for (int c = 0; c < platform::ListModel::kColumns; ++c)
    cells.emplace_back(w.list.cell(index, c));
  return cells;
}

inline std::string cell(const HeadlessWindow& w, std::int64_t index, int column) {
  return std::string(w.list.cell(index, column));
}

// Index of the first row at or after `from` whose Identification is `name`, or -1.
inline std::int64_t findRow(const HeadlessWindow& w, const std::string& name, std::int64_t from = 0) {
  for (std::int64_t i = from; i < w.list.rowCount(); ++i)
    if (w.list.cell(i, kIdentificationColumn) == name)
      return i;
  return -1;
}

} // namespace testing_support
