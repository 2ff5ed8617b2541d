#include "platform/gui/widgets/LateAltPress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <utility>

namespace platform::gui {

void LateAltPress::install() {
  static LateAltPress* const installed = [] {
    auto* guard = new LateAltPress(qApp); // the application owns it
    qApp->installEventFilter(guard);
    return guard;
  }();
  (void)installed;
}

bool LateAltPress::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride:
    // The shortcuts hear of a key as it is pressed, whoever holds the press itself back.
    if (event->spontaneous() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
      m_pressOnItsWay = true;
      m_menuShownSince = false;
    }
    break;
  case QEvent::Show:
    if (m_pressOnItsWay && qobject_cast<QMenu*>(watched))
      m_menuShownSince = true;
    break;
  case QEvent::KeyPress:
    if (m_pressOnItsWay && watched->isWidgetType() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
      m_pressOnItsWay = false;
      // The press came before the menu: it asks nothing of it.
      return std::exchange(m_menuShownSince, false) && qobject_cast<QMenu*>(watched);
    }
    break;
  default:
    break;
  }
  return false;
}

} // namespace platform::gui
