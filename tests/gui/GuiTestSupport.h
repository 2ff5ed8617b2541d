// Helpers for tests of the GUI layer: a fresh platform runtime per test, with dialogs answered in code.
#pragma once

#include "platform/gui/Runtime.h"
#include "support/RecordedDialogs.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Readable failure messages for the toolkit's geometry and colours.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << "QSize(" << s.width() << ", " << s.height() << ")"; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* os) {
  *os << "QColor(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

namespace gui_testing {

// A runtime of its own for each test, on the toolkit that the test main has started; its
// finalisers leave nothing behind for the next test.
class RuntimeTest : public ::testing::Test {
protected:
  RuntimeTest() { runtime.initialiseExternalClasses(); }

  // Lets the event loop deliver what is pending (closings, posted refreshes, activation).
  static void settle() {
    for (int pass = 0; pass < 3; ++pass)
      QCoreApplication::processEvents();
  }

  static void activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
  }

  int argc = 1;
  char programName[16] = "brantwell-test";
  char* argv[2] = {programName, nullptr};
  testing_support::RecordedDialogs dialogs;
  platform::gui::Runtime runtime{argc, argv, "Brantwell"};
};

inline bool isRed(QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }
inline bool isDark(QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }

// Pixels of the area in the image that satisfy the test.
template <class Test> int countPixels(const QImage& image, const QRect& area, Test test) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (test(image.pixelColor(x, y)))
        ++count;
  return count;
}

} // namespace gui_testing
