// The About window: the product's name, the application's version text and what the program does.
#pragma once

#include "platform/gui/widgets/Label.h"
#include "platform/gui/widgets/Window.h"

#include <memory>
#include <string_view>

namespace shell {

class WinAbout final : public platform::gui::Window {
public:
  static constexpr std::string_view kClassName = "WinAbout.WinAbout";

  // The About window the platform holds; built, and by its design shown, when it holds none.
  static std::shared_ptr<WinAbout> instance();

  WinAbout();

  std::string_view className() const override { return kClassName; }
  bool IsEventImplemented(std::string_view eventName) const override;

  void Layout() override;
  void CreateControls() override;
  virtual void _CreateControls0();
  virtual platform::gui::Label& StaticText1();
  virtual platform::gui::Label& StaticText2();
  virtual platform::gui::Label& TxtVersion();
  virtual platform::gui::Label& StaticText4();
  // Puts the application's version text into TxtVersion once the labels exist.
  void Event_Open() override;
};

} // namespace shell
