// The measure that the list's marks and the pixel tests of the list rely on, against published values.
#include "platform/gui/widgets/Contrast.h"

#include <gtest/gtest.h>

namespace {

using platform::gui::contrastRatio;

struct KnownContrast {
  QColor one;
  QColor other;
  double ratio;
};

TEST(ContrastTest, GivesTheGuidelinesPublishedRatios) {
  const KnownContrast known[] = {
      {Qt::black, Qt::white, 21.0},
      {QColor(255, 0, 0), Qt::white, 4.0},          // pure red
      {QColor(0x76, 0x76, 0x76), Qt::white, 4.54}, // the lightest grey of 4.5:1 on white
      {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
      {QColor(232, 255, 232), QColor(232, 255, 232), 1.0},
  };
  for (const KnownContrast& pair : known) {
    EXPECT_NEAR(contrastRatio(pair.one, pair.other), pair.ratio, 0.005) << pair.one.name().toStdString();
    EXPECT_DOUBLE_EQ(contrastRatio(pair.one, pair.other), contrastRatio(pair.other, pair.one));
  }
}

} // namespace
