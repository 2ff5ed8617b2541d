// The pass that the command gate makes before a running command's modal dialog, on an X server: a
// close request that the window system has sent after the command's last yield is held back for the
// command's end. Without the pass the dialog's own loop would read it, and the toolkit drops a close
// request for a window that a modal dialog blocks.
#include "DialogWatch.h"
#include "GuiTestSupport.h"

#include "platform/gui/gate/CommandGate.h"
#include "platform/gui/widgets/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Long enough for the X server to have passed a sent event on to the application's connection.
constexpr std::chrono::milliseconds kDelivery{100};
// The real message box is dismissed by a timer that its own loop runs.
constexpr int kDismissAfterMilliseconds = 300;

class PlainWindow final : public platform::gui::Window {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "Layout"; }
  void Layout() override { applyDesign({.width = 300, .height = 200, .title = "Another", .visible = false}); }
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return found;
}

// As a desktop's close button asks, from a connection of its own, once it has reached the server.
void askToClose(QWidget& window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(connection), 0);
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window.winId());
  event.type = atom(connection, "WM_PROTOCOLS");
  event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); // a round trip
  xcb_disconnect(connection);
  std::this_thread::sleep_for(kDelivery);
}

class ModalDialogPassTest : public gui_testing::RuntimeTest {};

TEST_F(ModalDialogPassTest, ACloseRequestSentAfterTheLastYieldIsDoneOnceTheCommandThatShowsAMessageHasEnded) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server";
  auto other = platform::gui::makeWindow<PlainWindow>(runtime);
  other->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(other->widget()));
  platform::gui::CommandGate& gate = runtime.commandGate();
  bool shownInside = false;
  gate.startCommand("Listing", [&] {
    gate.yield();
    askToClose(*other->widget());
    // A real message box, which blocks the other window; the test seam would run no loop.
    const gui_testing::RealDialogs real(dialogs, {&QMessageBox::staticMetaObject});
    QTimer::singleShot(kDismissAfterMilliseconds, [] {
      if (QWidget* box = QApplication::activeModalWidget())
        box->close();
    });
    runtime.dialogs().messageBox("The listing has ended.");
    shownInside = other->visible();
  });
  EXPECT_TRUE(shownInside) << "closed in the middle of the command";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !other->visible(); }, 5000)) << "the close request was lost";
}

} // namespace
