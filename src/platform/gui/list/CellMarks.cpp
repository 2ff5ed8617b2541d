#include "platform/gui/list/CellMarks.h"

#include "platform/gui/list/Contrast.h"

#include <QPainter>
#include <QRect>

namespace platform::gui {

namespace {

constexpr int kSelectionAlpha = 96; // the row's own colours stay visible under the selection
// Text keeps five sixths of its contrast under the tint: text of 3.6:1 or more keeps 3:1.
constexpr double kMostSelectionLightnessChange = 1.2;
// The row's padding leaves two pixels above and below the text; a frame inside the cell needs the
// wider sides to change as many pixels as a two-pixel line around the cell would.
constexpr int kFrameTopAndBottom = 2;
constexpr int kFrameSides = 3;

} // namespace

QColor tinted(const QColor& ground, const QColor& tint) {
  const double share = tint.alphaF();
  const auto mix = [share](int under, int over) { return static_cast<int>(under + (over - under) * share + 0.5); };
  return QColor(mix(ground.red(), tint.red()), mix(ground.green(), tint.green()), mix(ground.blue(), tint.blue()));
}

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

QColor SelectionTints::tint(const QColor& highlight, const QColor& ground) {
  if (!m_tint.isValid() || highlight != m_highlight || ground != m_ground) {
    m_highlight = highlight;
    m_ground = ground;
    m_tint = selectionTint(highlight, ground);
  }
  return m_tint;
}

void paintFocusFrame(QPainter& painter, const QRect& cell, const QColor& ground) {
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // Against any ground one of the two stands out by 4.5:1 or more, well over the 3:1 a focus mark needs.
  const QColor frame = contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
  painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), kFrameTopAndBottom), frame);
  painter.fillRect(QRect(cell.left(), cell.bottom() - kFrameTopAndBottom + 1, cell.width(), kFrameTopAndBottom), frame);
  painter.fillRect(QRect(cell.left(), cell.top(), kFrameSides, cell.height()), frame);
  painter.fillRect(QRect(cell.right() - kFrameSides + 1, cell.top(), kFrameSides, cell.height()), frame);
}

} // namespace platform::gui
