// Dialogs answered without a user: on the offscreen platform nobody could dismiss a message box, so
// messages are recorded, the open dialog is cancelled and the save dialog gives saveAnswer.
#pragma once

#include "platform/gui/Dialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace bench {

class NoUserDialogs final : public platform::gui::DialogResponder {
public:
  NoUserDialogs() { platform::gui::setDialogResponder(this); }
  ~NoUserDialogs() override { platform::gui::setDialogResponder(nullptr); }
  NoUserDialogs(const NoUserDialogs&) = delete;
  NoUserDialogs& operator=(const NoUserDialogs&) = delete;

  void messageBox(const std::string& text) override { messages.push_back(text); }
  std::optional<platform::FileReference> openFile(const std::string&) override { return std::nullopt; }
  std::optional<platform::FileReference> saveFile(const std::string&, const std::string&) override {
    return saveAnswer;
  }

  std::vector<std::string> messages;
  std::optional<platform::FileReference> saveAnswer; // nothing: the save dialog is cancelled
};

} // namespace bench
