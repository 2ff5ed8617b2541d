/*
 * Builds the About dialog. The platform calls Layout to apply a fixed modal window design and
 * CreateControls to register four centred labels from a constant table. Event_Open then fills the
 * version label from the registered application and gives the window its spoken description. The
 * label accessors find controls by the names registered in _CreateControls0, so the names in
 * kLabels and in the accessors must match.
 */
#include "shell/WinAbout.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/runtime/Runtime.h"
#include "platform/gui/widgets/Application.h"
#include "shell/AppInfo.h"
#include "shell/EventTable.h"

#include <array>

namespace shell {

namespace {

using platform::gui::Anchors;
using platform::gui::Color;
using platform::gui::LabelDesign;
using platform::gui::TextAlignment;

namespace event = platform::gui::window_event;

constexpr std::array<std::string_view, 3> kHandledEvents{event::kCreateControls, event::kLayout, event::kOpen};

constexpr platform::gui::WindowDesign kWindowDesign{
    .width = 480,
    .height = 200,
    .minWidth = 64,
    .minHeight = 64,
    .maxWidth = 32000,
    .maxHeight = 32000,
    .kind = platform::gui::WindowKind::ModalDialog,
    .title = "Untitled",
    .closeButton = true,
    .minimizeButton = true,
    .maximizeButton = false,
    .fullScreenButton = false,
    .resizable = false,
    .visible = true,
    .menuBarVisible = true,
};

constexpr Anchors kNoEdges{.left = false, .top = false, .right = false, .bottom = false};

// Every label spans 440 pixels from x 20, leaving 20 on each side of the 480-wide window, with
// centred black text; only the top, height, font size and weight vary.
constexpr LabelDesign label(int top, int height, int fontSize, bool bold, std::string_view text) {
  return LabelDesign{
      .control = {.left = 20, .top = top, .width = 440, .height = height, .anchors = kNoEdges, .fontSize = fontSize,
                  .bold = bold},
      .text = text,
      .alignment = TextAlignment::Center,
      .textColor = Color{0, 0, 0},
      .transparent = false,
      .selectable = false,
  };
}

struct LabelRow {
  std::string_view name;
  LabelDesign design;
};

// In creation order.
constexpr std::array<LabelRow, 4> kLabels{{
    {"StaticText1", label(14, 30, 20, true, "Brantwell")},
    {"StaticText2", label(160, 20, 12, false, kCopyrightLine)},
    {"TxtVersion", label(50, 20, 12, false, kVersionDesignText)},
    {"StaticText4", label(80, 20, 12, false, "A program to list the tags in a TIFF file.")},
}};

} // namespace

std::shared_ptr<WinAbout> WinAbout::instance() {
  // A window the platform already holds under the class name is reused rather than a second one
  // made; the cast relies on that name belonging to this class.
  if (auto held = platform::gui::Runtime::current().sharedWindow(kClassName))
    return std::static_pointer_cast<WinAbout>(held);
  return platform::gui::makeWindow<WinAbout>(platform::gui::Runtime::current());
}

WinAbout::WinAbout() = default;

bool WinAbout::IsEventImplemented(std::string_view eventName) const { return handlesEvent(kHandledEvents, eventName); }

void WinAbout::Layout() { applyDesign(kWindowDesign); }

void WinAbout::CreateControls() { _CreateControls0(); }

void WinAbout::_CreateControls0() {
  for (const LabelRow& row : kLabels) {
    registerControl(std::string(row.name), std::make_unique<platform::gui::Label>(*this));
    controlAs<platform::gui::Label>(row.name).applyDesign(row.design);
  }
}

platform::gui::Label& WinAbout::StaticText1() { return controlAs<platform::gui::Label>("StaticText1"); }
platform::gui::Label& WinAbout::StaticText2() { return controlAs<platform::gui::Label>("StaticText2"); }
platform::gui::Label& WinAbout::TxtVersion() { return controlAs<platform::gui::Label>("TxtVersion"); }
platform::gui::Label& WinAbout::StaticText4() { return controlAs<platform::gui::Label>("StaticText4"); }

// The version is the registered application's; the window needs no more of the application than that.
void WinAbout::Event_Open() {
  const platform::gui::Application* application = platform::gui::Runtime::current().application();
  // Raised instead of showing an empty version when no application is registered.
  if (!application)
    throw platform::NilObjectException("The application object has not been made");
  // Replaces kVersionDesignText, the text the label was built with.
  TxtVersion().setText(application->versionText());
  // A screen reader reads the product's name and the version, one word each, only in this form.
  describeByTexts({StaticText1().text(), TxtVersion().text(), StaticText4().text(), StaticText2().text()});
}

} // namespace shell
