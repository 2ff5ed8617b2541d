// A dialog that a test does not answer ends the wait at once and fails the test, saying which dialog
// it was; the test process never waits for a user.
#include "DialogWatch.h"
#include "GuiTestSupport.h"

#include "platform/gui/widgets/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <chrono>
#include <functional>
#include <initializer_list>

#include <gtest/gtest-spi.h>

namespace {

using namespace std::chrono_literals;

class DialogWatchTest : public gui_testing::RuntimeTest {};

TEST_F(DialogWatchTest, ADialogThatTheTestDoesNotAnswerFailsItAtOnceAndIsCancelled) {
  struct Case {
    const char* what;
    std::initializer_list<const QMetaObject*> answered; // by the test itself, with the real dialogs
    std::function<bool(platform::gui::Dialogs&)> show;  // whether the dialog gave nothing back
    const char* failure;
  };
  const Case cases[] = {
      {"a message box, no kind answered", {},
       [](platform::gui::Dialogs& d) { return d.messageBox("Nobody reads this."), true; },
       "QMessageBox \"Nobody reads this.\""},
      {"a save dialog, no kind answered", {},
       [](platform::gui::Dialogs& d) { return !d.getSaveFile("", "report.txt"); }, "QFileDialog \"Save As\""},
      {"a message box where only file dialogs are answered", {&QFileDialog::staticMetaObject},
       [](platform::gui::Dialogs& d) { return d.messageBox("Not a file dialog."), true; },
       "QMessageBox \"Not a file dialog.\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gui_testing::RealDialogs real(dialogs, c.answered);
    const auto start = std::chrono::steady_clock::now();
    bool cancelled = false;
    EXPECT_NONFATAL_FAILURE(cancelled = c.show(runtime.dialogs()), c.failure);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(cancelled);
  }
}

} // namespace
