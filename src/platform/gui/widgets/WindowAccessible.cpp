/*
 * Gives each WindowWidget an accessible interface through a factory registered once, whose role is
 * read from the window type on each query.
 */
#include "platform/gui/widgets/WindowAccessible.h"

#include "platform/gui/widgets/WindowWidget.h"

namespace platform::gui {

namespace {

QAccessibleInterface* makeForWindow(const QString&, QObject* object) {
  auto* window = dynamic_cast<WindowWidget*>(object);
  return window ? new WindowAccessible(*window) : nullptr;
}

} // namespace

WindowAccessible::WindowAccessible(WindowWidget& window) : QAccessibleWidget(&window, QAccessible::Window) {}

void WindowAccessible::install() {
  // The static's initializer runs only once, so repeated install calls register the factory only
  // once.
  static const bool installed = [] {
    QAccessible::installFactory(&makeForWindow);
    return true;
  }();
  (void)installed;
}

QAccessible::Role WindowAccessible::role() const {
  return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
}

} // namespace platform::gui
