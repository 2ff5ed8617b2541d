// The marks that the list lays over its owner's painting of a cell: the selection's tint and the
// focus frame. Each is chosen against the cell's ground, so that the text stays readable under the
// tint and the frame stands out on any row.
#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace platform::gui {

// The highlight as the selection lays it over a cell of that ground: no stronger than
// kSelectionAlpha, and weak enough that the ground's lightness changes by at most
// kMostSelectionLightnessChange.
QColor selectionTint(const QColor& highlight, const QColor& ground);

// selectionTint, worked out again only when the highlight or the ground changes: the cells of a
// selected row share both, and a row is painted cell by cell.
class SelectionTints {
public:
  QColor tint(const QColor& highlight, const QColor& ground);

private:
  QColor m_highlight;
  QColor m_ground;
  QColor m_tint;
};
// The ground as it shows under a translucent tint.
QColor tinted(const QColor& ground, const QColor& tint);
// Frames the cell inside its edges in black or white, whichever stands out more on the ground.
void paintFocusFrame(QPainter& painter, const QRect& cell, const QColor& ground);

} // namespace platform::gui
