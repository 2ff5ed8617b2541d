// The selection's marks against whatever highlight a desktop gives and whatever ground a row has.
#include "platform/gui/list/CellMarks.h"
#include "platform/gui/widgets/Contrast.h"

#include <gtest/gtest.h>

namespace {

using platform::gui::blackOrWhiteAgainst;
using platform::gui::contrastRatio;

constexpr double kLeastMarkContrast = 3.0;

TEST(CellMarksTest, TheSelectionsEdgeStandsOutFromTheRowAndFromAFrameOverItForAnyHighlight) {
  const QColor highlights[] = {
      QColor(48, 140, 198),  // a saturated blue
      QColor(200, 220, 255), // pale, near the rows' own lightness
      QColor(255, 255, 255), QColor(0, 0, 0),
      QColor(0, 0, 128), // dark enough to hide a black frame
  };
  const QColor grounds[] = {QColor(255, 255, 255), QColor(232, 255, 232), QColor(30, 30, 30), QColor(128, 128, 128)};
  for (const QColor& highlight : highlights)
    for (const QColor& ground : grounds) {
      SCOPED_TRACE(highlight.name().toStdString() + " on " + ground.name().toStdString());
      platform::gui::SelectionMarksCache cache;
      const platform::gui::SelectionMarks marks = cache.marks(highlight, ground);
      const QColor frame = blackOrWhiteAgainst(platform::gui::tinted(ground, marks.tint));
      EXPECT_GE(contrastRatio(marks.edge, ground), kLeastMarkContrast) << "against the row";
      EXPECT_GE(contrastRatio(marks.edge, frame), kLeastMarkContrast) << "under the focus frame";
    }
}

TEST(CellMarksTest, AHighlightThatStandsOutAlreadyIsTheEdgeAsItIs) {
  platform::gui::SelectionMarksCache cache;
  EXPECT_EQ(cache.marks(QColor(48, 140, 198), QColor(255, 255, 255)).edge, QColor(48, 140, 198));
}

} // namespace
