// The toolkit's side of a platform window: a top-level window with an optional menu bar above a
// content area, on which the controls sit at their design positions.
#pragma once

#include <QMainWindow>
#include <QSize>

namespace platform::gui {

class Window;

class WindowWidget final : public QMainWindow {
public:
  explicit WindowWidget(Window& window);

  QWidget* contentArea() const;
  // The content size the window opens with; the toolkit sizes the window around it.
  void setDesignContentSize(QSize size);
  // Height the menu bar takes above the content area; 0 where the desktop shows menus elsewhere.
  int menuBarHeight() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  class ContentArea;
  Window& m_window;       // owns this widget
  ContentArea* m_content; // owned by this widget as its central widget
};

} // namespace platform::gui
