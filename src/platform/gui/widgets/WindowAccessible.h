// A platform window as assistive tools see it: a dialog when it is of the dialog kind, else a window.
// A screen reader reads the texts of a dialog as it opens, but only the title of a window.
#pragma once

#include <QAccessibleWidget>

namespace platform::gui {

class WindowWidget;

class WindowAccessible final : public QAccessibleWidget {
public:
  explicit WindowAccessible(WindowWidget& window);

  // Lets the toolkit make this interface for every platform window. The runtime calls it as the
  // toolkit starts: a window asked for before would keep the toolkit's plain interface.
  static void install();

  // Asked each time, since the kind comes with the design, after the window is made.
  QAccessible::Role role() const override;
};

} // namespace platform::gui
