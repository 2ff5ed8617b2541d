/*
 * Builds and runs the toolkit side of a platform window. construct makes the WindowWidget, whose
 * resize and close callbacks lead back to contentResized and closedByUser, raises the build events
 * the class implements, registers the window and shows it. The design, title, menu bar and
 * geometry calls all reach the widget through toolkitWindow, which raises NilObjectException
 * before construct and after dispose. Each change of the content size is passed to every
 * registered control.
 */
#include "platform/gui/widgets/Window.h"

#include "platform/gui/widgets/Application.h"
#include "platform/gui/widgets/Control.h"
#include "platform/gui/widgets/DisplayText.h"
#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/WindowWidget.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QString>

#include <algorithm>

namespace platform::gui {

namespace {

// The largest size the toolkit takes; design limits and positions are clamped to it.
constexpr int kLargestToolkitSize = QWIDGETSIZE_MAX;

Qt::WindowFlags windowFlags(const WindowDesign& design) {
  Qt::WindowFlags flags = design.kind == WindowKind::ModalDialog ? Qt::Dialog : Qt::Window;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (design.closeButton)
    flags |= Qt::WindowCloseButtonHint;
  if (design.minimizeButton)
    flags |= Qt::WindowMinimizeButtonHint;
  // A fixed-size window gets no maximise button even when its design asks for one.
  if (design.maximizeButton && design.resizable)
    flags |= Qt::WindowMaximizeButtonHint;
  if (design.fullScreenButton)
    flags |= Qt::WindowFullscreenButtonHint;
  return flags;
}

// Titles are mostly file names: shown as names are, and with "[*]" kept from being read as the
// toolkit's modified mark.
QString toolkitTitle(std::string_view title) {
  QString text = displayFileName(title);
  // A title such as "a[*]b" reaches the toolkit as "a[*][*]b", which it shows as the literal text.
  text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  return text;
}

// Where the desktop has no global menu bar, a window without a menu bar of its own would leave the
// menu commands' shortcuts dead while it is in front; its toolkit window takes the items' actions.
void addShortcutActions(QWidget& widget, MenuItem& menu) {
  for (std::size_t i = 0; i < menu.count(); ++i) {
    MenuItem& item = menu.item(i);
    // Only leaves carry shortcuts; the recursion reaches items in nested submenus.
    if (item.count() > 0)
      addShortcutActions(widget, item);
    else if (!item.shortcut().empty())
      widget.addAction(item.action());
  }
}

} // namespace

Window::Window() = default;

Window::~Window() = default;

bool Window::IsEventImplemented(std::string_view) const { return false; }

void Window::AddMenuHandlers(Window&) {}

void Window::construct(WindowRegistry& registry) {
  m_registry = &registry;
  // The widget goes before the window does, so the callbacks never outlive it.
  m_widget = std::make_unique<WindowWidget>([this] { contentResized(); }, [this] { closedByUser(); },
                                            registry.documentOpener());
  // Each build event runs only when the class says it handles it, always in this order, and all of
  // them before the window is registered or shown.
  if (IsEventImplemented(window_event::kLayout))
    Layout();
  if (IsEventImplemented(window_event::kCreateControls))
    CreateControls();
  if (IsEventImplemented(window_event::kAddMenuHandlers))
    AddMenuHandlers(*this);
  // The application's shortcuts are attached only when the build events set no menu bar of the
  // window's own.
  if (!m_menuBar)
    if (const Application* application = registry.application(); application && application->menuBar())
      addShortcutActions(*m_widget, *application->menuBar());
  // shared_from_this needs the window to be held by a shared_ptr already, as makeWindow does.
  registry.addWindow(shared_from_this());
  if (m_design.visible)
    show();
  if (IsEventImplemented(window_event::kOpen))
    Event_Open();
}

WindowWidget& Window::toolkitWindow() const {
  if (!m_widget)
    throw NilObjectException("The window has not been built");
  return *m_widget;
}

QWidget* Window::widget() const { return m_widget.get(); }

QWidget* Window::contentArea() const { return toolkitWindow().contentArea(); }

void Window::applyDesign(const WindowDesign& design) {
  WindowWidget& shown = toolkitWindow();
  // Stored first, so designContentWidth and designContentHeight give the new values from here on.
  m_design = design;
  shown.setWindowFlags(windowFlags(design));
  setTitle(design.title);
  if (QWidget* bar = shown.menuWidget())
    bar->setVisible(design.menuBarVisible);
  QWidget* content = shown.contentArea();
  const QSize designSize(design.width, design.height);
  shown.setDesignContentSize(designSize);
  // With the default limits of 32000, the maximum stays 32000, which is below the toolkit's
  // largest size.
  if (design.resizable) {
    content->setMinimumSize(design.minWidth, design.minHeight);
    content->setMaximumSize(std::min(design.maxWidth, kLargestToolkitSize),
                            std::min(design.maxHeight, kLargestToolkitSize));
  } else {
    // The content is locked to the design size, and the layout sizes the window to fit it.
    content->setFixedSize(designSize);
    shown.layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  setContentSize(design.width, design.height);
}

void Window::setMenuBar(std::shared_ptr<MenuBar> bar) {
  WindowWidget& shown = toolkitWindow();
  m_menuBar = std::move(bar);
  if (m_menuBar) {
    // The hook is set before the view exists, so the first choice made in the new bar already
    // reaches the menu dispatch.
    m_menuBar->setHook(&m_registry->menuHook());
    shown.setMenuBar(m_menuBar->makeView().release()); // the window takes the view, and drops any earlier one
  } else if (QWidget* old = shown.menuWidget()) {
    shown.setMenuWidget(nullptr);
    // The old bar is destroyed once control is back in the event loop, not while this call runs.
    old->deleteLater();
  }
}

// After dispose the title reads empty, although the stored text is kept.
std::string Window::title() const { return m_widget ? m_title : std::string(); }

void Window::setTitle(std::string_view title) {
  WindowWidget& shown = toolkitWindow();
  m_title = std::string(title);
  shown.setWindowTitle(toolkitTitle(title));
}

// An empty first text adds no space, but a later empty one does: {"a", "", "b"} gives "a  b", with
// two spaces.
void Window::describeByTexts(std::initializer_list<std::string> texts) {
  std::string description;
  for (const std::string& text : texts) {
    if (!description.empty())
      description += ' ';
    description += text;
  }
  toolkitWindow().setAccessibleDescription(QString::fromStdString(description));
}

std::int64_t Window::left() const { return toolkitWindow().geometry().x(); }

std::int64_t Window::top() const { return toolkitWindow().geometry().y(); }

void Window::setLeft(std::int64_t left) {
  WindowWidget& shown = toolkitWindow();
  QRect area = shown.geometry();
  // Clamping before the cast keeps a large 64-bit position at the edge of the int range rather
  // than wrapping it.
  area.moveLeft(static_cast<int>(std::clamp<std::int64_t>(left, -kLargestToolkitSize, kLargestToolkitSize)));
  shown.setGeometry(area);
}

void Window::setTop(std::int64_t top) {
  WindowWidget& shown = toolkitWindow();
  QRect area = shown.geometry();
  area.moveTop(static_cast<int>(std::clamp<std::int64_t>(top, -kLargestToolkitSize, kLargestToolkitSize)));
  shown.setGeometry(area);
}

ScreenArea Window::availableScreenArea() const {
  const QScreen* screen = toolkitWindow().screen();
  // Falls back to the primary screen; the area is empty only when there is no screen at all.
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return {};
  const QRect area = screen->availableGeometry();
  return ScreenArea{area.x(), area.y(), area.width(), area.height()};
}

int Window::width() const { return toolkitWindow().frameGeometry().width(); }

int Window::height() const { return toolkitWindow().frameGeometry().height(); }

int Window::contentWidth() const { return toolkitWindow().contentArea()->width(); }

int Window::contentHeight() const { return toolkitWindow().contentArea()->height(); }

void Window::setContentSize(int width, int height) {
  WindowWidget& shown = toolkitWindow();
  shown.contentArea()->resize(width, height);
  // The window takes the menu bar's height on top of the content: 400x300 with a 22-pixel bar
  // makes 400x322. The controls are told at once rather than waiting for the toolkit's resize
  // callback.
  shown.resize(width, height + shown.menuBarHeight());
  contentResized();
}

void Window::show() {
  WindowWidget& shown = toolkitWindow();
  // Showing alone leaves a minimised window minimised; in front means restored.
  if (shown.isMinimized())
    shown.setWindowState(shown.windowState() & ~Qt::WindowMinimized);
  shown.show();
  shown.raise();
  shown.activateWindow();
  if (m_registry)
    m_registry->windowShown(*this);
}

bool Window::visible() const { return m_widget && m_widget->isVisible(); }

void Window::close() {
  if (m_widget)
    m_widget->close();
}

Control& Window::registerControl(std::string name, std::unique_ptr<Control> control) {
  if (!control)
    throw NilObjectException("No control to register as " + name);
  control->setName(name);
  // A name already taken has its earlier control replaced and destroyed.
  auto& slot = m_controls[std::move(name)];
  slot = std::move(control);
  return *slot;
}

Control* Window::control(std::string_view name) const {
  const auto found = m_controls.find(name);
  return found == m_controls.end() ? nullptr : found->second.get();
}

void Window::contentResized() {
  // A resize that arrives while the widget is still being made, before m_widget is set, is
  // ignored.
  if (!m_widget)
    return;
  const int width = contentWidth();
  const int height = contentHeight();
  for (const auto& [name, control] : m_controls)
    control->followContentSize(width, height);
}

void Window::closedByUser() {
  if (m_registry)
    m_registry->windowClosed(*this);
}

void Window::runClosedCallbacks() {
  // Moved out first, so a callback that adds another lands in the fresh list and is not run in
  // this pass; clear leaves the moved-from vector surely empty.
  const std::vector<std::function<void()>> callbacks = std::move(m_closedCallbacks);
  m_closedCallbacks.clear();
  for (const auto& callback : callbacks)
    callback();
}

void Window::dispose() {
  // The controls go before the widget, as the member order also ensures, because their toolkit
  // widgets are its children.
  m_closedCallbacks.clear();
  m_controls.clear();
  m_menuHandlers.clear();
  m_widget.reset();
  m_menuBar.reset();
}

} // namespace platform::gui
