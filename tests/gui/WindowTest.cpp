/*
 * Tests Window's build sequence and behaviour through a probe subclass that records each build
 * hook it is called on in `events`, and answers IsEventImplemented from a set the test chooses.
 * makeProbe fills that set before construct, so construct sees only the hooks the test names. The
 * tests expect construct to run Layout, CreateControls, AddMenuHandlers and Open in that order,
 * and to register the window with the current runtime before Open. They then check control lookup,
 * anchoring on resize, the title, restoring from minimised, position, closing through the event
 * loop, and widgets that the toolkit deletes.
 */
#include "GuiTestSupport.h"

#include "platform/gui/list/ListBox.h"
#include "platform/gui/widgets/Label.h"
#include "platform/gui/widgets/Window.h"
#include "support/TestNames.h"

#include <QWindow>

#include <set>
#include <string>
#include <vector>

namespace {

using platform::gui::Anchors;
using platform::gui::Label;
using platform::gui::Window;

// A 400 x 300 content area that stays hidden: the anchor cases grow from these sizes, the position
// test reads them back, and visible() is false after building.
constexpr platform::gui::WindowDesign kDesign{.width = 400, .height = 300, .minWidth = 100, .minHeight = 100,
                                              .title = "Probe", .visible = false};

class ProbeWindow final : public Window {
public:
  // The key that runtime.sharedWindow looks the window up by.
  std::string_view className() const override { return "Probe.Probe"; }
  // The set is keyed by std::string, so the string_view is copied into a string for the lookup.
  bool IsEventImplemented(std::string_view name) const override { return implemented.count(std::string(name)) > 0; }
  void Layout() override {
    events.push_back("Layout");
    applyDesign(kDesign);
  }
  void CreateControls() override {
    events.push_back("CreateControls");
    registerControl("Caption", std::make_unique<Label>(*this));
  }
  // Records whether the window handed in is this one; the build test expects the window to pass
  // itself.
  void AddMenuHandlers(Window& window) override {
    events.push_back(&window == this ? "AddMenuHandlers(this)" : "AddMenuHandlers(other)");
  }
  // Records whether the window is already in the runtime's list when Open is raised.
  void Event_Open() override { events.push_back(std::string("Open, registered: ") + (isRegistered() ? "yes" : "no")); }

  // A linear scan that compares the raw pointer held by each of the runtime's shared pointers with
  // this.
  bool isRegistered() const {
    for (const auto& open : platform::gui::Runtime::current().windows())
      if (open.get() == this)
        return true;
    return false;
  }

