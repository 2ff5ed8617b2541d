// Keeps open a menu that Alt and its access key opened when the Alt press itself comes only after it.
// With a screen reader listening to keys, the toolkit holds each key press back until the reader has
// heard it, while the access key's shortcut acts at once: the Alt press then reaches the menu just
// opened, and Alt pressed in an open menu closes it. A reader slow on its first key made the first
// menu opened in a window close within milliseconds, unheard.
#pragma once

#include <QObject>

namespace platform::gui {

class LateAltPress final : public QObject {
public:
  // Watches the whole process's key events; once, as the toolkit starts.
  static void install();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using QObject::QObject;

  bool m_pressOnItsWay = false; // Alt seen by the shortcuts, not yet by any widget
  bool m_menuShownSince = false;
};

} // namespace platform::gui
