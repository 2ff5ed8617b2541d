// The platform's window: built from a design by the platform constructor, which raises the
// class's build events; holds its controls by name, its menu bar and its menu command handlers, and
// tells the window registry it is built with (the runtime) when it is built, shown and closed.
#pragma once

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/Control.h"
#include "platform/gui/widgets/FileDrops.h"
#include "platform/gui/widgets/GuiErrors.h"
#include "platform/gui/widgets/MenuHandlers.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::gui {

class Application;
class MenuBar;
class MenuHook;
class Window;
class WindowWidget;

enum class WindowKind {
  Document = 0,
  ModalDialog = 2,
};

struct WindowDesign {
  int width = 0; // of the content, below the window's own menu bar
  int height = 0;
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 32000;
  int maxHeight = 32000;
  WindowKind kind = WindowKind::Document;
  std::string_view title;
  bool closeButton = true;
  bool minimizeButton = true;
  bool maximizeButton = true;
  bool fullScreenButton = false;
  bool resizable = true;
  bool visible = true; // shown as soon as it is built
  bool menuBarVisible = true;
};

// A part of the screen, in the coordinates of window positions.
struct ScreenArea {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Names of the window events that the platform raises.
namespace window_event {
inline constexpr std::string_view kLayout = "Layout";
inline constexpr std::string_view kCreateControls = "CreateControls";
inline constexpr std::string_view kAddMenuHandlers = "AddMenuHandlers";
inline constexpr std::string_view kEnableMenuItems = "EnableMenuItems";
inline constexpr std::string_view kOpen = "Open";
} // namespace window_event

// What windows need of the platform's runtime, which they are built with.
class WindowRegistry {
public:
  // Takes a window that has just been built into the open windows.
  virtual void addWindow(std::shared_ptr<Window> window) = 0;
  virtual void windowShown(Window& window) = 0;
  // The user has closed the window; the registry lets go of it later.
  virtual void windowClosed(Window& window) = 0;
  virtual Application* application() const = 0;
  // Where files dropped on a window go, and where the choices in a window's menu bar go.
  virtual DocumentOpener& documentOpener() = 0;
  virtual MenuHook& menuHook() = 0;

protected:
  ~WindowRegistry() = default;
};

class Window : public std::enable_shared_from_this<Window>, public ControlHost {
public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The name the class is registered under; the platform finds shared instances by it.
  virtual std::string_view className() const { return "Window"; }
  // Whether the class handles the window event of that name; the platform raises no other.
  virtual bool IsEventImplemented(std::string_view eventName) const;

  // The platform constructor (see makeWindow): builds the toolkit window and raises Layout,
  // CreateControls and AddMenuHandlers, takes the window into the registry's open windows, shows
  // it when its design says so and raises Open. The registry must outlive the window.
  void construct(WindowRegistry& registry);

  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void AddMenuHandlers(Window& window);
  // Raised while the platform brings the menu items up to date with this window in front.
  virtual void Event_EnableMenuItems() {}
  virtual void Event_Open() {}

  void applyDesign(const WindowDesign& design);
  const WindowDesign& design() const { return m_design; }

  const std::shared_ptr<MenuBar>& menuBar() const { return m_menuBar; }
  // Shared, not copied: the same items stand in every window that shows the bar.
  void setMenuBar(std::shared_ptr<MenuBar> bar);

  std::string title() const;
  void setTitle(std::string_view title);
  // Gives the window a description of the texts, in the order given, one space between. A screen
  // reader reads a dialog's description as it opens, after the labels of three words or more that it
  // reads: labels of one or two words are heard only there.
  void describeByTexts(std::initializer_list<std::string> texts);
  // The content area's position on the screen, below the title bar.
  std::int64_t left() const;
  std::int64_t top() const;
  void setLeft(std::int64_t left);
  void setTop(std::int64_t top);
  // What windows may cover of the screen the window is on, without the desktop's panels; empty
  // when there is no screen.
  ScreenArea availableScreenArea() const;
  // The window's size on the screen, its menu bar included, and its frame once the window system
  // has given it one.
  int width() const;
  int height() const;
  int contentWidth() const override;
  int contentHeight() const override;
  int designContentWidth() const override { return m_design.width; }
  int designContentHeight() const override { return m_design.height; }
  void setContentSize(int width, int height);
  // Makes the window visible, restores it when minimised, and brings it to the front.
  void show();
  bool visible() const;
  // Closes the window as its close button does.
  void close();

  // The window owns its controls; a control is found again by the name it was registered under.
  Control& registerControl(std::string name, std::unique_ptr<Control> control);
  Control* control(std::string_view name) const;
  // Raises NilObjectException when no control has the name, IllegalCastException when it is no C.
  template <class C> C& controlAs(std::string_view name) const {
    Control* found = control(name);
    if (!found)
      throw NilObjectException("The window has no control named " + std::string(name));
    C* kind = dynamic_cast<C*>(found);
    if (!kind)
      throw IllegalCastException("The control " + std::string(name) + " is not of the kind asked for");
    return *kind;
  }

  void addMenuHandler(std::string itemName, MenuHandler handler) { m_menuHandlers.add(std::move(itemName), std::move(handler)); }
  bool hasMenuHandler(std::string_view itemName) const { return m_menuHandlers.has(itemName); }
  // False when no handler is registered or the handler passes the command on.
  bool runMenuHandler(std::string_view itemName) { return m_menuHandlers.run(itemName); }

  // The toolkit's window, and the area below its menu bar where the controls sit.
  QWidget* widget() const;
  QWidget* contentArea() const;

  // Runs once the window has been closed, when control is back in the event loop.
  void whenClosed(std::function<void()> callback) { m_closedCallbacks.push_back(std::move(callback)); }
  void runClosedCallbacks();

  // Lets go of the toolkit side and of the shared objects; the platform does it at shut-down.
  void dispose();

private:
  void contentResized();
  void closedByUser();
  WindowWidget& toolkitWindow() const;

  WindowRegistry* m_registry = nullptr; // from the platform constructor on
  WindowDesign m_design;
  std::string m_title; // as given; the toolkit's copy is escaped
  std::shared_ptr<MenuBar> m_menuBar;
  MenuHandlers m_menuHandlers;
  std::vector<std::function<void()>> m_closedCallbacks;
  std::unique_ptr<WindowWidget> m_widget;
  // Declared after the widget so that the controls go first: their widgets are its children.
  std::map<std::string, std::unique_ptr<Control>, std::less<>> m_controls;
};

// Makes a window of the class and runs the platform constructor on it.
template <class W> std::shared_ptr<W> makeWindow(WindowRegistry& registry) {
  auto window = std::make_shared<W>();
  window->construct(registry);
  return window;
}

} // namespace platform::gui
