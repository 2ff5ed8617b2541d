// Helpers for tests of the GUI layer: a fresh platform runtime per test, with dialogs answered in code.
#pragma once

#include "platform/core/BackgroundTask.h"
#include "platform/gui/list/ListRefresh.h"
#include "platform/gui/runtime/Runtime.h"
#include "platform/gui/widgets/Contrast.h"
#include "support/RecordedDialogs.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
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
    // On an X server a window can be activated only once it is mapped, some time after it is shown,
    // and the server passes over a request that comes with an older time than the last focus change:
    // the request is made again until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor(
        [window] {
          if (!window->isActiveWindow())
            window->activateWindow();
          return window->isActiveWindow();
        },
        5'000));
    settle();
  }

  int argc = 1;
  char programName[16] = "brantwell-test";
  char* argv[2] = {programName, nullptr};
  testing_support::RecordedDialogs dialogs;
  platform::gui::Runtime runtime{argc, argv, "Brantwell"};
};

// The list refresh's clock, stepped by the test instead of by waiting; it counts its reads. While
// it lives, the refresh reads it and no other clock.
class SteppedClock {
public:
  explicit SteppedClock(platform::gui::ListRefresh& refresh) : m_refresh(refresh) {
    m_refresh.setClock([this] {
      ++m_reads;
      const auto now = m_now;
      m_now += m_stepPerRead;
      if (m_onRead)
        m_onRead(m_reads);
      return now;
    });
  }
  ~SteppedClock() {
    m_refresh.setClock([] { return std::chrono::steady_clock::now(); });
  }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  void advance(std::chrono::steady_clock::duration by) { m_now += by; }
  // Every read moves the clock on by this much, so that a long loop sees time pass.
  void stepEachRead(std::chrono::steady_clock::duration step) { m_stepPerRead = step; }
  // Runs at each read with the count of reads so far: lets a test act in the middle of a loop.
  void onRead(std::function<void(int)> action) { m_onRead = std::move(action); }
  int reads() const { return m_reads; }

private:
  platform::gui::ListRefresh& m_refresh;
  std::chrono::steady_clock::time_point m_now{};
  std::chrono::steady_clock::duration m_stepPerRead{};
  std::function<void(int)> m_onRead;
  int m_reads = 0;
};

// Passes the background-task hook as a long loop does once per entry or value.
inline void passYieldPoint(int passes) {
  for (int pass = 0; pass < passes; ++pass)
    platform::yieldOrStop();
}

// Counts the events of one type that reach the objects it filters.
class EventCounter final : public QObject {
public:
  explicit EventCounter(QEvent::Type type) : m_type(type) {}
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == m_type)
      ++count;
    return false;
  }

private:
  QEvent::Type m_type;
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

// The pixels that differ between two pictures of one place by at least the contrast ratio.
inline int pixelsChangedBy(const QImage& one, const QImage& other, double ratio) {
  int count = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x)
      if (platform::gui::contrastRatio(one.pixelColor(x, y), other.pixelColor(x, y)) >= ratio)
        ++count;
  return count;
}

// What the screen shows of the widget: the window's pixels as last painted and flushed, where paint
// left behind by a change stays until something repaints it.
inline QImage onScreen(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

} // namespace gui_testing
