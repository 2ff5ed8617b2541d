// The marks that the list lays over its owner's painting of a cell: the selection's tint and edges,
// and the focus frame. Each is chosen against the cell's ground, so that the text stays readable
// under the tint and the edges and the frame stand out on any row.
#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace platform::gui {

// The highlight as the selection lays it over a cell of that ground: no stronger than
// kSelectionAlpha, and weak enough that the ground's lightness changes by at most
// kMostSelectionLightnessChange.
QColor selectionTint(const QColor& highlight, const QColor& ground);

// What the selection lays over a cell: a light tint that keeps the text readable, and edges along the
// cell's top and bottom that show the selected row at a glance.
struct SelectionMarks {
  QColor tint;
  // The highlight, darkened or lightened as little as it takes to stand out by 3:1 from the ground
  // and from the focus frame that may lie over it.
  QColor edge;
};

// The marks, worked out again only when the highlight or the ground changes: the cells of a selected
// row share both, and a row is painted cell by cell.
class SelectionMarksCache {
public:
  const SelectionMarks& marks(const QColor& highlight, const QColor& ground);

private:
  QColor m_highlight;
  QColor m_ground;
  SelectionMarks m_marks;
};
// The ground as it shows under a translucent tint.
QColor tinted(const QColor& ground, const QColor& tint);
// Lines the cell's top and bottom with the selection's edge, where the focus frame would lie.
void paintSelectionEdges(QPainter& painter, const QRect& cell, const QColor& edge);
// Frames the cell inside its edges in black or white, whichever stands out more on the ground.
void paintFocusFrame(QPainter& painter, const QRect& cell, const QColor& ground);

} // namespace platform::gui
