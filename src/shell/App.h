// The system's one application object: the window counter, the menu enabling, the auto-quit
// switch, and the commands that open files and show the About window.
#pragma once

#include "platform/core/FileReference.h"
#include "platform/gui/widgets/Application.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

class App final : public platform::gui::Application {
public:
  // The object registered at start-up; raises NilObjectException before there is one.
  static App& instance();

  // Nothing beyond the platform's own construction.
  App();

  virtual void Event_OpenDocument(const platform::FileReference& item) override;
  virtual void Event_EnableMenuItems() override;
  virtual void Event_Activate() override;
  virtual bool _FileAboutBrantwell_Action();
  virtual bool _FileOpen_Action();
  virtual void OpenTiffFile();

  bool IsEventImplemented(std::string_view eventName) const override;

  // Tag-list windows opened so far; places each new one, and is never decreased.
  std::int64_t mWinID = 0;

private:
  // What both roads do once they have a file: a new window, placed, shown, titled, in the Window
  // menu, and listed.
  void openInNewWindow(const platform::FileReference& file, const std::string& firstTitle);
};

} // namespace shell
