/*
 * Main window of a platform Window. Its central ContentArea gives the window's design size as its
 * size hint and reports each resize to the Window. Drags and drops of files are passed to the
 * FileDrops functions, and a close that goes ahead is reported to the Window as the user's.
 */
#include "platform/gui/app/WindowWidget.h"

#include "platform/gui/app/FileDrops.h"
#include "platform/gui/app/Window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>

namespace platform::gui {

class WindowWidget::ContentArea final : public QWidget {
public:
  explicit ContentArea(Window& window) : m_window(window) {}

  void setDesignSize(QSize size) {
    m_designSize = size;
    // Makes layouts read the new size hint.
    updateGeometry();
  }
  QSize sizeHint() const override { return m_designSize; }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    m_window.contentResized();
  }

private:
  Window& m_window; // owns the widget that owns this area
  QSize m_designSize;
};

WindowWidget::WindowWidget(Window& window) : m_window(window), m_content(new ContentArea(window)) {
  setCentralWidget(m_content);
  setAcceptDrops(true);
}

QWidget* WindowWidget::contentArea() const { return m_content; }

void WindowWidget::setDesignContentSize(QSize size) { m_content->setDesignSize(size); }

int WindowWidget::menuBarHeight() const {
  const QWidget* bar = menuWidget();
  if (!bar || !bar->isVisibleTo(this))
    return 0;
  // A native menu bar sits outside the window, so it takes no height from it.
  if (const auto* menuBar = qobject_cast<const QMenuBar*>(bar); menuBar && menuBar->isNativeMenuBar())
    return 0;
  return bar->sizeHint().height();
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) { acceptFileDrag(*event); }

void WindowWidget::dropEvent(QDropEvent* event) { handOverDroppedFiles(*event); }

void WindowWidget::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // The Window hears of the close only when the event stays accepted after the base handler.
  if (event->isAccepted())
    m_window.closedByUser();
}

} // namespace platform::gui
