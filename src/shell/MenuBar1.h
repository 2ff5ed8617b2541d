// The system's one menu bar, shared by the application and every tag-list window.
#pragma once

#include "platform/gui/widgets/MenuItem.h"

#include <memory>
#include <string_view>

namespace shell {

class MenuBar1 final : public platform::gui::MenuBar {
public:
  // Made and built on the first request; every later request gets the same object, which the
  // platform releases at shut-down. A failed build leaves nothing behind for the next request.
  static std::shared_ptr<MenuBar1> instance();

  // Builds the whole tree, one top-level menu after the other.
  MenuBar1();

  virtual void Untitled0();
  virtual void Untitled1();
  virtual void Untitled2();
  virtual void Untitled3();
  virtual void Untitled4();
  virtual void Untitled5();

private:
  void buildMenu(std::string_view menuName);
};

// The direct child of that name; raises NilObjectException when there is none.
platform::gui::MenuItem& requireChild(const platform::gui::MenuItem& menu, std::string_view name);

} // namespace shell
