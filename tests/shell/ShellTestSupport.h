// The started application for shell tests, and tag-list windows opened on built files.
#pragma once

#include "GuiTestSupport.h"

#include "shell/App.h"
#include "shell/Startup.h"
#include "shell/WinList.h"
#include "support/TiffBuilder.h"

#include "platform/gui/list/ListBox.h"

#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace shell_testing {

// The application as start-up leaves it: file types, App, menu bar, handlers, hidden default window.
class StartedApp : public gui_testing::RuntimeTest {
protected:
  StartedApp() {
    shell::_EarlyStartup();
    runtime.initialiseFramework(&shell::_LateStartup);
  }

  // A shown tag-list window that has listed the file, as the Open command leaves it.
  std::shared_ptr<shell::WinList> listedWindow(const testing_support::TiffBuilder& builder) {
    const testing_support::TempFile file = builder.write("listed.tif");
    auto window = platform::gui::makeWindow<shell::WinList>(platform::gui::Runtime::current());
    window->show();
    window->wlistfile = platform::FileReference(file.path());
    window->ListTIFF();
    settle();
    return window;
  }

  // The menu bar the window shows; the window owns it.
  static QMenuBar* menuBarOf(platform::gui::Window& window) { return window.widget()->findChild<QMenuBar*>(); }

  // Opens the menu from the bar as a click on its title does; nullptr when it does not show.
  static QMenu* openMenu(QMenuBar& bar, platform::gui::MenuItem& menu) {
    bar.setActiveAction(menu.action());
    QMenu* popup = menu.menu();
    return popup && QTest::qWaitFor([popup] { return popup->isVisible(); }, 5'000) ? popup : nullptr;
  }
  // Closes the menu, and the window that opened it is active again: on a display it never stopped
  // being so, but the offscreen platform leaves the activation with the popup.
  static void closeMenu(QMenu& popup, QWidget* opener) {
    popup.hide();
    settle();
    activate(opener);
  }

  static platform::gui::RowView& tableOf(shell::WinList& window) {
    return *window.controlAs<platform::gui::ListBox>("LstTags").view();
  }

  // The cell's rectangle in the coordinates of the window's toolkit widget.
  static QRect cellRect(shell::WinList& window, int row, int column) {
    platform::gui::RowView& table = tableOf(window);
    return table.cellRect(row, column).translated(table.viewport()->mapTo(window.widget(), QPoint(0, 0)));
  }

  std::vector<std::shared_ptr<shell::WinList>> visibleTagLists() const {
    std::vector<std::shared_ptr<shell::WinList>> shown;
    for (const auto& window : runtime.windows())
      if (auto list = std::dynamic_pointer_cast<shell::WinList>(window); list && list->visible())
        shown.push_back(list);
    return shown;
  }
};

} // namespace shell_testing
