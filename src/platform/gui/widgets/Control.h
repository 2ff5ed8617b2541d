// A control on a window: made for one window, placed by its design and kept to the window's edges;
// what it needs of that window is the small ControlHost, which the window implements.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace platform::gui {

// Every control's host; declared here for the controls' headers, whose constructors take one.
class Window;

// Which window edges a control keeps its distance to when the window is resized.
struct Anchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;
};

struct ControlDesign {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors;
  // In the unit of the positions and sizes, so that text keeps its proportion to the design's
  // column widths on any screen; 0: the system font's own size.
  int fontSize = 0;
  bool bold = false;
  bool enabled = true;
  bool visible = true;
};

// The content sizes a control is placed against: the one the window was designed with and the
// one it has now.
class ControlHost {
public:
  virtual int designContentWidth() const = 0;
  virtual int designContentHeight() const = 0;
  virtual int contentWidth() const = 0;
  virtual int contentHeight() const = 0;

protected:
  ~ControlHost() = default;
};

class Control {
public:
  explicit Control(ControlHost& owner) : m_owner(owner) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  // The toolkit widget; it lives on the window's content area as long as the control does.
  virtual QWidget* widget() const = 0;

  // Position, size, edges, font and states, measured against the window's design size.
  void applyControlDesign(const ControlDesign& design);
  // Re-places the control for the window's current content size.
  void followContentSize(int width, int height);

private:
  ControlHost& m_owner; // the window owns its controls, so it outlives them
  std::string m_name;
  ControlDesign m_design;
  int m_designContentWidth = 0;
  int m_designContentHeight = 0;
};

} // namespace platform::gui
