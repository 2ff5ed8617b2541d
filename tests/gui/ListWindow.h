// A window that holds one list of three shown columns, "One", "Two" and "Three", filling the window.
#pragma once

#include "platform/core/ListModel.h"
#include "platform/gui/list/ListBox.h"
#include "platform/gui/runtime/Runtime.h"
#include "platform/gui/widgets/Window.h"

#include <memory>
#include <string>
#include <string_view>

namespace gui_testing {

class ListWindow final : public platform::gui::Window {
public:
  bool IsEventImplemented(std::string_view name) const override { return name == "Layout" || name == "CreateControls"; }
  void Layout() override { applyDesign({.width = 400, .height = 300, .title = "List", .visible = false}); }
  void CreateControls() override {
    platform::gui::Runtime& runtime = platform::gui::Runtime::current();
    registerControl("List",
                    std::make_unique<platform::gui::ListBox>(*this, runtime.listRefresh(), runtime.commandGate()));
    list().applyDesign({.control = {.width = 400,
                                    .height = 300,
                                    .anchors = {.left = true, .top = true, .right = true, .bottom = true}},
                        .columnCount = 3,
                        .columnWidths = "60,80",
                        .initialValue = "One\tTwo\tThree"});
  }
  platform::gui::ListBox& list() { return controlAs<platform::gui::ListBox>("List"); }

  // Appends rows of "row" and, in the second column, the text that second() gives for the row's
  // index; then asks the list to show them.
  template <class Second> void addRows(int count, Second&& second) {
    platform::ListModel& rows = list().rows();
    for (int i = 0; i < count; ++i) {
      rows.addRow("row");
      rows.setCell(rows.lastIndex(), 1, std::string(second(rows.lastIndex())));
    }
    rows.redraw();
  }
};

} // namespace gui_testing
