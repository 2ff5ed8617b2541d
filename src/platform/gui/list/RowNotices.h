// How a list view hears of its rows. A list only grows at its end, fills in its last row and is
// cleared, so three notices say all of it; nothing is told per row.
#pragma once

namespace platform::gui {

class RowNotices {
public:
  // The list now holds rowCount rows: those past the ones known before were appended.
  virtual void rowsAppended(int rowCount) = 0;
  // The cells of the last row known were written since it was shown.
  virtual void lastRowChanged() = 0;
  // Every row is gone; none may be read any more.
  virtual void rowsCleared() = 0;

protected:
  ~RowNotices() = default;
};

} // namespace platform::gui
