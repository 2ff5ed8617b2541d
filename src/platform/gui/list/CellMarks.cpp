#include "platform/gui/list/CellMarks.h"

#include "platform/gui/widgets/Contrast.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

namespace platform::gui {

namespace {

constexpr int kSelectionAlpha = 96; // the row's own colours stay visible under the selection
// Text keeps five sixths of its contrast under the tint: text of 3.6:1 or more keeps 3:1.
constexpr double kMostSelectionLightnessChange = 1.2;
// The row's padding leaves two pixels above and below the text; a frame inside the cell needs the
// wider sides to change as many pixels as a two-pixel line around the cell would.
constexpr int kFrameTopAndBottom = 2;
constexpr int kFrameSides = 3;
// The selection's edges lie where the frame's top and bottom do, so that a frame over them changes
// every pixel of its own.
constexpr int kSelectionEdge = kFrameTopAndBottom;
constexpr double kLeastMarkContrast = 3.0; // what a mark needs to be seen, as the web's guidelines ask
constexpr int kEdgeSteps = 64;             // from the highlight to black or white

QColor mixed(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](int one, int other) { return static_cast<int>(one + (other - one) * share + 0.5); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

QColor selectionEdge(const QColor& highlight, const QColor& ground, const QColor& frame) {
  const auto weakest = [&](const QColor& edge) { return std::min(contrastRatio(edge, ground), contrastRatio(edge, frame)); };
  QColor best = highlight;
  for (int step = 0; step <= kEdgeSteps; ++step)
    for (const QColor towards : {QColor(Qt::black), QColor(Qt::white)}) {
      const QColor edge = mixed(highlight, towards, static_cast<double>(step) / kEdgeSteps);
      if (weakest(edge) >= kLeastMarkContrast)
        return edge;
      if (weakest(edge) > weakest(best))
        best = edge;
    }
  return best; // no colour stands out 3:1 from both: the one that comes nearest
}

} // namespace

QColor tinted(const QColor& ground, const QColor& tint) { return mixed(ground, tint, tint.alphaF()); }

QColor selectionTint(const QColor& highlight, const QColor& ground) {
  QColor tint = highlight;
  // The lightness may change either way as the tint grows: take the strongest tint below the first
  // that goes too far.
  for (int alpha = 1; alpha <= kSelectionAlpha; ++alpha) {
    tint.setAlpha(alpha);
    if (contrastRatio(tinted(ground, tint), ground) > kMostSelectionLightnessChange) {
      tint.setAlpha(alpha - 1);
      return tint;
    }
  }
  return tint;
}

const SelectionMarks& SelectionMarksCache::marks(const QColor& highlight, const QColor& ground) {
  if (!m_marks.tint.isValid() || highlight != m_highlight || ground != m_ground) {
    m_highlight = highlight;
    m_ground = ground;
    m_marks.tint = selectionTint(highlight, ground);
    m_marks.edge = selectionEdge(highlight, ground, blackOrWhiteAgainst(tinted(ground, m_marks.tint)));
  }
  return m_marks;
}

void paintSelectionEdges(QPainter& painter, const QRect& cell, const QColor& edge) {
  painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), kSelectionEdge), edge);
  painter.fillRect(QRect(cell.left(), cell.bottom() - kSelectionEdge + 1, cell.width(), kSelectionEdge), edge);
}

void paintFocusFrame(QPainter& painter, const QRect& cell, const QColor& ground) {
  // 4.5:1 or more against any ground, well over the 3:1 a focus mark needs.
  const QColor frame = blackOrWhiteAgainst(ground);
  painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), kFrameTopAndBottom), frame);
  painter.fillRect(QRect(cell.left(), cell.bottom() - kFrameTopAndBottom + 1, cell.width(), kFrameTopAndBottom), frame);
  painter.fillRect(QRect(cell.left(), cell.top(), kFrameSides, cell.height()), frame);
  painter.fillRect(QRect(cell.right() - kFrameSides + 1, cell.top(), kFrameSides, cell.height()), frame);
}

} // namespace platform::gui
