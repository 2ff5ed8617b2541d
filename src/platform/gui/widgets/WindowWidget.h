// The toolkit's side of a platform window: a top-level window with an optional menu bar above a
// content area, on which the controls sit at their design positions. It tells its owner, through
// the callbacks it is made with, when the content area is resized and when the user has closed it;
// files dropped on it go to the opener it is made with. Ctrl+W closes it as its close button does,
// and Escape closes one of the dialog kind.
#pragma once

#include "platform/gui/widgets/FileDrops.h"

#include <QMainWindow>
#include <QSize>

#include <functional>

namespace platform::gui {

class WindowWidget final : public QMainWindow {
public:
  // Both callbacks are run by the widget while it lives; the owner keeps what they reach alive. The
  // opener must outlive the widget.
  WindowWidget(std::function<void()> contentResized, std::function<void()> closedByUser, DocumentOpener& opener);

  QWidget* contentArea() const;
  // The content size the window opens with; the toolkit sizes the window around it.
  void setDesignContentSize(QSize size);
  // Height the menu bar takes above the content area; 0 where the desktop shows menus elsewhere.
  int menuBarHeight() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  class ContentArea;
  std::function<void()> m_closedByUser;
  DocumentOpener& m_opener;
  ContentArea* m_content; // owned by this widget as its central widget
};

} // namespace platform::gui
