// Runs GUI tests on Qt's offscreen platform, so that they need no display and paint the same everywhere,
// unless the test command names a platform of its own (the tests run on a virtual X server). A dialog
// that no test answers fails the test instead of waiting.
#include "DialogWatch.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  gui_testing::DialogWatch::install();
  return RUN_ALL_TESTS();
}
