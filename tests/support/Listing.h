// Lists a built file in a headless window and gives handy views of the rows for assertions.
#pragma once

#include "support/HeadlessWindow.h"
#include "support/TiffBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

enum Col { kAddress = 0, kTagCol = 1, kTypeCol = 2, kCountCol = 3, kValueOffsetCol = 4, kIdentCol = 5, kValueCol = 6 };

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
    if (w.list.cell(i, kIdentCol) == name)
      return i;
  return -1;
}

} // namespace testing_support
