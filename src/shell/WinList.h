// The tag-list window: one per opened file, plus the hidden default instance made at start-up.
#pragma once

#include "platform/gui/list/ListBox.h"
#include "platform/gui/widgets/Graphics.h"
#include "platform/gui/widgets/Label.h"
#include "platform/gui/widgets/MenuItem.h"
#include "platform/gui/widgets/Window.h"
#include "tag_listing/ListingWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace shell {

class WinList : public platform::gui::Window, public tag_listing::ListingWindow {
public:
  static constexpr std::string_view kClassName = "WinList.WinList";

  // The window the platform holds for the class; made (hidden, built from its design) when it
  // holds none. Nothing is stored here: the platform keeps the window.
  static std::shared_ptr<WinList> instance();

  // Made through platform::gui::makeWindow, which runs the platform constructor after this.
  WinList();
  ~WinList() override;

  std::string_view className() const override { return kClassName; }
  bool IsEventImplemented(std::string_view eventName) const override;

  // Layout, controls and row painting.
  void Layout() override;
  void CreateControls() override;
  virtual void _CreateControls0();
  // The rows of the list control; nullptr while the window holds no list.
  platform::ListModel* LstTags() override;
  virtual platform::gui::Label& StaticText1();
  virtual bool LstTags_CellBackgroundPaint(platform::gui::ListBox& list, platform::gui::Graphics& g, std::int64_t row,
                                           std::int64_t column);
  virtual bool LstTags_CellTextPaint(platform::gui::ListBox& list, platform::gui::Graphics& g, std::int64_t row,
                                     std::int64_t column, std::int64_t x, std::int64_t y);

  // The items of the window's menu bar, each found by its name anywhere in the tree.
  virtual platform::gui::MenuItem& HelpMenu();
  virtual platform::gui::MenuItem& HelpAboutBrantwell();
  virtual platform::gui::MenuItem& UntitledMenu3();
  virtual platform::gui::MenuItem& WindowMenu();
  virtual platform::gui::MenuItem& EditMenu();
  virtual platform::gui::ApplicationMenuItem& UntitledMenu4();
  virtual platform::gui::MenuItem& UntitledMenu5();
  virtual platform::gui::MenuItem& EditClear();
  virtual platform::gui::MenuItem& EditPaste();
  virtual platform::gui::MenuItem& EditCopy();
  virtual platform::gui::MenuItem& EditCut();
  virtual platform::gui::MenuItem& UntitledMenu0();
  virtual platform::gui::MenuItem& EditUndo();
  virtual platform::gui::MenuItem& FileMenu();
  virtual platform::gui::MenuItem& UntitledMenu6();
  virtual platform::gui::QuitMenuItem& FileQuit();
  virtual platform::gui::MenuItem& UntitledMenu1();
  virtual platform::gui::MenuItem& FileSaveAs();
  virtual platform::gui::MenuItem& FileOpen();
  virtual platform::gui::ApplicationMenuItem& FileAboutBrantwell();
  virtual platform::gui::MenuItem& UntitledMenu2();

  // Menu handling.
  void AddMenuHandlers(platform::gui::Window& window) override;
  void Event_EnableMenuItems() override;
  // Writes the list as a text report to a file the user chooses.
  virtual bool _FileSaveAs_Action();
  // Copies the list's current cell, as Ctrl+C in the list does.
  virtual bool _EditCopy_Action();

  // What the listing needs of its window.
  void setTitle(const std::string& title) override;
  void showMessage(const std::string& message) override;

private:
  template <class Item> Item& menuItem(std::string_view name) const;
  // The list's view; nullptr while the window holds none.
  platform::gui::RowView* listView() const;
};

} // namespace shell
