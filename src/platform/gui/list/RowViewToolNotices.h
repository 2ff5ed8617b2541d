// What the list view tells assistive tools of, said to the table they see it as. The view reaches
// it only while a tool listens, so each costs one check while none does; none is per row.
#pragma once

namespace platform::gui {

class RowViewToolNotices {
public:
  // Rows came in, or all went: the view held `before` rows until now.
  virtual void rowCountChanged(int before) = 0;
  // The selected row moved from `before` (-1: none).
  virtual void selectionChanged(int before) = 0;
  // The current cell moved within the selected row.
  virtual void currentCellChanged() = 0;
  // Columns were hidden or shown: the table's columns, and so its cells, are new.
  virtual void shownColumnsChanged() = 0;
  // The view has taken the keyboard; `fromMenu` when it came back as a menu closed.
  virtual void focusEntered(bool fromMenu) = 0;

protected:
  ~RowViewToolNotices() = default;
};

} // namespace platform::gui
