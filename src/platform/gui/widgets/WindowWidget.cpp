/*
 * Wraps a QMainWindow around a ContentArea whose size hint is the design size and whose resizes
 * run the owner's callback. Every way of closing (the close button, the standard Close key and
 * Cancel in a dialog-type window) goes through close() into closeEvent, which calls the owner back
 * only once the base class has accepted. Dropped files go to the opener.
 */
#include "platform/gui/widgets/WindowWidget.h"

#include "platform/gui/widgets/FileDrops.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShortcut>

#include <utility>

namespace platform::gui {

class WindowWidget::ContentArea final : public QWidget {
public:
  explicit ContentArea(std::function<void()> resized) : m_resized(std::move(resized)) {}

  void setDesignSize(QSize size) {
    m_designSize = size;
    // updateGeometry tells the enclosing layout that the hint changed, so the window can be
    // resized around the new design size.
    updateGeometry();
  }
  QSize sizeHint() const override { return m_designSize; }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    m_resized();
  }

private:
  std::function<void()> m_resized;
  QSize m_designSize;
};

WindowWidget::WindowWidget(std::function<void()> contentResized, std::function<void()> closedByUser,
                           DocumentOpener& opener)
    : m_closedByUser(std::move(closedByUser)), m_opener(opener), m_content(new ContentArea(std::move(contentResized))) {
  setCentralWidget(m_content);
  setAcceptDrops(true);
  // No menu item stands for closing; the window takes the desktop's key for it itself.
  auto* closing = new QShortcut(QKeySequence::Close, this); // owned by this widget
  connect(closing, &QShortcut::activated, this, &QWidget::close);
}

QWidget* WindowWidget::contentArea() const { return m_content; }

void WindowWidget::setDesignContentSize(QSize size) { m_content->setDesignSize(size); }

int WindowWidget::menuBarHeight() const {
  const QWidget* bar = menuWidget();
  if (!bar || !bar->isVisibleTo(this))
    return 0;
  // A native menu bar is drawn by the desktop outside the window, so it takes no height here.
  if (const auto* menuBar = qobject_cast<const QMenuBar*>(bar); menuBar && menuBar->isNativeMenuBar())
    return 0;
  return bar->sizeHint().height();
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) { acceptFileDrag(*event); }

void WindowWidget::dropEvent(QDropEvent* event) { handOverDroppedFiles(*event, m_opener); }

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  // As a dialog is left: the key that cancels closes it.
  if (windowType() == Qt::Dialog && event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // Checking isAccepted after the base handler keeps a refused close from reporting the window as
  // closed.
  QMainWindow::closeEvent(event);
  if (event->isAccepted())
    m_closedByUser();
}

} // namespace platform::gui