  std::set<std::string> implemented{"Layout", "CreateControls", "AddMenuHandlers", "Open"};
  std::vector<std::string> events;
};

// The hook set is replaced before construct, because construct asks IsEventImplemented and would
// otherwise see the member's default of all four hooks.
std::shared_ptr<ProbeWindow> makeProbe(std::set<std::string> implemented) {
  auto window = std::make_shared<ProbeWindow>();
  window->implemented = std::move(implemented);
  window->construct(platform::gui::Runtime::current());
  return window;
}

class WindowTest : public gui_testing::RuntimeTest {};

TEST_F(WindowTest, TheConstructorRaisesTheBuildEventsInOrderAndRegistersTheWindow) {
  auto window = makeProbe({"Layout", "CreateControls", "AddMenuHandlers", "Open"});
  EXPECT_EQ(window->events,
            (std::vector<std::string>{"Layout", "CreateControls", "AddMenuHandlers(this)", "Open, registered: yes"}));
  EXPECT_FALSE(window->visible()) << "its design keeps it hidden";
  EXPECT_EQ(runtime.sharedWindow("Probe.Probe"), window);
  EXPECT_EQ(runtime.sharedWindow("Other.Other"), nullptr);
}

TEST_F(WindowTest, EventsTheClassDoesNotHandleAreNotRaised) {
  auto window = makeProbe({"Layout"});
  EXPECT_EQ(window->events, std::vector<std::string>{"Layout"});
  // Without CreateControls the Caption label is never registered, so looking it up by name gives
  // nullptr instead of throwing.
  EXPECT_EQ(window->control("Caption"), nullptr);
}

TEST_F(WindowTest, ControlsAreFoundByNameAndKind) {
  auto window = makeProbe({"Layout", "CreateControls"});
  EXPECT_NO_THROW(window->controlAs<Label>("Caption"));
  EXPECT_THROW(window->controlAs<Label>("Missing"), platform::NilObjectException);
  // The kind is checked as well as the name: a missing name raises NilObjectException, and a Label
  // asked for as a ListBox raises IllegalCastException.
  EXPECT_THROW(window->controlAs<platform::gui::ListBox>("Caption"), platform::gui::IllegalCastException);
}

struct AnchorCase {
  const char* what;
  Anchors anchors;
  QRect placed; // after the content grows from 400 x 300 to 500 x 360
};

class WindowAnchorTest : public gui_testing::RuntimeTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(WindowAnchorTest, ControlsKeepTheirDistanceToTheEdgesTheyAreTiedTo) {
  auto window = makeProbe({"Layout", "CreateControls"});
  Label& caption = window->controlAs<Label>("Caption");
  caption.applyDesign({.control = {.left = 10, .top = 20, .width = 100, .height = 50, .anchors = GetParam().anchors},
                       .text = "Caption",
                       .textColor = {}});
  EXPECT_EQ(caption.widget()->geometry(), QRect(10, 20, 100, 50)) << GetParam().what;
  window->setContentSize(500, 360);
  EXPECT_EQ(caption.widget()->geometry(), GetParam().placed) << GetParam().what;
}

// The anchor fields run left, top, right, bottom, as the cases show. The content grows by 100 wide
// and 60 high, so an edge tied on the right moves the left side from 10 to 110 or stretches the
// width from 100 to 200. An edge tied at the bottom moves the top from 20 to 80 or stretches the
// height from 50 to 110.
INSTANTIATE_TEST_SUITE_P(
    Edges, WindowAnchorTest,
    ::testing::Values(AnchorCase{"left and top", {true, true, false, false}, QRect(10, 20, 100, 50)},
                      AnchorCase{"right only", {false, true, true, false}, QRect(110, 20, 100, 50)},
                      AnchorCase{"left and right", {true, true, true, false}, QRect(10, 20, 200, 50)},
                      AnchorCase{"top and bottom", {true, true, false, true}, QRect(10, 20, 100, 110)},
                      AnchorCase{"bottom only", {true, false, false, true}, QRect(10, 80, 100, 50)},
                      AnchorCase{"all four", {true, true, true, true}, QRect(10, 20, 200, 110)}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST_F(WindowTest, ATitleShowsExactlyAsGiven) {
  auto window = makeProbe({"Layout"});
  // Qt reads "[*]" in a window title as the place for its modified mark, so the native title is
  // checked once the window has a handle.
  window->setTitle("scan[*].tif");
  window->show();
  settle();
  EXPECT_EQ(window->title(), "scan[*].tif");
  ASSERT_NE(window->widget()->windowHandle(), nullptr);
  EXPECT_EQ(window->widget()->windowHandle()->title(), QStringLiteral("scan[*].tif"))
      << "the toolkit must not read a file name's [*] as its modified mark";
}

TEST_F(WindowTest, ShowingAMinimisedWindowRestoresIt) {
  auto window = makeProbe({"Layout"});
  window->show();
  // The window is minimised through the widget itself, so the second show() has to restore it and
  // not just leave it visible.
  window->widget()->showMinimized();
  settle();
  ASSERT_TRUE(window->widget()->isMinimized());
  window->show();
  settle();
  EXPECT_FALSE(window->widget()->isMinimized());
  EXPECT_TRUE(window->visible());
}

TEST_F(WindowTest, PositionIsTheContentAreasPlaceOnTheScreen) {
  auto window = makeProbe({"Layout"});
  // Moving the window leaves the content size from kDesign unchanged.
  window->setLeft(30);
  window->setTop(110);
  EXPECT_EQ(window->left(), 30);
  EXPECT_EQ(window->top(), 110);
  EXPECT_EQ(window->contentWidth(), 400);
  EXPECT_EQ(window->contentHeight(), 300);
}

TEST_F(WindowTest, AClosedWindowIsLetGoOnceTheEventLoopRuns) {
  auto window = makeProbe({"Layout"});
  int callbacks = 0;
  window->whenClosed([&] { ++callbacks; });
  window->show();
  settle();
  // Closing does not finish at once: the window stays registered and the callback waits until
  // settle() lets the event loop run. After that the runtime has no windows and sharedWindow no
  // longer finds it.
  window->close();
  EXPECT_EQ(runtime.windows().size(), 1u) << "the toolkit is still closing it";
  EXPECT_EQ(callbacks, 0);
  settle();
  EXPECT_TRUE(runtime.windows().empty());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(runtime.sharedWindow("Probe.Probe"), nullptr);
}

TEST_F(WindowTest, ControlsOnlyPointAtTheWidgetsThatTheWindowOwns) {
  auto window = makeProbe({"Layout", "CreateControls"});
  window->registerControl("Rows",
                          std::make_unique<platform::gui::ListBox>(*window, runtime.listRefresh(), runtime.commandGate()));
  Label& caption = window->controlAs<Label>("Caption");
  auto& rows = window->controlAs<platform::gui::ListBox>("Rows");
  ASSERT_EQ(caption.widget()->parent(), window->contentArea());
  ASSERT_EQ(rows.widget()->parent(), window->contentArea());
  // Deleting the parent removes both child widgets, and the controls must then report a null
  // widget. A call that needs the widget, such as setText, raises NilObjectException instead of
  // touching freed memory.
  delete window->contentArea(); // the toolkit takes the widgets with their parent
  EXPECT_EQ(caption.widget(), nullptr);
  EXPECT_EQ(rows.widget(), nullptr);
  EXPECT_THROW(caption.setText("gone"), platform::NilObjectException);
  window->dispose(); // the controls go after their widgets, and delete nothing twice
}

} // namespace
