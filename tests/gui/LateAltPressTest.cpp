#include "GuiTestSupport.h"

#include "platform/gui/widgets/LateAltPress.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Holds each key back as the toolkit does while a screen reader hears it first, and hands the keys
// on, in order and to whom they were for, when the reader is done. The shortcuts hear of a press at
// once all the same.
class HeldKeys final : public QObject {
public:
  HeldKeys() { qApp->installEventFilter(this); }

  void handOn() {
    for (auto& [target, event] : std::exchange(m_held, {}))
      if (target)
        QCoreApplication::postEvent(target, event.release());
    QCoreApplication::sendPostedEvents();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
      return false;
    m_held.emplace_back(watched, static_cast<QKeyEvent*>(event)->clone());
    return true;
  }

private:
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

class LateAltPressTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    platform::gui::LateAltPress::install();
    if (GetParam())
      m_heldKeys = std::make_unique<HeldKeys>();
    m_file = m_window.menuBar()->addMenu("&File");
    m_file->addAction("About");
    m_window.show();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
  }

  // Presses and lets go of Alt, with the letter between when one is given, as the user types them.
  void typeAlt(Qt::Key letter = Qt::Key_unknown) {
    QWindow* window = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                        : m_window.windowHandle();
    if (letter == Qt::Key_unknown) {
      QTest::keyPress(window, Qt::Key_Alt);
      QTest::keyRelease(window, Qt::Key_Alt);
    } else { // the toolkit's test keys press the modifier first and let go of it last
      QTest::keyPress(window, letter, Qt::AltModifier);
      QTest::keyRelease(window, letter, Qt::AltModifier);
    }
    if (m_heldKeys)
      m_heldKeys->handOn();
  }

  QMainWindow m_window;
  QMenu* m_file = nullptr;
  std::unique_ptr<HeldKeys> m_heldKeys;
};

TEST_P(LateAltPressTest, AMenuOpenedByAltAndItsLetterStaysOpenUntilAltIsPressedInIt) {
  typeAlt(Qt::Key_F);
  EXPECT_TRUE(m_file->isVisible()) << "the Alt that opened the menu closed it";

  typeAlt();
  EXPECT_FALSE(m_file->isVisible()) << "Alt pressed in the open menu left it open";
}

INSTANTIATE_TEST_SUITE_P(Keys, LateAltPressTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HeldBackForAScreenReader" : "HandedOnAtOnce"; });

} // namespace
