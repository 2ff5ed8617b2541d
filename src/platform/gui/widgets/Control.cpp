/*
 * Places a control's widget by its design and the window's size. applyControlDesign keeps the
 * design and the host's design content size, sets font, enabled and visible, and places the widget
 * for the current content size. followContentSize repeats only the placement, one axis at a time,
 * whenever the content size changes.
 */
#include "platform/gui/widgets/Control.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>

namespace platform::gui {

namespace {

// One axis: a control tied to both edges stretches, one tied only to the far edge moves with it.
void placeAlongAxis(bool nearLocked, bool farLocked, int designStart, int designLength, int designSpan, int span,
                    int& start, int& length) {
  // The design's distance to the far edge, kept for a far-anchored control. Example: designSpan
  // 400, designStart 10, designLength 100 gives farMargin 290. At span 500, both edges anchored
  // gives length 500-10-290 = 200, and only the far edge anchored gives start 500-290-100 = 110.
  const int farMargin = designSpan - designStart - designLength;
  start = designStart;
  length = designLength;
  if (nearLocked && farLocked)
    length = std::max(0, span - designStart - farMargin);
  else if (farLocked)
    start = span - farMargin - designLength;
}

} // namespace

void Control::applyControlDesign(const ControlDesign& design) {
  m_design = design;
  // Captured with the design so that every later followContentSize call measures against the same
  // original size.
  m_designContentWidth = m_owner.designContentWidth();
  m_designContentHeight = m_owner.designContentHeight();
  QWidget* shown = widget();
  QFont font = QApplication::font();
  if (design.fontSize > 0)
    font.setPixelSize(design.fontSize);
  font.setBold(design.bold);
  shown->setFont(font);
  shown->setEnabled(design.enabled);
  shown->setVisible(design.visible);
  followContentSize(m_owner.contentWidth(), m_owner.contentHeight());
}

void Control::followContentSize(int width, int height) {
  int x = 0, w = 0, y = 0, h = 0;
  placeAlongAxis(m_design.anchors.left, m_design.anchors.right, m_design.left, m_design.width, m_designContentWidth,
                 width, x, w);
  placeAlongAxis(m_design.anchors.top, m_design.anchors.bottom, m_design.top, m_design.height,
                 m_designContentHeight, height, y, h);
  widget()->setGeometry(x, y, w, h);
}

} // namespace platform::gui
